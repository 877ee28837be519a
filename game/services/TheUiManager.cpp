#include "game/services/TheUiManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/TheDataManager.hpp"

namespace {
constexpr const char* kBlackCameraName = "BlackCamera";

// Rides on the scene camera the popup canvas follows. The camera goes with its scene, and the canvas (which
// lives on) must not be drawn or hit-tested through it afterwards, whichever way the scene ended.
class PopupCameraLink : public engine::Component {
public:
    void OnDisable() override {
        TheUiManager* ui = TheUiManager::Instance();
        if (!ui || !ui->m_CanvasOfPopup) return;
        if (ui->m_CanvasOfPopup->worldCamera == gameObject().GetComponent<engine::Camera>()) {
            ui->m_CanvasOfPopup->renderMode = engine::Canvas::RenderMode::Overlay;
            ui->m_CanvasOfPopup->worldCamera = nullptr;
        }
    }
};

bool GameplayOnly(TheUiManager::POP_UP p) {
    using P = TheUiManager::POP_UP;
    return p == P::pause || p == P::victory || p == P::gameover;
}
}  // namespace

std::string_view TheUiManager::SceneName(SCENE scene) {
    return TheEnumManager::ToName(scene);
}

void TheUiManager::Awake() {
    // A second copy (the menu scene built again after a reset) removes itself and never starts; either way the
    // waking object survives scene changes.
    if (!RegisterInstance(this, true)) return;
    iTotalPopup = static_cast<int>(LIST_POP_UP.size());
    if (iTotalPopup != kPopupCount)
        engine::Log("UI").error("popup list holds {} entries, {} expected", iTotalPopup, kPopupCount);
}

engine::GameObject* TheUiManager::PopupObject(POP_UP popup) const {
    const auto i = static_cast<size_t>(popup);
    return i < LIST_POP_UP.size() ? LIST_POP_UP[i].objPopup : nullptr;
}

void TheUiManager::ShowPopup(POP_UP popup) {
    if (CURRENT_SCENE != SCENE::Gameplay && GameplayOnly(popup)) return;
    engine::GameObject* obj = PopupObject(popup);
    if (!obj) return;
    obj->SetActive(true);
    // Above every other popup; while the fade cover is up, above the cover too, so a popup a new scene opens at
    // once is not hidden under the black.
    if (isShowing(POP_UP::loading))
        obj->transform().SetAsLastSibling();
    else
        obj->transform().SetSiblingIndex(iTotalPopup - 1);
    if (popup != POP_UP::loading) TheEventManager::PostEvent_OnShowPopup(popup);
}

void TheUiManager::ShowPopup(POP_UP popup, float delay) {
    StartRoutine(IeShowPopup(popup, delay));
}

engine::Routine TheUiManager::IeShowPopup(POP_UP popup, float delay) {
    co_await engine::Wait{delay};
    ShowPopup(popup);
}

void TheUiManager::HidePopup(POP_UP popup) {
    engine::GameObject* obj = PopupObject(popup);
    if (!obj) return;
    obj->SetActive(false);
    if (popup != POP_UP::loading) TheEventManager::PostEvent_OnHidePopup(popup);
}

void TheUiManager::HideAll() {
    for (const PopUp& p : LIST_POP_UP)
        if (p.ePopup != POP_UP::loading && p.objPopup) p.objPopup->SetActive(false);
}

bool TheUiManager::isShowing(POP_UP popup) const {
    const engine::GameObject* obj = PopupObject(popup);
    return obj && obj->activeInHierarchy();
}

bool TheUiManager::isShowing() const {
    for (const PopUp& p : LIST_POP_UP)
        if (p.ePopup != POP_UP::loading && p.objPopup && p.objPopup->activeInHierarchy()) return true;
    return false;
}

void TheUiManager::LoadScene(SCENE scene) {
    if (bLoadingScene) return;
    const std::string_view name = SceneName(scene);
    // A scene that is not built into the game (yet) must not start the fade: the flag would stay set and every
    // later scene change would be ignored.
    if (!engine::World::IsSceneRegistered(name)) {
        engine::Log("UI").warn("scene {} is not registered; staying on this screen", name);
        return;
    }
    bLoadingScene = true;
    CURRENT_SCENE = scene;
    StartRoutine(IeLoadScene(scene));
}

engine::Routine TheUiManager::IeLoadScene(SCENE scene) {
    ShowPopup(POP_UP::loading);
    Services().FadeCover(GameServices::CoverFade::fade_in);
    engine::Time::SetTimeScale(1);
    co_await engine::WaitRealtime{0.5f};

    HideAll();
    // The scene camera the popup canvas follows goes with the old scene: until the new scene hands over its
    // own, the canvas covers the window.
    DetachCanvasFromCamera();
    gameObject().world().LoadScene(SceneName(scene));
    co_await engine::WaitRealtime{0.1f};

    ShowPopup(POP_UP::loading);
    Services().FadeCover(GameServices::CoverFade::face_out);
    bLoadingScene = false;
    TheEventManager::PostEvent_OnStartNewScene();
    // Also cancels delayed popups asked for by the scene that is gone; this routine ends here as well.
    StopAllRoutines();
}

void TheUiManager::LoadLink(const std::string& link) {
    const auto colon = link.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : link.substr(0, colon);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        // Only the scheme is logged: a link may carry account data in its query.
        engine::Log("UI").warn("refused to open a link with scheme '{}'", scheme);
        return;
    }
    engine::Platform::OpenURL(link);
}

