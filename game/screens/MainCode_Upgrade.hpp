// The upgrade screen's controller: the star counter (stars tied up in upgrades / stars earned), the back button
// to the level map, the selection ring and the info board, where the selected upgrade is activated ("upgrade")
// or deactivated ("reset"). Stars are never spent: an active upgrade only ties up its cost. The record is saved
// on every change and once more when the screen is left. It lives as long as the Upgrade scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ButtonUpgrade;
class UpgradeData;

class MainCode_Upgrade : public engine::Component, public engine::Singleton<MainCode_Upgrade> {
public:
    // The info board beside the upgrade buttons: the selected upgrade's icon, name, text and cost, with the
    // reset and upgrade buttons. Not a component: the controller owns it and binds its buttons.
    class BoardInfo {
    public:
        UpgradeData* DATA = nullptr;
        ButtonUpgrade* m_ButtonUpgrade = nullptr;
        engine::Image* imaIcon = nullptr;
        engine::Image* imaStar = nullptr;
        engine::Text* txtValueStar = nullptr;
        engine::Text* txtName = nullptr;
        engine::Text* txtContent = nullptr;
        engine::Button* buReset = nullptr;
        engine::Button* buUpgrade = nullptr;
        // Our own: a one-line state under the name ("ACTIVE", or what activating it would leave free).
        engine::Text* txtState = nullptr;

        void Show(ButtonUpgrade& button);
        void SetButton(engine::Button* button);

    private:
        void Refresh();
        void Reset();
        void Upgrade();
    };

    // The tint of a board button that would only say "no" (the Part's grey) and of one that acts.
    static constexpr float kGrey = 0.5f;

    BoardInfo m_BoardInfo;
    engine::Button* buBack = nullptr;
    engine::Text* txtStar_Yellow = nullptr;
    std::string sprStar = "sprites/ui/icons/star_filled";
    engine::GameObject* tranOfYellowCirle = nullptr;
    // Our own: every upgrade button of the scene, for the keyboard's arrows.
    std::vector<ButtonUpgrade*> LIST_BUTTON_UPGRADE;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetButton(engine::Button* button);
    void UpdateTextStar();
    // Stars earned and not tied up in an active upgrade.
    static int FreeStars();

private:
    void HandleKeys();
    float _ringClock = 0;
};
