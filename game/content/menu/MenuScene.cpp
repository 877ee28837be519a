// Layout in reference pixels of the 1920x1080 canvas.
#include "game/content/menu/MenuScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/screens/MainCode_Menu.hpp"
#include "game/screens/MenuBackground.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheUiManager.hpp"

using engine::GameObject;
using engine::Vector3;

namespace content {

namespace {
// Uses `file` twice, as the object's name and as the sprite's file name under sprites/ui/menu/.
// The position is local to `parent`, and a lower `order` lies further back. The renderer is
// returned so that the caller can hand its transform to the background motion.
engine::SpriteRenderer* Layer(engine::World& world, GameObject* parent, const char* file, int order, Vector3 pos) {
    GameObject* obj = world.CreateObject(file, parent);
    obj->transform().SetLocalPosition(pos);
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(std::string("sprites/ui/menu/") + file);
    sr->sortingOrder = order;
    return sr;
}
}  // namespace

// Expects BuildPersistentManagers to have run on the same world, as RegisterMenuContent arranges.
// Within the function the camera comes first because the canvas is attached to it.
void BuildMenuScene(engine::World& world) {
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 0, -10});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color::FromHex("#1b1b22");

    // Background layers, back to front; the clouds and the fog tile, so each has a second copy one view to the
    // left and both drift right and wrap.
    GameObject* bg = world.CreateObject("Background");
    // Collects pointers to the transforms of the layers below, which are all children of this same
    // object; a layer that is not pushed here, such as the sky, stays still.
    auto* motion = bg->AddComponent<MenuBackground>();
    Layer(world, bg, "sky", -100, {0, 0, 0});
    // The start offset of the second copy and the 19.2 in its motion entry are the same view
    // width. Change them together, or a gap or an overlap shows where the copies meet.
    for (float x : {0.0f, -19.2f}) {
        auto* clouds = Layer(world, bg, "clouds", -95, {x, 0, 0});
        motion->layers.push_back({&clouds->transform(), {x, 0, 0}, 0.15f, 19.2f});
    }
    // The city and the horde have one copy each, so their drift value is 0 where the clouds have
    // 0.15: without a second copy, a drift would uncover the edge.
    auto* far = Layer(world, bg, "city_far", -90, {0, 0, 0});
    motion->layers.push_back({&far->transform(), {0, 0, 0}, 0, 19.2f, 0.04f, 16});
    auto* nearCity = Layer(world, bg, "city_near", -85, {0, 0, 0});
    motion->layers.push_back({&nearCity->transform(), {0, 0, 0}, 0, 19.2f, 0.09f, 16});
    auto* horde = Layer(world, bg, "horde", -80, {0, 0, 0});
    motion->layers.push_back({&horde->transform(), {0, 0, 0}, 0, 19.2f, 0.08f, 2.6f});
    for (float x : {0.0f, -19.2f}) {
        auto* fog = Layer(world, bg, "fog", -75, {x, 0, 0});
        // Fog entries also pass the renderer, and the last value sets the copies apart: 0 for the
        // one at x = 0, 1.3 for the one at -19.2. The exact comparison holds because x comes
        // straight from the literal 0.0f.
        motion->layers.push_back({&fog->transform(), {x, 0, 0}, 0.25f, 19.2f, 0, 0, fog, x == 0 ? 0.0f : 1.3f});
    }
    Layer(world, bg, "front", -70, {0, 0, 0});

    engine::Canvas* canvas =
        engine::CreateCanvas(world, "MenuCanvas", 10, engine::Canvas::RenderMode::CameraSpace, camera);
    GameObject* root = &canvas->gameObject();
    auto* menu = root->AddComponent<MainCode_Menu>();

    GameObject* logo = MakeRect(root, "objLogoGame", {0, 270}, {1100, 420});
    AddImage(logo, "sprites/ui/logo")->raycastTarget = false;
    menu->objLogoGame = logo;

    menu->buPlay = MakeButton(root, "buPlay", ButtonStyle::Primary, "PLAY", {0, -80}, {320, 110});

    // The popup canvas hands the settings to every screen; on the menu a gear in the corner opens them.
    engine::Button* settings = MakeIconButton(root, "buSetting", "sprites/ui/icons/settings", {860, 440}, false, 128);
    // Looks the manager up at the tap instead of capturing a pointer, so the handler does nothing
    // more than play the sound when there is no manager.
    settings->onClick.AddListener([] {
        TheSoundManager::PlaySound(TheSoundManager::SOUND::ui_click_next);
        if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(TheUiManager::POP_UP::setting);
    });

    GameObject* loading = MakeRect(root, "objLoadingPopup", {0, -390}, {640, 64});
    AddSliced(loading, "sprites/ui/progress_frame", 32, 0, 32, 0)->raycastTarget = false;
    // 624x48 inside the 640x64 frame leaves a rim of 8 px on every side.
    GameObject* fill = MakeRect(loading, "imaLoadingRender", {0, 0}, {624, 48});
    menu->imaLoadingRender = AddImage(fill, "sprites/ui/progress_fill");
    menu->imaLoadingRender->type = engine::Image::Type::Filled;
    menu->imaLoadingRender->fillAmount = 0;
    menu->imaLoadingRender->raycastTarget = false;
    MakeLabel(loading, "Caption", "LOADING...", 30, {0, 62}, {400, 44}, kGold);
    menu->objLoadingPopup = loading;

    // The back key's question, over everything on the menu; its backdrop keeps taps off the play button.
    GameObject* ask = MakeStretched(root, "objAskQuit");
    GameObject* askPanel = MakePopupPanel(ask, "QUIT", {900, 480});
    MakeLabel(askPanel, "txtContent", "Leave the game?", 46, {0, 40}, {760, 110}, kBodyText);
    // Two buttons 300 wide, centred at -180 and 180, leave 60 px between them.
    menu->buQuitNo = MakeButton(askPanel, "buQuitNo", ButtonStyle::Secondary, "STAY", {-180, -130}, {300, 110});
    menu->buQuitYes = MakeButton(askPanel, "buQuitYes", ButtonStyle::Red, "QUIT", {180, -130}, {300, 110});
    menu->objAskQuit = ask;
}

// Nothing is built here: the lambda runs when the scene is built. The shared content is registered
// first because BuildPersistentManagers looks up the black camera's template by name.
void RegisterMenuContent() {
    RegisterSharedContent();
    engine::World::RegisterScene("Menu", [](engine::World& world) {
        BuildPersistentManagers(world);
        BuildMenuScene(world);
    });
}

}  // namespace content
