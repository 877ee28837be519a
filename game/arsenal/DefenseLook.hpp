// The look of a defense line as it loses HP: its sprite is swapped for a more battered one as the fraction of
// HP left falls below each stage's threshold. Sits beside the SpriteRenderer of the defense's object (the metal
// plates, the thorn line, the home's front wall); the defense system tells it the fraction after every hit.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class SpriteRenderer;
}

class DefenseLook : public engine::Component {
public:
    struct Stage {
        float fBelow = 1;    // shown once the HP fraction is below this; 0: shown when nothing is left
        std::string sprite;  // sprite resource path
    };
    // What an untouched defense shows.
    std::string sprIntact;
    // In falling order of their thresholds; the last may be the wreck of a broken unit (threshold 0).
    std::vector<Stage> STAGES;

    // The sprite for an HP fraction (0 broken … 1 untouched).
    const std::string& SpriteFor(float _fraction) const;
    // Shows the sprite for the fraction (a sprite lookup only when the stage changes).
    void Show(float _fraction);

    void Awake() override;

private:
    engine::SpriteRenderer* _renderer = nullptr;
    const std::string* _shown = nullptr;
};
