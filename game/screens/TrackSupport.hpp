// One row of the armory's explosives list (grenade, freeze, poison, big bomb), placed in the scene: its icon,
// name and stock ("3/20"). Selecting it fills the explosives tab's detail panel.
#pragma once

#include "engine/core/Component.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class SupportData;

class TrackSupport : public engine::Component {
public:
    TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::grenade;
    SupportData* SUPPORT_DATA = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtCurrentValue = nullptr;
    engine::Button* buThis = nullptr;
    engine::Image* imaIcon = nullptr;

    // Finds the support, binds the row and shows its stock; the tab runs it at scene start, before the explosives
    // page has ever been open, and the row's own wake-up runs it too (once is enough).
    void Setup();
    void Awake() override { Setup(); }
    void ButtonThis();
    void ShowInfo();

    engine::Image* Background() const;

private:
    bool _setUp = false;
};
