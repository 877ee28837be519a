#include "game/content/levelselection/LevelSelectionScene.hpp"

#include <array>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/levelselection/CheckInPopup.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/shared/SharedPopups.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/screens/ButtonLevel.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/services/TheUiManager.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {

namespace {

// The fifteen spots the road of every board passes through, in level order (board pixels, origin top-left).
constexpr std::array<Vector2, MainCode_LevelSelection::kLevelsPerBoard> kSpots{{
    {260, 860},
    {480, 800},
    {700, 860},
    {920, 800},
    {1140, 860},
    {1360, 800},
    {1580, 760},
    {1640, 560},
    {1420, 520},
    {1200, 560},
    {980, 500},
    {760, 540},
    {540, 480},
    {420, 300},
    {660, 240},
}};

Vector2 CanvasPoint(Vector2 boardPixel) {
    return {boardPixel.x - 960, 540 - boardPixel.y};
}

// The red mark on a button's top-right corner that asks for a look ("NOTE", "NOTE2"); it beats gently.
GameObject* ReminderMark(engine::Button* button, const char* name) {
    const Vector2 size = engine::RectOf(button->gameObject()).sizeDelta();
    GameObject* mark = MakeRect(&button->gameObject(), name, {size.x / 2 - 14, size.y / 2 - 14}, {56, 56});
    MakePicture(mark, "Mark", "sprites/ui/icons/alert", {0, 0}, {56, 56});
    mark->AddComponent<engine::Animator>()->Load("sprites/ui/map/mark_anims");
    mark->SetActive(false);
    return mark;
}

// The total stars on a dark plate, the star on the left, the count on the right (as the gem counter).
engine::Text* StarCounter(GameObject* parent, Vector2 pos) {
    GameObject* plate = MakeRect(parent, "BoardStar", pos, {240, 84});
    AddSliced(plate, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    MakePicture(plate, "Icon", "sprites/ui/icons/star_filled", {-85, 2}, {76, 76});
    return MakeLabel(plate, "txtTotalStar", "0", 40, {25, 0}, {150, 70}, Color::white(),
                     engine::TextAnchor::MiddleRight);
}

// A wide account button: its picture, a glyph on the left and the state label ("Disconnected", "Shop").
engine::Button* AccountButton(GameObject* parent, const char* name, const char* icon, Vector2 pos, float width) {
    engine::Button* b = MakeButton(parent, name, ButtonStyle::Secondary, "", pos, {width, 100});
    engine::Text* label = LabelOf(b);
    engine::RectOf(label->gameObject()).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {38, 4}, {width - 120, 64});
    label->wrap = false;  // "Disconnected" shrinks to fit rather than break
    MakePicture(&b->gameObject(), "Icon", icon, {-width / 2 + 52, 6}, {64, 64});
    return b;
}

void BuildLevelButtons(MainCode_LevelSelection* map, GameObject* board) {
    GameObject* group = MakeStretched(board, "GROUP_LEVEL_BUTTONS");
    map->GROUP_LEVEL_BUTTONS = &group->transform();
    for (size_t i = 0; i < kSpots.size(); ++i) {
        GameObject* obj = MakeRect(group, "ButtonLevel_" + std::to_string(i + 1), CanvasPoint(kSpots[i]), {140, 140});
        auto* level = obj->AddComponent<ButtonLevel>();
        level->imaButton = AddImage(obj, "sprites/ui/map/node_locked");
        level->buButtonLevel = obj->AddComponent<engine::Button>();
        level->txtLevel = MakeLabel(obj, "txtLevel", "", 48, {0, 4}, {120, 80});
    }
}

// The bar along the top: settings and gems on the left, the board's name and number in the middle, the stars
// and the upgrade screen they are spent in on the right. The account buttons sit in the bottom-right corner, below
// the road.
void BuildBars(MainCode_LevelSelection* map, GameObject* root) {
    // A shade behind the bar, so its buttons and counters read on every board.
    MakePicture(root, "TopShade", "sprites/ui/map/top_shade", {0, 450}, {1920, 180});
    map->buSetting = MakeIconButton(root, "buSetting", "sprites/ui/icons/settings", {-860, 462}, true, 116);
    BuildGemBoard(root, {-640, 462});

    GameObject* ribbon = MakeRect(root, "Ribbon", {0, 476}, {600, 110});
    AddSliced(ribbon, "sprites/ui/title_ribbon", 96, 0, 96, 0)->raycastTarget = false;
    map->txtBoardName = MakeLabel(ribbon, "txtBoardName", "", 44, {0, 8}, {480, 78});
    map->txtBoardName->wrap = false;
    GameObject* pill = MakeRect(root, "BoardCount", {0, 392}, {150, 58});
    AddSliced(pill, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    map->txtCountMap = MakeLabel(pill, "txtCountMap", "1/3", 34, {0, 0}, {130, 50}, kGold);

    map->txtTotalStar = StarCounter(root, {640, 462});
    map->buUpgrade = MakeIconButton(root, "buUpgrade", "sprites/ui/icons/upgrade", {860, 462}, false, 116);
    ReminderMark(map->buUpgrade, "NOTE");
    MakeLabel(root, "UpgradeCaption", "UPGRADE", 24, {860, 390}, {180, 36}, kGold);

    map->buWalletConnect = AccountButton(root, "buWalletConnect", "sprites/ui/icons/wallet", {370, -462}, 360);
    ReminderMark(map->buWalletConnect, "NOTE2");
    map->buShop = AccountButton(root, "buShop", "sprites/ui/icons/shop", {735, -462}, 330);
}

void BuildDifficultyPopup(MainCode_LevelSelection* map, GameObject* root) {
    GameObject* popup = MakeStretched(root, "POPUP_DIFFICUFT");
    map->POPUP_DIFFICUFT = popup;
    MainCode_LevelSelection::DifficuftPopup& d = map->m_DifficuftPopup;
    GameObject* panel = MakePopupPanel(popup, "LEVEL 1", {1280, 820}, {0, -20});
    d.txtLevel = panel->transform().Find("Ribbon/Title")->gameObject().GetComponent<engine::Text>();
    d.buClose = MakeCloseButton(panel, "buClose");

    // The level's battlefield as a small picture: its background with its foreground frame over it.
    GameObject* preview = MakeRect(panel, "Preview", {-250, 105}, {640, 360});
    d.sprBackgroundLevel = MakePicture(preview, "sprBackgroundLevel", "", {0, 0}, {640, 360});
    d.sprFrameBackground = MakePicture(preview, "sprFrameBackground", "", {0, 0}, {640, 360});
    MakePicture(panel, "PreviewFrame", "sprites/ui/difficulty_preview_frame", {-250, 105}, {680, 400});

    MakeLabel(panel, "BestCaption", "BEST RESULT", 32, {375, 255}, {360, 44}, kGold);
    d.imaStarOfLevel = MakePicture(panel, "imaStarOfLevel", "sprites/ui/stars_0", {375, 175}, {300, 124});
    d.SPRITE_OF_ZERO_STAR = engine::LoadSprite("sprites/ui/stars_0");
    for (const char* s : {"sprites/ui/stars_1", "sprites/ui/stars_2", "sprites/ui/stars_3"})
        d.LIST_STAR_SPRITE.push_back(engine::LoadSprite(s));
    d.txtInfo = MakeLabel(panel, "txtInfo", "", 30, {375, 90}, {400, 44}, kBodyText);
    d.buStart = MakeButton(panel, "buStart", ButtonStyle::Green, "START", {375, -5}, {360, 120});

    MakeLabel(panel, "DifficultyCaption", "DIFFICULTY", 32, {0, -125}, {500, 44}, kGold);
    auto difficulty = [&](const char* name, const char* sprite, const char* label, float x) {
        GameObject* obj = MakeRect(panel, name, {x, -235}, {300, 110});
        AddImage(obj, sprite);
        // The art leaves its left badge to the skulls: the label sits right of it.
        MakeLabel(obj, "Label", label, 36, {40, 9}, {200, 70})->wrap = false;
        return obj->AddComponent<engine::Button>();
    };
    d.buEasy = difficulty("buEasy", "sprites/ui/difficulty_easy", "EASY", -390);
    d.buNormal = difficulty("buNormal", "sprites/ui/difficulty_normal_lock", "NORMAL", 0);
    d.buNightmare = difficulty("buNightmare", "sprites/ui/difficulty_nightmare_lock", "NIGHTMARE", 390);
    d.sprButton_Normal = engine::LoadSprite("sprites/ui/difficulty_normal");
    d.sprButton_Normal_lock = engine::LoadSprite("sprites/ui/difficulty_normal_lock");
    d.sprButton_Nightmare = engine::LoadSprite("sprites/ui/difficulty_nightmare");
    d.sprButton_Nightmare_lock = engine::LoadSprite("sprites/ui/difficulty_nightmare_lock");
    d.m_tranOfButtonChoose =
        &MakePicture(panel, "m_tranOfButtonChoose", "sprites/ui/difficulty_marker", {-390, -235}, {332, 142})
             ->transform();
    popup->SetActive(false);
}

}  // namespace

void BuildLevelSelectionScene(engine::World& world) {
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 0, -10});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::FromHex("#1b1b22");

    engine::Canvas* canvas =
        engine::CreateCanvas(world, "MapCanvas", 10, engine::Canvas::RenderMode::CameraSpace, camera);
    GameObject* root = &canvas->gameObject();
    auto* map = root->AddComponent<MainCode_LevelSelection>();

    // The board: its map art, the light behind the next level, the level spots, the keyboard's ring. The board
    // animation plays on all of it whenever a board is shown.
    GameObject* board = MakeStretched(root, "LevelBoard");
    map->imaBoard = MakePicture(board, "imaBoard", "sprites/ui/map/board1", {0, 0}, {1920, 1080});
    for (const char* s : {"sprites/ui/map/board1", "sprites/ui/map/board2", "sprites/ui/map/board3"})
        map->LIST_SPRITE_OF_BOARD.push_back(engine::LoadSprite(s));
    map->LIST_NAME_OF_BOARD = {"DUSK CITY", "SWAMP FOREST", "ASH WASTELAND"};
    map->tranRay = &MakePicture(board, "tranRay", "sprites/ui/map/ray", {0, 0}, {320, 320})->transform();
    BuildLevelButtons(map, board);
    GameObject* focus = MakeRect(board, "KeyFocus", {0, 0}, {190, 190});
    AddImage(focus, "sprites/ui/selection_ring")->raycastTarget = false;
    focus->SetActive(false);
    map->tranKeyFocus = &focus->transform();
    map->m_animatorOfLevelBoard = board->AddComponent<engine::Animator>();
    map->m_animatorOfLevelBoard->Load("sprites/ui/map/board_anims");

    map->sprCurrentLevelSprite = engine::LoadSprite("sprites/ui/map/node_current");
    map->sprLockedLevelSprite = engine::LoadSprite("sprites/ui/map/node_locked");
    for (const char* s : {"sprites/ui/map/node_star1", "sprites/ui/map/node_star2", "sprites/ui/map/node_star3"})
        map->SPRITE_OF_LEVEL.push_back(engine::LoadSprite(s));

    BuildBars(map, root);
    map->buMapBack = MakeIconButton(root, "buMapBack", "sprites/ui/icons/back", {-860, 0}, true, 120);
    map->buMapNext = MakeIconButton(root, "buMapNext", "sprites/ui/icons/next", {860, 0}, true, 120);
    BuildDifficultyPopup(map, root);
}

void RegisterLevelSelectionContent() {
    engine::World::RegisterScene("LevelSelection", BuildLevelSelectionScene);
    RegisterPopupBuilder(TheUiManager::POP_UP::check_in, BuildCheckInPopup);
}

}  // namespace content
