// Layout in reference pixels of the 1920x1080 canvas (origin at the centre, y up):
//   header (y ≈ 460): back button top left, the "UPGRADES" ribbon over the panels, the star counter over the
//   board;
//   left half: SUPPORTS (freeze and grenade over poison) over WEAPONS (3), DEFENSES (3 x 2: home, metal, thorn,
//   the cheaper one on top) over ZOMBIES (4), each panel a dark inset with its title and icon;
//   right: the info board (name, big icon, state line, cost, text, RESET and UPGRADE).
#include "game/content/upgrade/UpgradeScene.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/screens/ButtonUpgrade.hpp"
#include "game/screens/MainCode_Upgrade.hpp"
#include "game/screens/ScreenMotion.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

using K = TheEnumManager::KIND_OF_UPGRADE;

namespace content {

namespace {
// The slot is smaller than its row because the cost badge hangs below it: the badge reaches 84
// under the slot's centre and the slot 65 above, so 149 of the 190 are filled and 41 stay free
// between rows.
constexpr float kSlotSize = 130;
constexpr float kRowHeight = 190;
// The column centres lie 610 apart, so two panels of this width leave a gap of 20. A wider panel
// needs the centres moved too.
constexpr float kPanelWidth = 590;
constexpr float kPanelTitle = 64;  // the title band on top of a panel

// Centre x of the two columns of panels and of the board; the top of the panels.
constexpr float kColumnA = -625, kColumnB = -15, kBoardX = 625, kTop = 375;

// Builds one slot and wires its parts into a ButtonUpgrade, which it also adds to the screen's
// list. `index` is the slot's place in the whole screen, not in its panel, and only sets the
// entrance delay.
engine::Button* UpgradeSlot(GameObject* parent, MainCode_Upgrade* screen, K kind, Vector2 pos, int index) {
    GameObject* obj =
        MakeRect(parent, "ButtonUpgrade_" + std::string(TheEnumManager::ToName(kind)), pos, {kSlotSize, kSlotSize});
    AddImage(obj, "sprites/ui/upgrade_slot");
    auto* button = obj->AddComponent<engine::Button>();
    auto* b = obj->AddComponent<ButtonUpgrade>();
    b->eUpgrade = kind;
    b->buThis = button;

    GameObject* icon = MakeRect(obj, "Icon", {0, 2}, {96, 96});
    b->imaIcon = AddImage(icon, "");
    // The slot's own image is what a tap should hit, so the pictures laid over it are taken out of
    // the raycast, here and on the badge, star and tick below.
    b->imaIcon->raycastTarget = false;
    b->imaIcon->preserveAspect = true;

    // The cost badge across the slot's lower rim: a star and the number.
    GameObject* badge = MakeRect(obj, "Cost", {0, -62}, {96, 44});
    AddSliced(badge, "sprites/ui/panel_inset", 20, 20, 20, 20)->raycastTarget = false;
    GameObject* star = MakeRect(badge, "imaStar", {-22, 1}, {36, 36});
    b->imaStar = AddImage(star, "");
    b->imaStar->raycastTarget = false;
    b->txtValue = MakeLabel(badge, "txtValue", "0", 30, {18, 1}, {48, 40}, Color::white());

    GameObject* tick = MakeRect(obj, "objActive", {44, 44}, {48, 48});
    AddImage(tick, "sprites/ui/upgrade/active_badge")->raycastTarget = false;
    // The tick starts hidden; the ButtonUpgrade gets the object itself, so it can be switched on
    // as a whole.
    tick->SetActive(false);
    b->objActive = tick;

    auto* pop = obj->AddComponent<PopIn>();
    // Each slot starts 0.025 s after the one before: index 0 waits 0.05 s, and index 19, the last
    // of twenty, waits 0.525 s.
    pop->fDelay = 0.05f + 0.025f * static_cast<float>(index);
    pop->fDuration = 0.32f;
    // The list follows build order, which is supports, defenses, weapons, zombies, and so differs
    // from the order of UpgradeGroups.
    screen->LIST_BUTTON_UPGRADE.push_back(b);
    return button;
}

// One panel: the inset with its title band, and its upgrades in rows from the top.
void BuildGroup(GameObject* root, MainCode_Upgrade* screen, const UpgradeGroup& g, float x, float top, int& index) {
    // Rounds up, so a part-filled row still gets its full height: 7 upgrades in 4 columns give 10
    // / 4 = 2 rows, and 3 in 4 give 6 / 4 = 1.
    const int rows = (g.count + g.columns - 1) / g.columns;
    const float height = kPanelTitle + kRowHeight * static_cast<float>(rows) + 16;
    // `top` is the panel's upper edge while a rect is placed by its centre, hence the half height.
    // Everything inside is then measured from that centre.
    GameObject* panel = MakeRect(root, std::string("Group_") + g.title, {x, top - height / 2}, {kPanelWidth, height});
    AddSliced(panel, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    const float titleY = height / 2 - kPanelTitle / 2 - 4;
    GameObject* icon = MakeRect(panel, "Icon", {-kPanelWidth / 2 + 52, titleY}, {56, 56});
    auto* iconImage = AddImage(icon, g.icon);
    iconImage->raycastTarget = false;
    iconImage->preserveAspect = true;
    MakeLabel(panel, "Title", g.title, 34, {-kPanelWidth / 2 + 92 + 170, titleY}, {340, 50}, kGold,
              engine::TextAnchor::MiddleLeft);

    // A margin of 20 on each side is kept out of the columns: 4 columns are 137.5 apart, which
    // leaves 7.5 between slots of 130, and 3 are about 183 apart. A fifth column would make the
    // slots overlap.
    const float spacing = (kPanelWidth - 40) / static_cast<float>(g.columns);
    for (int i = 0; i < g.count; ++i) {
        const int col = i % g.columns, row = i / g.columns;
        const float sx = -kPanelWidth / 2 + 20 + spacing * (static_cast<float>(col) + 0.5f);
        // The slot sits 18 above the middle of its row to make room for the badge below it. In a
        // two-row panel of height 460 the rows land at y 89 and -101.
        const float sy = height / 2 - kPanelTitle - kRowHeight * (static_cast<float>(row) + 0.5f) + 18;
        // `index` is a reference shared by all four panels, so the count runs on from one panel to
        // the next.
        UpgradeSlot(panel, screen, g.kinds[static_cast<size_t>(i)], {sx, sy}, index++);
    }
}

// Fills the screen's BoardInfo with the board's widgets. The positions are relative to the panel's
// centre, which lies at y -50 on the canvas (from 375 down to -475).
void BuildBoard(GameObject* root, MainCode_Upgrade* screen) {
    constexpr float kHeight = 850;
    GameObject* panel = MakeRect(root, "BoardInfo", {kBoardX, kTop - kHeight / 2}, {610, kHeight});
    AddSliced(panel, "sprites/ui/panel", 56, 56, 56, 56);
    // This must stay a reference: with a copy, the pointers set below would never reach the
    // screen.
    MainCode_Upgrade::BoardInfo& board = screen->m_BoardInfo;

    board.txtName = MakeLabel(panel, "txtName", "", 46, {0, 340}, {520, 70}, kGold);

    GameObject* base = MakeRect(panel, "IconBase", {0, 160}, {250, 250});
    AddImage(base, "sprites/ui/upgrade_slot")->raycastTarget = false;
    base->AddComponent<PopIn>()->fFrom = 0.9f;
    // The icon is a child of the base, so it scales along with the base's pop.
    GameObject* icon = MakeRect(base, "imaIcon", {0, 3}, {190, 190});
    board.imaIcon = AddImage(icon, "");
    board.imaIcon->raycastTarget = false;
    board.imaIcon->preserveAspect = true;

    board.txtState = MakeLabel(panel, "txtState", "", 30, {0, 8}, {520, 44}, kGold);

    GameObject* cost = MakeRect(panel, "Cost", {0, -62}, {300, 78});
    AddSliced(cost, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    GameObject* star = MakeRect(cost, "imaStar", {-90, 0}, {60, 60});
    board.imaStar = AddImage(star, "");
    board.imaStar->raycastTarget = false;
    board.txtValueStar =
        MakeLabel(cost, "txtValueStar", "", 44, {-28, 0}, {70, 64}, Color::white(), engine::TextAnchor::MiddleCenter);
    MakeLabel(cost, "Unit", "STARS", 30, {66, 0}, {130, 50}, kBodyText, engine::TextAnchor::MiddleLeft);

    board.txtContent = MakeLabel(panel, "txtContent", "", 34, {0, -175}, {520, 130}, kBodyText);

    board.buReset = MakeButton(panel, "buReset", ButtonStyle::Red, "RESET", {-135, -335}, {250, 110});
    board.buUpgrade = MakeButton(panel, "buUpgrade", ButtonStyle::Green, "UPGRADE", {135, -335}, {250, 110});
}

void BuildHeader(GameObject* root, MainCode_Upgrade* screen) {
    screen->buBack = MakeIconButton(root, "buBack", "sprites/ui/icons/back", {-860, 462}, false, 120);

    // Centred between the two columns, at x -320, so it follows if either column is moved.
    GameObject* ribbon = MakeRect(root, "Ribbon", {(kColumnA + kColumnB) / 2, 458}, {620, 110});
    AddSliced(ribbon, "sprites/ui/title_ribbon", 96, 0, 96, 0)->raycastTarget = false;
    MakeLabel(ribbon, "Title", "UPGRADES", 48, {0, 8}, {480, 78});

    GameObject* counter = MakeRect(root, "StarCounter", {kBoardX, 470}, {330, 92});
    AddSliced(counter, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    GameObject* star = MakeRect(counter, "Star", {-118, 0}, {76, 76});
    // The sprite name is read from the screen component, which therefore has to exist before the
    // header is built.
    AddImage(star, screen->sprStar)->raycastTarget = false;
    screen->txtStar_Yellow =
        MakeLabel(counter, "txtStar_Yellow", "0/0", 46, {34, 0}, {220, 72}, Color::FromHex("#ffdd55"));
    // Fits the strip between the counter's lower edge (424) and the top of the board (375).
    MakeLabel(root, "StarCaption", "STARS IN USE / EARNED", 22, {kBoardX, 405}, {330, 30}, kBodyText);
}
}  // namespace

// `count` says how many of the eight places in `kinds` are real. The remaining places hold the
// enum's zero value, so a loop must stop at `count`, and adding an upgrade means raising it.
// BuildUpgradeScene picks the panels by position, so their order here matters as well.
const std::array<UpgradeGroup, 4>& UpgradeGroups() {
    static const std::array<UpgradeGroup, 4> groups{{
        {"SUPPORTS",
         "sprites/supports/icon_grenade",
         4,
         {K::freeze_time50, K::freeze_range25, K::grenade_damage25, K::grenade_range25, K::posion_damage50,
          K::posion_range25, K::poision_time25},
         7},
        // "Lucky Rounds" (bigbom_damage25) keeps a shot's ammunition: it belongs with the guns.
        {"WEAPONS", "sprites/ui/icons/ammo", 4, {K::weapon_damage5, K::weapon_damage_10, K::bigbom_damage25}, 3},
        {"DEFENSES",
         "sprites/ui/defenses/home",
         3,
         {K::home_defense15, K::metal_defense15, K::thorn_defense15, K::home_defense25, K::metal_defense25,
          K::thorn_defense25},
         6},
        {"ZOMBIES",
         "sprites/ui/icons/skull",
         4,
         {K::zombie_all_speed10, K::zombie_infantry_speed20, K::zombie_airforce_speed20, K::zombie_damage20},
         4},
    }};
    return groups;
}

void BuildUpgradeScene(engine::World& world) {
    // The camera comes first because the canvas is created against it.
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 0, -10});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::FromHex("#1b1b22");

    GameObject* wall = world.CreateObject("Background");
    auto* sr = wall->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("sprites/ui/upgrade/background");
    sr->sortingOrder = -100;

    engine::Canvas* canvas =
        engine::CreateCanvas(world, "UpgradeCanvas", 10, engine::Canvas::RenderMode::CameraSpace, camera);
    GameObject* root = &canvas->gameObject();
    // Added before the builders run, since they write their widgets into its fields.
    auto* screen = root->AddComponent<MainCode_Upgrade>();

    BuildHeader(root, screen);
    const auto& groups = UpgradeGroups();
    int index = 0;
    float topA = kTop, topB = kTop;
    BuildGroup(root, screen, groups[0], kColumnA, topA, index);
    // Repeats BuildGroup's height for two rows plus a gap of 22: 375 - (64 + 380 + 16 + 22) =
    // -107. The row count is fixed here, so a top panel with another number of rows needs this
    // line, or its twin for column B, changed too.
    topA -= kPanelTitle + 2 * kRowHeight + 16 + 22;
    BuildGroup(root, screen, groups[2], kColumnB, topB, index);
    topB -= kPanelTitle + 2 * kRowHeight + 16 + 22;
    BuildGroup(root, screen, groups[1], kColumnA, topA, index);
    BuildGroup(root, screen, groups[3], kColumnB, topB, index);
    BuildBoard(root, screen);

    // It moves into the panel of the button it rings (ButtonUpgrade::ClickMe); it never takes a tap.
    GameObject* ring = MakeRect(root, "tranOfYellowCirle", {0, -2000}, {172, 172});
    AddImage(ring, "sprites/ui/selection_ring")->raycastTarget = false;
    auto* pulse = ring->AddComponent<Pulse>();
    pulse->fAmplitude = 0.05f;
    pulse->fPeriod = 1.1f;
    screen->tranOfYellowCirle = ring;
}

// Hands over the builder without calling it, so it has to run before the scene is loaded by this
// name.
void RegisterUpgradeContent() {
    engine::World::RegisterScene("Upgrade", BuildUpgradeScene);
}

}  // namespace content
