// The main menu's controller: a loading bar that fills for two seconds, then the logo; the play button leads to
// the level map (and works before the bar is full as well). It starts the menu music and hands the scene's
// camera to the popup canvas. Escape (the phone's back key) with no popup up asks before quitting, as a phone
// player expects of the back key on a game's first screen.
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
    // The quit question: its panel (hidden at start) and its two answers.
    engine::GameObject* objAskQuit = nullptr;
    engine::Button* buQuitYes = nullptr;
    engine::Button* buQuitNo = nullptr;

    void Start() override;
    void Update() override;
    void SetButton(engine::Button* button);
    bool IsAskingQuit() const;

private:
    void HandleKeys();
};
