// One upgrade button of the upgrade screen: its round slot with the upgrade's icon (in colour while the upgrade
// is active, grey otherwise) and a badge with its star cost. A click selects it: the info board shows it and the
// selection ring moves onto it. Placed by the scene, which sets which upgrade it is.
#pragma once

#include "engine/core/Component.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ButtonUpgrade : public engine::Component {
public:
    TheEnumManager::KIND_OF_UPGRADE eUpgrade = TheEnumManager::KIND_OF_UPGRADE::freeze_time50;
    engine::Button* buThis = nullptr;
    engine::Image* imaStar = nullptr;
    engine::Text* txtValue = nullptr;
    // Our own: the icon on the slot (what the Part calls the button's image).
    engine::Image* imaIcon = nullptr;
    // Our own: the green tick on the slot while the upgrade is active.
    engine::GameObject* objActive = nullptr;

    // The upgrade the board opens on when the screen starts.
    static constexpr TheEnumManager::KIND_OF_UPGRADE kFirstSelected =
        TheEnumManager::KIND_OF_UPGRADE::zombie_all_speed10;
    static constexpr float kFirstSelectDelay = 0.1f;

    void Start() override;
    void Init();
    void ClickMe();
};
