// Gem prices per point of a stat. Only the defense price enters a formula (a defense's upgrade price is
// its strength at the current level times fUnitPriceGem_Defense).
#pragma once

struct PriceUnitConfig {
    float fUnitPriceGem_Damage = 0;
    float fUnitPriceGem_Defense = 0;
};
