// The armory, laid out in reference pixels of the 1920x1080 canvas (origin at the centre, y up):
//
//   back button, tabs (WEAPONS, DEFENSES, EXPLOSIVES) on the page's top edge, level, gems     y ~ 470
//   the open tab's page: the list on the left, the picked item's detail panel on the right   y -341 ... 385
//   the loadout bar: five weapon slots and three defense slots; START on the right           y -536 ... -356
//
// Sections: helpers · row templates · the three pages · tabs, loadout bar and header · the scene.
#include "game/content/weapon/WeaponScene.hpp"

#include <cctype>
#include <memory>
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
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/SharedPopups.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/screens/ArmoryKeys.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/ArmoryShowcase.hpp"
#include "game/screens/ListScrollBar.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/ScreenMotion.hpp"
#include "game/screens/TrackDefense.hpp"
#include "game/screens/TrackSupport.hpp"
#include "game/screens/TrackWeapon.hpp"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

namespace content {

namespace {

constexpr const char* kWeaponRow = "TrackWeapon";
constexpr const char* kDefenseRow = "TrackDefense";

const Color kGold = Color::FromHex("#f2c14e");
const Color kPale = Color::FromHex("#c8c0d8");
const Color kAlert = Color::FromHex("#ff6b6b");

// Page geometry: every page is one panel; its list and its detail panel sit at the same places on each.
constexpr Vector2 kPagePos{0, 22};
constexpr Vector2 kPageSize{1840, 726};
constexpr Vector2 kListPos{-600, 0};
constexpr Vector2 kListSize{620, 690};
constexpr Vector2 kDetailPos{320, 0};
constexpr Vector2 kDetailSize{1160, 690};
constexpr Vector2 kRowSize{590, 120};
constexpr float kRowPitch = 132;

// What the builders wire, gathered here and handed to the controller once everything else exists: the controller
// is made last, so it wakes after every piece it sets up.
struct ArmoryParts {
    std::vector<MainCode_Weapon::PanelManager> tabs;
    MainPanelWeapon weapon;
    MainPanelDefense defense;
    MainPanelSupport support;
    MainEquipedWeapon weaponSlots;
    MainEquipedDefense defenseSlots;
    std::vector<ArmoryShowcase::Piece> showcase;
};

// ---- helpers ------------------------------------------------------------------------------------------------

Image* Picture(GameObject* parent, std::string name, std::string_view sprite, Vector2 pos, Vector2 size,
               Color color = Color::white()) {
    Image* image = AddImage(MakeRect(parent, std::move(name), pos, size), sprite, color);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

Text* Caption(GameObject* parent, std::string name, std::string text, int size, Vector2 pos, Vector2 rect,
              Color color = kGold, TextAnchor align = TextAnchor::MiddleLeft) {
    return MakeLabel(parent, std::move(name), std::move(text), size, pos, rect, color, align);
}

// A label kept on one line: it shrinks to fit its width rather than break a word ("Flamethrower").
Text* OneLine(GameObject* parent, std::string name, std::string text, int size, Vector2 pos, Vector2 rect, Color color,
              TextAnchor align = TextAnchor::MiddleLeft) {
    Text* label = Caption(parent, std::move(name), std::move(text), size, pos, rect, color, align);
    label->wrap = false;
    return label;
}

// A button with its label above and its price (a gem and the number) below; the price text's parent is the
// price group the screen hides when the button reads MAX.
Button* PriceButton(GameObject* parent, std::string name, ButtonStyle style, std::string label, Vector2 pos,
                    Text** price) {
    Button* button = MakeButton(parent, std::move(name), style, std::move(label), pos, {270, 140});
    const Color ink = style == ButtonStyle::Primary ? Color::FromHex("#2a2633") : Color::white();
    if (Text* text = LabelOf(button)) {
        engine::RectOf(text->gameObject())
            .Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                 {0, price ? armory_look::kLabelOverPrice : armory_look::kLabelAlone}, {236, 52});
        text->fontSize = 36;
    }
    if (price) {
        GameObject* group = MakeRect(&button->gameObject(), "Price", {0, -24}, {220, 48});
        Picture(group, "Gem", "sprites/ui/icons/gem", {-62, 0}, {44, 44});
        *price = MakeLabel(group, "txtPrice", "0", 34, {26, 0}, {150, 48}, ink, TextAnchor::MiddleLeft,
                           style != ButtonStyle::Primary);
    }
    return button;
}

// A bar: the frame, the next-level fill drawn faintly under the current one (when asked), and the fill.
Image* Bar(GameObject* parent, std::string name, std::string_view fill, Vector2 pos, Image** next) {
    GameObject* frame = MakeRect(parent, std::move(name), pos, {500, 40});
    AddSliced(frame, "sprites/ui/stat_bar_frame", 20, 0, 20, 0)->raycastTarget = false;
    auto filled = [&](const char* n, std::string_view sprite, Color c) {
        Image* image = AddImage(MakeRect(frame, n, {0, 0}, {484, 24}), sprite, c);
        image->type = Image::Type::Filled;
        image->raycastTarget = false;
        return image;
    };
    if (next) *next = filled("NextLevel", "sprites/ui/stat_fill_next", Color{1, 1, 1, 0.45f});
    return filled("Fill", fill, Color::white());
}

// The picked item's picture over its turning light, registered with the showcase animation.
Image* Showcase(GameObject* parent, Vector2 pos, Vector2 size, std::vector<ArmoryShowcase::Piece>& showcase) {
    Image* ray =
        Picture(parent, "Ray", "sprites/ui/map/ray", pos, {size.y * 1.8f, size.y * 1.8f}, Color{1, 0.86f, 0.5f, 0.22f});
    auto* spin = ray->gameObject().AddComponent<Pulse>();
    spin->fAmplitude = 0;
    spin->fSpin = -12;
    Image* icon = Picture(parent, "imaWeaponIcon", "", pos, size);
    auto* pop = icon->gameObject().AddComponent<PopIn>();
    pop->fFrom = 1;  // no pop as the screen opens: the scene change's fade is the entrance
    showcase.push_back({icon, pop});
    return icon;
}

// The page's detail panel: an inset box on the right of the page.
GameObject* DetailPanel(GameObject* page) {
    GameObject* detail = MakeRect(page, "Detail", kDetailPos, kDetailSize);
    AddSliced(detail, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    return detail;
}

// The picked item's name and its state line at the top of a detail panel.
Text* ItemName(GameObject* detail, std::string name) {
    return Caption(detail, std::move(name), "", 56, {-290, 290}, {540, 76}, kGold, TextAnchor::MiddleCenter);
}
Text* ItemState(GameObject* detail, std::string name) {
    return Caption(detail, std::move(name), "", 28, {-290, 238}, {540, 40}, kPale, TextAnchor::MiddleCenter);
}

// A stat of the right column at height `y`: its caption, its number on the right, and its bar below.
Image* Stat(GameObject* detail, const char* caption, std::string name, std::string_view fill, float y, Text** value,
            Image** next) {
    Caption(detail, std::string(caption) + "Caption", caption, 30, {290, y}, {500, 40});
    *value = Caption(detail, name + "Value", "", 30, {290, y}, {500, 40}, Color::white(), TextAnchor::MiddleRight);
    return Bar(detail, std::move(name), fill, {290, y - 45}, next);
}

// A row's picture: the row sprite (its own image, tinted to show the pick) with the row's button on it.
Button* RowBase(GameObject* root) {
    engine::RectOf(*root).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, kRowSize);
    AddSliced(root, "sprites/ui/armory/row", 28, 28, 28, 28);
    return root->AddComponent<Button>();
}

// A row's equip button: steel while the item is not equipped, green once it is.
Button* EquipButton(GameObject* row) {
    Button* button = MakeButton(row, "buEquip", ButtonStyle::Secondary, "EQUIP", {195, 0}, {180, 84});
    if (Text* label = LabelOf(button)) {
        label->fontSize = 28;
        label->wrap = false;  // "EQUIPPED" shrinks rather than break
    }
    return button;
}

// ---- row templates ------------------------------------------------------------------------------------------

GameObject* BuildWeaponRow(engine::World& world) {
    GameObject* root = world.CreateObject(kWeaponRow);
    auto* row = root->AddComponent<TrackWeapon>();
    row->buThis = RowBase(root);
    row->imaIcon = Picture(root, "imaIcon", "", {-200, 0}, {170, 85});
    row->imaLock = Picture(root, "imaLock", "sprites/ui/armory/lock_overlay", {-200, 0}, {170, 85}, Color::clear());
    // Two lines fit the row: a name of two words wraps once it is set (label_text::SetName).
    row->txtName = OneLine(root, "txtName", "", 30, {-4, 0}, {196, 96}, Color::white());
    row->buEquip = EquipButton(root);
    row->txtDisconnected =
        OneLine(root, "txtDisconnected", "Disconnected", 28, {195, 0}, {180, 60}, kAlert, TextAnchor::MiddleCenter);
    row->txtSoon = OneLine(root, "txtSoon", "Coming Soon", 28, {195, 0}, {180, 60}, kGold, TextAnchor::MiddleCenter);
    return root;
}

GameObject* BuildDefenseRow(engine::World& world) {
    GameObject* root = world.CreateObject(kDefenseRow);
    auto* row = root->AddComponent<TrackDefense>();
    row->buThis = RowBase(root);
    row->imaIcon = Picture(root, "imaIcon", "", {-200, 0}, {100, 100});
    GameObject* lock = MakeRect(root, "imaLock", {-200, 0}, {110, 106});
    AddImage(lock, "", Color{0.106f, 0.106f, 0.133f, 0.55f})->raycastTarget = false;
    Picture(lock, "Lock", "sprites/ui/icons/lock", {0, 0}, {60, 60});
    row->imaLock = lock;
    // Two lines fit the row: a name of two words wraps once it is set (label_text::SetName).
    row->txtName = OneLine(root, "txtName", "", 30, {-4, 0}, {196, 96}, Color::white());
    row->buEquip = EquipButton(root);
    return root;
}

// ---- the three pages ----------------------------------------------------------------------------------------

GameObject* Page(GameObject* canvas, const char* name) {
    GameObject* page = MakeRect(canvas, name, kPagePos, kPageSize);
    AddSliced(page, "sprites/ui/panel", 56, 56, 56, 56);
    return page;
}

GameObject* BuildWeaponPage(GameObject* canvas, ArmoryParts& parts) {
    GameObject* page = Page(canvas, "PanelWeapon");
    MainPanelWeapon& panel = parts.weapon;
    panel.objPrefab = engine::World::FindPrefab(kWeaponRow);
    panel.fRowPitch = kRowPitch;

    // The list: a scroll view whose content holds the rows; a drag anywhere on it scrolls.
    GameObject* view = MakeRect(page, "m_ScrollRect", kListPos, kListSize);
    AddImage(view, "", Color::clear());
    GameObject* content = view->world().CreateObject("GROUP_CONTAIN", view);
    engine::RectOf(*content).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = &engine::RectOf(*content);
    scroll->horizontal = false;
    scroll->wheelStep = kRowPitch / 2;
    panel.m_ScrollRect = scroll;
    panel.GROUP_CONTAIN = content;

    GameObject* track = MakeRect(page, "ScrollBar", {kListPos.x + kListSize.x / 2 + 16, 0}, {22, kListSize.y});
    AddSliced(track, "sprites/ui/scroll_track", 0, 14, 0, 14)->raycastTarget = false;
    GameObject* handle = MakeRect(track, "Handle", {0, 0}, {22, 120});
    AddSliced(handle, "sprites/ui/scroll_handle", 0, 14, 0, 14)->raycastTarget = false;
    auto* bar = track->AddComponent<ListScrollBar>();
    bar->scroll = scroll;
    bar->handle = &engine::RectOf(*handle);

    GameObject* detail = DetailPanel(page);
    panel.txtWeaponName = ItemName(detail, "txtWeaponName");
    panel.txtUnlocked = ItemState(detail, "txtUnlocked");
    panel.imaWeaponIcon = Showcase(detail, {-290, 50}, {500, 250}, parts.showcase);
    panel.imaLevelOfWeapon = Picture(detail, "imaLevelOfWeapon", "", {-290, -130}, {340, 53});
    panel.objAmmo = MakeRect(detail, "Ammo", {-290, -224}, {420, 100});
    Picture(panel.objAmmo, "Icon", "sprites/ui/icons/ammo", {-130, 0}, {76, 76});
    panel.txtAmmo =
        MakeLabel(panel.objAmmo, "txtAmmo", "", 62, {50, 0}, {260, 130}, Color::white(), TextAnchor::MiddleLeft);
    panel.txtAmmo->bestFit = false;
    panel.txtAmmo->fontStyle = engine::FontFace::Regular;

    panel.imaBarOfDamage = Stat(detail, "DAMAGE", "imaBarOfDamage", "sprites/ui/stat_fill_damage", 255,
                                &panel.txtDamageValue, &panel.imaBarOfDamage_NextLevel);
    panel.imaBarOfFireRate = Stat(detail, "FIRE RATE", "imaBarOfFireRate", "sprites/ui/stat_fill_rate", 140,
                                  &panel.txtFireRateValue, nullptr);

    panel.buUnlockNow =
        PriceButton(detail, "buUnlockNow", ButtonStyle::Primary, "UNLOCK", {290, -215}, &panel.txtPriceToUnlock);
    panel.buBuyNFT = PriceButton(detail, "buBuyNFT", ButtonStyle::Primary, "BUY NFT", {290, -215}, nullptr);
    panel.buUpgrade =
        PriceButton(detail, "buUpgrade", ButtonStyle::Primary, "UPGRADE", {140, -215}, &panel.txtPriceToUpgrade);
    panel.buUpgradeNFT = PriceButton(detail, "buUpgradeNFT", ButtonStyle::Primary, "UPGRADE NFT", {140, -215}, nullptr);
    panel.buBuyAmmo =
        PriceButton(detail, "buBuyAmmo", ButtonStyle::Green, "BUY AMMO", {440, -215}, &panel.txtPriceToBuyAmmo);
    return page;
}

GameObject* BuildDefensePage(GameObject* canvas, ArmoryParts& parts) {
    GameObject* page = Page(canvas, "PanelDefense");
    MainPanelDefense& panel = parts.defense;
    panel.objPrefab = engine::World::FindPrefab(kDefenseRow);
    panel.fRowPitch = kRowPitch;
    GameObject* list = MakeRect(page, "List", kListPos, kListSize);
    panel.GROUP_CONTAIN = list->world().CreateObject("GROUP_CONTAIN", list);
    engine::RectOf(*panel.GROUP_CONTAIN).Stretch();

    GameObject* detail = DetailPanel(page);
    panel.txtWeaponName = ItemName(detail, "txtDefenseName");
    panel.txtUnlockState = ItemState(detail, "txtUnlockState");
    panel.imaWeaponIcon = Showcase(detail, {-290, 40}, {260, 260}, parts.showcase);
    panel.imaLevelOfDefense = Picture(detail, "imaLevelOfDefense", "", {-290, -170}, {340, 53});

    panel.imaBarOfDefense = Stat(detail, "DEFENSE", "imaBarOfDefense", "sprites/ui/stat_fill_defense", 255,
                                 &panel.txtDefenseValue, &panel.imaBarOfDefenseNextLevel);
    Caption(detail, "Hint", "Every equipped defense adds its strength to the line the zombies must break.", 28,
            {290, 120}, {500, 100}, kPale, TextAnchor::UpperLeft)
        ->wrap = true;

    panel.buUnlockNow =
        PriceButton(detail, "buUnlockDefense", ButtonStyle::Primary, "UNLOCK", {290, -215}, &panel.txtPriteToUnlock);
    panel.buUpgrade =
        PriceButton(detail, "buUpgradeDefense", ButtonStyle::Primary, "UPGRADE", {290, -215}, &panel.txtPriceToUpgrade);
    return page;
}

GameObject* BuildSupportPage(GameObject* canvas, ArmoryParts& parts) {
    GameObject* page = Page(canvas, "PanelSupport");
    MainPanelSupport& panel = parts.support;
    GameObject* list = MakeRect(page, "List", kListPos, kListSize);
    using S = TheEnumManager::SUPPORT;
    int i = 0;
    for (S kind : {S::grenade, S::freeze, S::poison, S::big_bomb}) {
        GameObject* obj = list->world().CreateObject("TrackSupport_" + std::string(TheEnumManager::ToName(kind)), list);
        auto* row = obj->AddComponent<TrackSupport>();
        row->buThis = RowBase(obj);
        engine::RectOf(*obj).SetAnchoredPosition({0, -kRowPitch * static_cast<float>(i++)});
        row->eSupport = kind;
        row->imaIcon = Picture(obj, "imaIcon", "", {-200, 0}, {96, 96});
        row->txtName = OneLine(obj, "txtName", "", 32, {10, 0}, {230, 96}, Color::white());
        row->txtCurrentValue =
            Caption(obj, "txtCurrentValue", "", 36, {205, 0}, {150, 80}, kGold, TextAnchor::MiddleRight);
        panel.LIST_TRACK.push_back(row);
    }

    GameObject* detail = DetailPanel(page);
    panel.txtName = ItemName(detail, "txtSupportName");
    panel.imaMainIcon = Showcase(detail, {-290, 40}, {240, 240}, parts.showcase);
    Caption(detail, "OwnedCaption", "IN STOCK", 30, {-290, -160}, {300, 40}, kPale, TextAnchor::MiddleCenter);
    panel.txtValue =
        Caption(detail, "txtValue", "", 64, {-380, -228}, {160, 80}, Color::white(), TextAnchor::MiddleRight);
    panel.txtMaxValue = Caption(detail, "txtMaxValue", "", 40, {-213, -232}, {150, 60}, kPale);
    panel.txtContent =
        Caption(detail, "txtContent", "", 34, {290, 170}, {500, 200}, Color::white(), TextAnchor::UpperLeft);
    panel.txtContent->wrap = true;
    panel.txtStats = Caption(detail, "txtStats", "", 30, {290, 10}, {500, 150}, kPale, TextAnchor::UpperLeft);
    panel.txtStats->wrap = false;
    panel.buBuy = PriceButton(detail, "buBuy", ButtonStyle::Green, "BUY", {290, -215}, &panel.txtPriceToBuy);
    return page;
}

// ---- tabs, loadout bar and header ---------------------------------------------------------------------------

void BuildTab(GameObject* canvas, ArmoryParts& parts, const char* name, const char* label, std::string_view icon,
              float x, GameObject* page) {
    // Bottom-centre pivot on the page's top edge, a few pixels into its rim so the open tab joins the page.
    GameObject* obj = canvas->world().CreateObject(name, canvas);
    engine::RectOf(*obj).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {x, kPagePos.y + kPageSize.y / 2 - 6}, {300, 110});
    AddSliced(obj, "sprites/ui/tab", 40, 40, 40, 0);
    MainCode_Weapon::PanelManager tab;
    tab.buPanel = obj->AddComponent<Button>();
    tab.objPanel = page;
    Picture(obj, "Icon", icon, {-96, 2}, {84, 60});
    Caption(obj, "Label", label, 30, {36, 2}, {180, 56}, Color::white(), TextAnchor::MiddleCenter);
    tab.objLock = &Picture(obj, "Lock", "sprites/ui/icons/lock", {118, 34}, {52, 52})->gameObject();
    tab.objLock->SetActive(false);
    parts.tabs.push_back(tab);
}

void BuildLoadout(GameObject* canvas, ArmoryParts& parts) {
    GameObject* strip = MakeRect(canvas, "Loadout", {-180, -446}, {1480, 180});
    AddSliced(strip, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    // Each caption starts over its first slot, clear of the strip's rounded corner and of the divider.
    Caption(strip, "WeaponsCaption", "WEAPONS", 26, {-562, 68}, {300, 30});
    Caption(strip, "DefensesCaption", "DEFENSES", 26, {464, 68}, {300, 30});

    for (int i = 0; i < 5; ++i) {
        const float x = -640 + 188 * static_cast<float>(i);
        GameObject* obj = MakeRect(strip, "SubWeapon_" + std::to_string(i + 1), {x, -12}, {176, 124});
        AddImage(obj, "sprites/ui/hud/weapon_slot");
        auto slot = std::make_unique<MainEquipedWeapon::SubWeapon>();
        slot->_button = obj->AddComponent<Button>();
        Caption(obj, "Number", std::to_string(i + 1), 24, {-66, 40}, {30, 30}, kPale, TextAnchor::MiddleCenter);
        Picture(obj, "Icon", "", {6, 22}, {130, 65}, Color::clear());
        // The count starts under the slot number, inside the slot's rim.
        slot->txtAmmo = MakeLabel(obj, "txtAmmo", "", 44, {4, -28}, {150, 44}, Color::white(), TextAnchor::UpperLeft);
        slot->txtAmmo->bestFit = false;
        Picture(obj, "Close", "sprites/ui/button_close", {70, 44}, {44, 44}, Color::clear());
        parts.weaponSlots.LIST_BUTTON_WEAPON_EQUITPED.push_back(std::move(slot));
    }
    AddImage(MakeRect(strip, "Divider", {256, -12}, {6, 130}), "", Color{0.106f, 0.106f, 0.133f, 0.8f})->raycastTarget =
        false;

    MainEquipedDefense& defenses = parts.defenseSlots;
    for (int i = 0; i < 3; ++i) {
        const float x = 360 + 138 * static_cast<float>(i);
        GameObject* frame = MakeRect(strip, "DefenseSlot_" + std::to_string(i + 1), {x, -12}, {124, 124});
        AddSliced(frame, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
        GameObject* obj = MakeRect(frame, "SubDefense_" + std::to_string(i + 1), {0, 0}, {104, 104});
        AddImage(obj, defenses.sprEmpty)->preserveAspect = true;
        auto slot = std::make_unique<MainEquipedDefense::SubDefense>();
        slot->_button = obj->AddComponent<Button>();
        Picture(obj, "Close", "sprites/ui/button_close", {46, 46}, {40, 40}, Color::clear());
        defenses.LIST_BUTTON_DEFENSE_EQUITPED.push_back(std::move(slot));
    }
}

// "LEVEL 3 - EASY": where the start button leads.
std::string LevelCaption() {
    const ThePlayerData* record = Services().Record();
    std::string difficulty(TheEnumManager::ToName(ThePlayerData::DifficultyOf(record)));
    for (char& c : difficulty)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "LEVEL " + std::to_string(ThePlayerData::LevelNumberOf(record)) + " - " + difficulty;
}

}  // namespace

// ---- the scene ----------------------------------------------------------------------------------------------

void BuildWeaponScene(engine::World& world) {
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 0, -10});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::FromHex("#1b1b22");