std::string TheUiManager::ReportEmailLink(std::string_view gameName, std::string_view version,
                                          std::string_view emailReport) {
    std::string subject = "[Android]";
    subject += "-";
    subject += gameName;
    subject += "[-ver";
    subject += version;
    subject += "]  Bug Report";
    const std::string body = "Hi Developer, \n ...";
    std::string link = "mailto:";
    link += emailReport;
    link += "?subject=";
    link += subject;
    link += "&body=";
    link += body;
    return link;
}

void TheUiManager::ReportEmail() {
    const TheDataManager* data = TheDataManager::Instance();
    const InfoGame* info = data ? data->GAME_INFO() : nullptr;
    if (!info) {
        engine::Log("UI").warn("no game information: no bug-report mail");
        return;
    }
    LoadLink(ReportEmailLink(info->NAME_GAME, engine::Platform::Version(), info->strEmailReport));
}

engine::RectF TheUiManager::LetterboxViewport(float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
    const float aspect = screenWidth / screenHeight;
    if (aspect > kTargetAspect) {
        const float w = (screenHeight * 16 / 9) / screenWidth;
        return {(1 - w) / 2, 0, w, 1};
    }
    if (aspect < kTargetAspect) {
        const float h = (screenWidth * 9 * 0.0625f) / screenHeight;
        return {0, (1 - h) / 2, 1, h};
    }
    return {0, 0, 1, 1};
}

void TheUiManager::Update() {
    if (m_CanvasOfPopup && m_CanvasOfPopup->worldCamera && !_canvasCamera) DetachCanvasFromCamera();
    if (_canvasCamera &&
        (engine::Input::screenWidth() != _fittedWidth || engine::Input::screenHeight() != _fittedHeight))
        FitCameraToScreen();
    if (engine::Input::GetKeyDown(engine::Key::Escape)) HandleBackKey();
}

const TheUiManager::PopUp* TheUiManager::TopmostPopup() const {
    const PopUp* top = nullptr;
    int topIndex = -1;
    for (const PopUp& p : LIST_POP_UP) {
        if (p.ePopup == POP_UP::loading || !p.objPopup || !p.objPopup->activeInHierarchy()) continue;
        const int index = p.objPopup->transform().GetSiblingIndex();
        if (index > topIndex) {
            top = &p;
            topIndex = index;
        }
    }
    return top;
}

bool TheUiManager::HandleBackKey() {
    const uint64_t frame = static_cast<uint64_t>(engine::Time::frameCount()) + 1;
    if (_backKeyFrame == frame) return true;  // one press closes one thing
    // Under the black of a scene change the key has nothing to act on yet.
    if (bLoadingScene) {
        _backKeyFrame = frame;
        return true;
    }
    // A waiting tutorial step wants its own touch; a back key that closed its popup would strand it.
    if (Services().IsConducting()) {
        _backKeyFrame = frame;
        return true;
    }
    const PopUp* top = TopmostPopup();
    if (!top) return false;
    _backKeyFrame = frame;
    engine::Button* back = LIST_BACK_BUTTON[static_cast<size_t>(top->ePopup)];
    // The same handler a tap runs, with its sound; a greyed or hidden button is not there to be pressed.
    if (back && back->interactable && back->gameObject().activeInHierarchy()) back->Click();
    return true;
}

bool TheUiManager::BackKeyTakenThisFrame() const {
    return _backKeyFrame == static_cast<uint64_t>(engine::Time::frameCount()) + 1;
}

void TheUiManager::DetachCanvasFromCamera() {
    _canvasCamera.reset();
    if (!m_CanvasOfPopup) return;
    m_CanvasOfPopup->renderMode = engine::Canvas::RenderMode::Overlay;
    m_CanvasOfPopup->worldCamera = nullptr;
}

void TheUiManager::SetCameraForPopupCanvas(engine::Camera* camera) {
    if (!camera) return;
    _canvasCamera = camera;
    if (!camera->gameObject().GetComponent<PopupCameraLink>()) camera->gameObject().AddComponent<PopupCameraLink>();
    if (m_CanvasOfPopup) {
        m_CanvasOfPopup->renderMode = engine::Canvas::RenderMode::CameraSpace;
        m_CanvasOfPopup->worldCamera = camera;
        m_CanvasOfPopup->sortingOrder = kPopupCanvasSortingOrder;
    }
    FitCameraToScreen();
}

void TheUiManager::FitCameraToScreen() {
    engine::Camera* camera = _canvasCamera.get();
    if (!camera) return;
    _fittedWidth = engine::Input::screenWidth();
    _fittedHeight = engine::Input::screenHeight();
    const auto w = static_cast<float>(_fittedWidth);
    const auto h = static_cast<float>(_fittedHeight);
    camera->rect = LetterboxViewport(w, h);
    if (w > 0 && h > 0 && w / h != kTargetAspect) CreateBackgroundCamera();
}

void TheUiManager::CreateBackgroundCamera() {
    engine::World& world = gameObject().world();
    if (world.Find(kBlackCameraName)) return;
    if (!m_BlackCamera) return;
    // Not persistent: it belongs to the scene being shown, so each scene that needs bars makes its own.
    // Far off the field, so it sees nothing and only clears the window to black.
    engine::GameObject* cam = world.Instantiate(*m_BlackCamera, {0, 100000, -10});
    if (cam) cam->SetName(kBlackCameraName);
}
