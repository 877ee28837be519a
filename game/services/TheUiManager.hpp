// The persistent manager of scene changes and popups. Every popup of the game has its root object on one popup
// canvas that the manager owns and that survives scene changes; each scene hands its main camera to the manager,
// which fits the canvas to it and keeps the picture 16:9 with black bars. Scenes change only through LoadScene,
// behind the black fade of the `loading` cover. It also hands web and mail links to the platform.
//
// Built by the scene content (game/content/PopupCanvas): the content creates the canvas, one root object per
// popup in POP_UP order, and the black background camera's template, then wires them into the fields below.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Singleton.hpp"
#include "engine/render/Texture.hpp"
#include "game/core/SceneKinds.hpp"

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
struct Prefab;
}  // namespace engine

class TheUiManager : public engine::Component, public engine::Singleton<TheUiManager> {
public:
    using SCENE = scene_kinds::SCENE;
    using POP_UP = scene_kinds::POP_UP;

    struct PopUp {
        POP_UP ePopup = POP_UP::setting;
        engine::GameObject* objPopup = nullptr;  // the popup's root on the popup canvas; active = shown
    };

    static constexpr int kPopupCount = scene_kinds::kPopupCount;
    static constexpr float kTargetAspect = 16.0f / 9.0f;
    static constexpr int kPopupCanvasSortingOrder = 200;

    const engine::Prefab* m_BlackCamera = nullptr;  // renders solid black behind the scene camera
    engine::Canvas* m_CanvasOfPopup = nullptr;
    std::vector<PopUp> LIST_POP_UP;  // one entry per POP_UP value, entry i being popup i
    int iTotalPopup = 0;
    SCENE CURRENT_SCENE = SCENE::Menu;  // the scene most recently requested
    bool bLoadingScene = false;         // from a load request until the new scene begins to fade in
    // The button that closes each popup (back, close, resume, "not really"); none for the popups the back key
    // must leave alone: closing the check-in uses up the day, and the reward, victory and game-over popups
    // wait for their own choice.
    std::array<engine::Button*, kPopupCount> LIST_BACK_BUTTON{};

    void Awake() override;
    void Update() override;

    void ShowPopup(POP_UP popup);
    // After `delay` seconds of game time: it stands still while the game is paused.
    void ShowPopup(POP_UP popup, float delay);
    void HidePopup(POP_UP popup);
    // Every popup but the loading cover; posts no events.
    void HideAll();
    bool isShowing(POP_UP popup) const;
    // Any popup but the loading cover.
    bool isShowing() const;
    // The popup drawn over all the others (the loading cover aside), or none.
    const PopUp* TopmostPopup() const;

    // Escape, the phone's back key: taps the back button of the topmost popup. It does nothing at all while a
    // tutorial step waits or over a popup without one. True when the key belonged to the popups (one was up, or
    // a tutorial step held it): the screen below must then leave it alone in this frame.
    bool HandleBackKey();
    // Whether HandleBackKey took this frame's Escape.
    bool BackKeyTakenThisFrame() const;

    // Ignored while a change is under way. A scene that is not registered is one log line and no change at all.
    void LoadScene(SCENE scene);
    // Hands a web or mail link to the platform. Only http, https and mailto links are opened: the marketplace
    // link comes from the account service's answer, and any other scheme would let outside input choose what
    // the system runs. Anything else is refused with a log line.
    void LoadLink(const std::string& link);
    void ReportEmail();
    // The bug-report mail link, exactly as ReportEmail hands it over.
    static std::string ReportEmailLink(std::string_view gameName, std::string_view version,
                                       std::string_view emailReport);

    void SetCameraForPopupCanvas(engine::Camera* camera);
    // Fits the followed camera's viewport to the current drawable size; Update calls it whenever that size
    // changes (a resize, a switch into or out of fullscreen), so the picture always fills its 16:9 area.
    void FitCameraToScreen();
    void CreateBackgroundCamera();
    // The camera viewport for a screen of this size: bars on the long sides, none at exactly 16:9.
    static engine::RectF LetterboxViewport(float screenWidth, float screenHeight);

    static std::string_view SceneName(SCENE scene);

private:
    void DetachCanvasFromCamera();
    engine::GameObject* PopupObject(POP_UP popup) const;
    engine::Routine IeLoadScene(SCENE scene);
    engine::Routine IeShowPopup(POP_UP popup, float delay);

    engine::Ref<engine::Camera> _canvasCamera;  // the scene camera the canvas follows; empty once it is gone
    int _fittedWidth = 0, _fittedHeight = 0;    // the drawable size the camera's viewport was fitted to
    uint64_t _backKeyFrame = 0;                 // frame number + 1 of the last Escape the popups took
};
