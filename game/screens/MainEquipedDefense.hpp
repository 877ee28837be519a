// The armory's bar of equipped-defense slots: which defense lines a level uses. The default defense sits in its
// slot for good (no close mark); tapping another defense's slot takes it off. With as many slots as defenses, an
// equipped defense always has a slot. Owned by MainCode_Weapon; the slots are set by the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
}  // namespace engine

class DefenseData;

class MainEquipedDefense {
public:
    class SubDefense {
    public:
        DefenseData* _data = nullptr;       // none: an empty slot
        engine::Button* _button = nullptr;  // its image shows the defense; children "Icon" and "Close"
        MainEquipedDefense* _bar = nullptr;

        void Init(DefenseData* def);
        void Remove();
        engine::Image* Image() const;
        engine::Image* Child(const char* name) const;
    };

    std::string sprEmpty = "sprites/ui/armory/defense_slot";
    std::vector<std::unique_ptr<SubDefense>> LIST_BUTTON_DEFENSE_EQUITPED;

    void AddEquipedDefense(DefenseData* def);
    // The slot holding that defense, or none.
    SubDefense* GetSubWeapon(const DefenseData* def) const;
};
