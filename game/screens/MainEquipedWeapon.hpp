// The armory's bar of equipped-weapon slots, which the level's weapon bar follows. Each slot shows a gun's icon,
// a close mark and its spare ammunition; tapping a slot takes the gun off again, except the default gun, whose
// slot has no close mark and no count. Owned by MainCode_Weapon; the slots are set by the scene.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class GunData;

class MainEquipedWeapon {
public:
    class SubWeapon {
    public:
        GunData* _gundata = nullptr;        // none: an empty slot
        engine::Button* _button = nullptr;  // with the children "Icon" and "Close", each with an image
        engine::Text* txtAmmo = nullptr;

        void Init(GunData* gun);
        void Remove();
        engine::Image* Icon() const;
        engine::Image* Close() const;
        // Shows no gun: no icon, no close mark, no count.
        void ShowEmpty();
        // The spare ammunition as the slot shows it: "∞", the count, or nothing for the default gun.
        void ShowAmmo();
    };

    // The slots, in bar order. Held by pointer: each slot's button is bound to the slot itself.
    std::vector<std::unique_ptr<SubWeapon>> LIST_BUTTON_WEAPON_EQUITPED;

    void AddEquipedWeapon(GunData* gun);
    SubWeapon* GetSubWeapon(const GunData* gun) const;
    // Whether every slot holds a gun.
    bool IsFull() const;
};
