/*
 * Builds the objects that carry the managers, and under the UI manager a canvas with one hidden
 * root for each popup kind. The shared popups are filled by their own builders; the other kinds
 * take theirs from a table that RegisterPopupBuilder fills. The finished roots and their back
 * buttons are then recorded in the UI manager's lists, which are indexed by popup kind. Templates
 * and popup builders are looked up during the build, so they have to be registered before
 * BuildPersistentManagers runs.
 */
#include "game/content/shared/PersistentManagers.hpp"

#include <array>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/shared/SharedPopups.hpp"
#include "game/content/shared/WalletPopup.hpp"
#include "game/content/tutorial/TutorialSystem.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/online/ApiManager.hpp"
#include "game/online/WalletConnect.hpp"
#include "game/screens/AboutUs.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/Pause.hpp"
#include "game/screens/Rate.hpp"
#include "game/screens/Setting.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/TheSoundManager.hpp"

namespace content {

namespace {
// Used both to register the template and to find it again, so the two cannot drift apart.
constexpr const char* kBlackCameraTemplate = "BlackCameraTemplate";

// A static inside a function is created on first use, so a builder can be registered at any point
// of the start-up. Slots are indexed by the POP_UP value and start out empty. The table belongs to
// no world, so registrations still hold when the managers are built again.
std::array<PopupBuilder, TheUiManager::kPopupCount>& PopupBuilders() {
    static std::array<PopupBuilder, TheUiManager::kPopupCount> builders;
    return builders;
}

// The canvas is a child of `owner`, the UI manager's object, and so goes with it. The function
// appends to LIST_POP_UP and then reads it by index, so it has to start from an empty list.
void BuildPopupCanvas(engine::World& world, TheUiManager* ui, engine::GameObject* owner) {
    engine::GameObject* canvasObj = world.CreateObject("PopupCanvas", owner);
    engine::RectOf(*canvasObj);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortingOrder = TheUiManager::kPopupCanvasSortingOrder;
    ui->m_CanvasOfPopup = canvas;

    using POP_UP = TheUiManager::POP_UP;
    // The loop index is cast to the popup kind, so the kinds must run from 0 to kPopupCount - 1
    // without gaps.
    for (int i = 0; i < TheUiManager::kPopupCount; ++i) {
        const auto kind = static_cast<POP_UP>(i);
        engine::GameObject* root = world.CreateObject(std::string(TheEnumManager::ToName(kind)), canvasObj);
        engine::RectOf(*root).Stretch();
        // Switched off before any builder runs, so a popup stays hidden while it is being filled.
        root->SetActive(false);
        switch (kind) {
            case POP_UP::setting:
                BuildSettingPopup(root);
                break;
            case POP_UP::pause:
                BuildPausePopup(root);
                break;
            case POP_UP::note:
                BuildNotePopup(root);
                break;
            case POP_UP::about_us:
                BuildAboutPopup(root);
                break;
            case POP_UP::rate:
                BuildRatePopup(root);
                break;
            case POP_UP::loading:
                BuildLoadingCover(root);
                break;
            case POP_UP::wallet_connect:
                BuildWalletPopup(root);
                break;
            default:
                // An empty std::function tests as false, and calling one would throw. A kind
                // without a builder therefore keeps a bare root.
                if (const PopupBuilder& fill = PopupBuilders()[static_cast<size_t>(i)]) fill(root);
                break;
        }
        // Runs for every kind, even one left bare, so that the entry at index i is kind i. The
        // lookups below depend on that; skipping one kind would shift all later popups by one
        // place.
        ui->LIST_POP_UP.push_back({kind, root});
    }
    // What the back key taps on each popup that has a way back. The check-in, reward, victory and game-over
    // popups have none on purpose (see LIST_BACK_BUTTON).
    auto popup = [ui](POP_UP kind) { return ui->LIST_POP_UP[static_cast<size_t>(kind)].objPopup; };
    auto set = [ui](POP_UP kind, engine::Button* b) { ui->LIST_BACK_BUTTON[static_cast<size_t>(kind)] = b; };
    // Each line does nothing if the root lacks its component. The button is not buBack everywhere:
    // the rate popup gives its "no" button and the wallet popup its close button.
    if (auto* c = popup(POP_UP::setting)->GetComponent<Setting>()) set(POP_UP::setting, c->buBack);
    if (auto* c = popup(POP_UP::pause)->GetComponent<Pause>()) set(POP_UP::pause, c->buBack);
    if (auto* c = popup(POP_UP::note)->GetComponent<Note>()) set(POP_UP::note, c->buBack);
    if (auto* c = popup(POP_UP::about_us)->GetComponent<AboutUs>()) set(POP_UP::about_us, c->buBack);
    if (auto* c = popup(POP_UP::rate)->GetComponent<Rate>()) set(POP_UP::rate, c->buNot);
    if (auto* c = popup(POP_UP::wallet_connect)->GetComponent<WalletConnect>()) set(POP_UP::wallet_connect, c->buClose);
}
}  // namespace

// A second registration for the same popup replaces the first, and either one takes effect at the
// next build of the managers. For a kind that has its own case in BuildPopupCanvas the table is
// not consulted, so registering one changes nothing.
void RegisterPopupBuilder(TheUiManager::POP_UP popup, PopupBuilder builder) {
    PopupBuilders()[static_cast<size_t>(popup)] = std::move(builder);
}

void BuildPersistentManagers(engine::World& world) {
    engine::GameObject* data = world.CreateObject("DataManagers");
    // A player without stars gets the tutorial system from this template (none registered: no tutorial).
    data->AddComponent<TheDataManager>()->objTutorial = engine::World::FindPrefab(kTutorialTemplate);
    data->AddComponent<TheWeaponManager>();
    data->AddComponent<TheUpgradeManager>();

    engine::GameObject* uiObj = world.CreateObject("TheUiManager");
    auto* ui = uiObj->AddComponent<TheUiManager>();
    ui->m_BlackCamera = engine::World::FindPrefab(kBlackCameraTemplate);
    BuildPopupCanvas(world, ui, uiObj);

    engine::GameObject* soundObj = world.CreateObject("TheSoundManager");
    // In both audio objects the source is added before the manager, so it is already there when
    // the manager joins the object.
    soundObj->AddComponent<engine::AudioSource>();
    soundObj->AddComponent<TheSoundManager>();

    engine::GameObject* musicObj = world.CreateObject("MusicManager");
    musicObj->AddComponent<engine::AudioSource>()->SetLoop(true);
    musicObj->AddComponent<MusicManager>()->LoadPlaylists();

    world.CreateObject("ApiManager")->AddComponent<ApiManager>();
}

void RegisterSharedContent() {
    // Paints the whole window black behind the scene camera, so the bars beside a 16:9 picture stay black
    // whatever the scene camera clears to.
    engine::World::RegisterPrefab({kBlackCameraTemplate, [](engine::World& world) {
                                       engine::GameObject* obj = world.CreateObject(kBlackCameraTemplate);
                                       auto* cam = obj->AddComponent<engine::Camera>();
                                       cam->backgroundColor = engine::Color::black();
                                       // With no fixed aspect and the full rect the camera covers
                                       // the bars too, and the low depth puts it behind cameras of
                                       // higher depth.
                                       cam->fixedAspect = 0;
                                       cam->depth = -100;
                                       cam->rect = {0, 0, 1, 1};
                                       return obj;
                                   }});
}

}  // namespace content
