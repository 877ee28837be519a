/*
 * Wakes the armory scene and moves the player between its tabs and out of it. Awake registers the
 * controller first, because a tab's click finds it through Instance(), then opens the first tab,
 * sets up the three panels and fills the two equipped bars. Every tab change goes through Select,
 * which restyles the tab buttons, records the open tab and switches the pages.
 */
#include "game/screens/MainCode_Weapon.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/services/TheUiManager.hpp"

using namespace armory_look;

namespace {
// Tabs that are not open stand this far above their place (world units: 15 canvas units).
constexpr engine::Vector3 kClosedTabLift{0, 0.15f, 0};
constexpr engine::Color kClosedTab{160.0f / 255, 160.0f / 255, 160.0f / 255, 1};
}  // namespace

// ---- tabs ---------------------------------------------------------------------------------------------------

engine::Image* MainCode_Weapon::PanelManager::ButtonImage() const {
    return ImageOf(buPanel);
}

// Remembers where the scene placed the button, which Select later uses as the open position. It
// has to run before the first Select moves any tab.
void MainCode_Weapon::PanelManager::Init() {
    if (!buPanel) return;
    vOriginalPosOfButton = buPanel->transform().position();
    Rebind(buPanel, [this] { ButtonThis(); });
}

void MainCode_Weapon::PanelManager::ButtonThis() {
    if (MainCode_Weapon* armory = Instance()) armory->Select(*this);
}

// Tabs are compared by address, so chosen must be an element of LIST_PANEL_MANAGER itself; a copy
// would match nothing and close every page. The index is cast to PANEL, so the list order decides
// what CurrentPanel() reports.
void MainCode_Weapon::Select(const PanelManager& chosen) {
    Services().PlaySound("ui_click_next");
    for (size_t i = 0; i < LIST_PANEL_MANAGER.size(); ++i) {
        PanelManager& tab = LIST_PANEL_MANAGER[i];
        const bool open = &tab == &chosen;
        if (open) _current = static_cast<PANEL>(i);
        SetColor(tab.ButtonImage(), open ? kWhite : kClosedTab);
        SetSprite(tab.ButtonImage(), open ? tab.sprOpen : tab.sprClosed);
        // The position is worked out from the stored original, not from where the button stands
        // now, so repeated clicks don't lift a closed tab further and further.
        if (tab.buPanel)
            tab.buPanel->transform().SetPosition(tab.vOriginalPosOfButton +
                                                 (open ? engine::Vector3{} : kClosedTabLift));
    }
    // Pages switch after _current is set, so code that runs as a page becomes active already reads
    // the new tab from CurrentPanel().
    for (PanelManager& tab : LIST_PANEL_MANAGER)
        SetActive(tab.objPanel, &tab == &chosen);
}

void MainCode_Weapon::Init_PanelManager() {
    for (PanelManager& tab : LIST_PANEL_MANAGER)
        tab.Init();
    // Opened only after every tab has run Init: Select moves all the buttons, and a tab not yet
    // initialised would store the moved position as its original.
    if (!LIST_PANEL_MANAGER.empty()) LIST_PANEL_MANAGER.front().ButtonThis();
    // A new player meets the weapons first: the other tabs stay shut until the armory's tutorial has run.
    const bool shut = Services().IsTutorialUnfinished(GameServices::TUTORIAL::weapon);
    // Entries 1 and 2 get the lock; entry 0 stays usable, and a shorter list just ends the loop
    // early.
    for (size_t i = 1; i < LIST_PANEL_MANAGER.size() && i <= 2; ++i) {
        PanelManager& tab = LIST_PANEL_MANAGER[i];
        if (tab.buPanel) tab.buPanel->SetEnabled(!shut);
        SetActive(tab.objLock, shut);
    }
}

// ---- the scene ----------------------------------------------------------------------------------------------

// The scene puts the controller last, so every piece it sets up has woken; the rows it makes wake as they come.
void MainCode_Weapon::Awake() {
    if (!RegisterInstance(this)) return;
    if (TheUiManager* ui = TheUiManager::Instance()) ui->SetCameraForPopupCanvas(engine::Camera::main());
    Init_PanelManager();
    for (engine::Button* b : {buBack, buStart})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
    m_MainPanelWeapon.Init();
    m_MainPanelDefense.Init();
    m_MainPanelSupport.Init();
    SetupEquipList();
}

// Upgrade and Buy in the panels change the record without saving it themselves, so this save on
// leaving is what keeps their changes.
void MainCode_Weapon::OnDisable() {
    Services().SaveRecord();
}

void MainCode_Weapon::OnDestroy() {
    UnregisterInstance(this);
}

void MainCode_Weapon::SetButton(engine::Button* button) {
    if (!Services().IsCheckRightInput() || !button) return;
    if (button == buBack) {
        Services().PlaySound("ui_click_back");
        Services().LoadScene(GameServices::SCENE::LevelSelection);
    } else if (button == buStart) {
        Services().PlaySound("ui_click_next");
        Services().PlaySound("sfx_zombie_gruzz_boss");
        Services().LoadScene(GameServices::SCENE::Gameplay);
    }
}

void MainCode_Weapon::SetupEquipList() {
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    if (!weapons) return;
    // A copy: adding a gun to a slot posts the event whose listeners keep that list.
    const std::vector<GunData*> equipped = weapons->LIST_EQUIPED_WEAPON;
    for (GunData* gun : equipped)
        m_mainEquitpedWeapon.AddEquipedWeapon(gun);
    // Defenses are picked by their own bEquiped flag, and adding one to the bar posts no event, so
    // this list can be walked directly without a copy.
    for (const auto& def : weapons->LIST_DEFENSE)
        if (def->m_Data && def->DATA().bEquiped) m_mainEquitpedDefense.AddEquipedDefense(def.get());
}

// With seven pictures, level 0 gives the first and level 6 the last; -1 or 7 gives an empty string
// instead of reading outside the list.
std::string MainCode_Weapon::LevelStars(int level) const {
    if (level < 0 || level >= static_cast<int>(LIST_STAR_SPRITE_FOR_WEAPON_LEVEL.size())) return {};
    return LIST_STAR_SPRITE_FOR_WEAPON_LEVEL[static_cast<size_t>(level)];
}
