// The main menu's controller: a loading bar that fills for two seconds, then the logo; the play button leads to
// the level map (and works before the bar is full as well). It starts the menu music and hands the scene's
// camera to the popup canvas.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class MainCode_Menu : public engine::Component {
public:
    float fTimeToloading = 2;
    float fCountTime = 0;
    engine::Image* imaLoadingRender = nullptr;
    engine::GameObject* objLogoGame = nullptr;
    engine::GameObject* objLoadingPopup = nullptr;
    engine::Button* buPlay = nullptr;

    void Start() override;
    void Update() override;
    void SetButton(engine::Button* button);
};
