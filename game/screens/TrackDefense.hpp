// One row of the armory's defense list: the defense's icon and name, the lock overlay and the equip button.
// Made from the row template by the defense tab, one per defense of the catalogue.
#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class DefenseData;

class TrackDefense : public engine::Component {
public:
    DefenseData* DEFENSE_DATA = nullptr;
    engine::Image* imaIcon = nullptr;
    engine::Text* txtName = nullptr;
    engine::Button* buEquip = nullptr;
    engine::Button* buThis = nullptr;
    engine::GameObject* imaLock = nullptr;  // the lock overlay object
    std::string sprButtonGray = "sprites/ui/button_secondary";
    std::string sprButtonEquiped = "sprites/ui/button_green";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(DefenseData* def);
    void SetButton(engine::Button* button);
    void UnlockNow();
    void HandleAddToEquipedDefense(DefenseData* def);
    void HandleRemoveToEquipedDefense(DefenseData* def);

    engine::Image* Background() const;
    // The equip button's look: grey "EQUIP" or green "EQUIPPED".
    void ShowEquipped(bool equipped);
};