    GameObject* backdrop = world.CreateObject("Backdrop");
    auto* sr = backdrop->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("sprites/ui/armory/backdrop");
    sr->sortingOrder = -100;

    engine::Canvas* canvas =
        engine::CreateCanvas(world, "ArmoryCanvas", 10, engine::Canvas::RenderMode::CameraSpace, camera);
    GameObject* root = &canvas->gameObject();

    ArmoryParts parts;
    Button* back = MakeIconButton(root, "buBack", "sprites/ui/icons/back", {-860, 468}, false, 120);
    Caption(root, "txtLevel", LevelCaption(), 40, {470, 468}, {440, 70}, Color::white(), TextAnchor::MiddleCenter);
    BuildGemBoard(root, {790, 468});

    GameObject* weapons = BuildWeaponPage(root, parts);
    GameObject* defenses = BuildDefensePage(root, parts);
    GameObject* supports = BuildSupportPage(root, parts);
    BuildTab(root, parts, "Tab_weapon", "WEAPONS", "sprites/ui/guns/ak47", -640, weapons);
    BuildTab(root, parts, "Tab_defense", "DEFENSES", "sprites/ui/defenses/metal", -330, defenses);
    BuildTab(root, parts, "Tab_exploisives", "EXPLOSIVES", "sprites/supports/icon_grenade", -20, supports);

