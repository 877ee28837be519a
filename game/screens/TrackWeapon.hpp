// One row of the armory's weapons list: a gun's icon and name, the lock overlay, the equip button, and the
// "Disconnected" / "Coming Soon" labels of guns that only the online account unlocks. Made from the row template
// by the weapons tab, one per gun of the catalogue; lives as long as the armory scene.
#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class GunData;

class TrackWeapon : public engine::Component {
public:
    GunData* GUN_DATA = nullptr;
    engine::Button* buThis = nullptr;   // the row itself: selects it
    engine::Button* buEquip = nullptr;  // puts the gun into the first free slot
    std::string sprButtonGray = "sprites/ui/button_secondary";
    std::string sprButtonEquiped = "sprites/ui/button_green";
    engine::Text* txtName = nullptr;
    engine::Text* txtDisconnected = nullptr;  // while the account service is unreachable
    engine::Text* txtSoon = nullptr;          // while the NFT market is not live
    engine::Image* imaIcon = nullptr;
    engine::Image* imaLock = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Refreshes the row from the gun (which may unlock now for the levels won).
    void Init(GunData* gun);
    void SetButton(engine::Button* button);
    void UnlockNow();
    void BuyNFT();
    void HandleAddToEquipedWeaponList(GunData* gun);
    void HandleRemoveFromListEquipedList(GunData* gun);

    // The row's own picture, which the detail panel tints to show the selection.
    engine::Image* Background() const;
    // Whether the row can be selected: an NFT-only gun cannot while the account or its market is offline.
    bool IsSelectable() const;
};