    BuildLoadout(root, parts);
    Button* start = MakeButton(root, "buStart", ButtonStyle::Green, "START", {745, -446}, {340, 150});
    if (Text* label = LabelOf(start)) label->fontSize = 52;
    // The start button breathes, so a new player sees where the level begins.
    auto* breath = start->gameObject().AddComponent<Pulse>();
    breath->fAmplitude = 0.03f;
    breath->fPeriod = 1.4f;

    // The controller comes last, so that when it wakes (and sets the screen up) every piece it wires has woken.
    GameObject* controller = world.CreateObject("MainCode_Weapon");
    auto* armory = controller->AddComponent<MainCode_Weapon>();
    armory->buBack = back;
    armory->buStart = start;
    armory->LIST_PANEL_MANAGER = std::move(parts.tabs);
    armory->m_MainPanelWeapon = std::move(parts.weapon);
    armory->m_MainPanelDefense = std::move(parts.defense);
    armory->m_MainPanelSupport = std::move(parts.support);
    armory->m_mainEquitpedWeapon = std::move(parts.weaponSlots);
    armory->m_mainEquitpedDefense = std::move(parts.defenseSlots);
    for (auto& slot : armory->m_mainEquitpedDefense.LIST_BUTTON_DEFENSE_EQUITPED)
        slot->_bar = &armory->m_mainEquitpedDefense;
    for (int level = 1; level <= 7; ++level)
        armory->LIST_STAR_SPRITE_FOR_WEAPON_LEVEL.push_back("sprites/ui/item_level_" + std::to_string(level));
    controller->AddComponent<ArmoryShowcase>()->LIST_SHOWCASE = std::move(parts.showcase);
    controller->AddComponent<ArmoryKeys>();
}

void RegisterWeaponContent() {
    engine::World::RegisterPrefab({kWeaponRow, BuildWeaponRow});
    engine::World::RegisterPrefab({kDefenseRow, BuildDefenseRow});
    engine::World::RegisterScene("Weapon", BuildWeaponScene);
}

}  // namespace content
