// The armory scene's controller: three tabs (weapons, defenses, explosives), the bars of equipped weapons and
// defenses, back to the level map and start into the level. It builds the tabs and fills the bars when the scene
// wakes, and writes the save file when the scene is left. One per armory scene, reachable through Instance().
//
// The tabs, the bars and their rows live in their own classes (MainPanelWeapon, MainPanelDefense,
// MainPanelSupport, MainEquipedWeapon, MainEquipedDefense, the Track* rows); this class holds them and names them
// as its own parts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"
#include "game/screens/MainEquipedDefense.hpp"
#include "game/screens/MainEquipedWeapon.hpp"
#include "game/screens/MainPanelDefense.hpp"
#include "game/screens/MainPanelSupport.hpp"
#include "game/screens/MainPanelWeapon.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class MainCode_Weapon : public engine::Component, public engine::Singleton<MainCode_Weapon> {
public:
    enum class PANEL { weapon, defense, exploisives };

    // One tab: its button and its page.
    class PanelManager {
    public:
        engine::Button* buPanel = nullptr;
        engine::GameObject* objPanel = nullptr;
        engine::Vector3 vOriginalPosOfButton;
        // The tab's look: the open tab wears the gold rim; a tab shut for this visit shows its lock.
        std::string sprOpen = "sprites/ui/tab_selected";
        std::string sprClosed = "sprites/ui/tab";
        engine::GameObject* objLock = nullptr;

        void Init();
        void ButtonThis();
        engine::Image* ButtonImage() const;
    };

    using MainPanelWeapon = ::MainPanelWeapon;
    using MainPanelDefense = ::MainPanelDefense;
    using MainPanelSupport = ::MainPanelSupport;
    using MainEquipedWeapon = ::MainEquipedWeapon;
    using MainEquipedDefense = ::MainEquipedDefense;

    // In PANEL order; filled by the scene and not changed afterwards (each tab's button is bound to its entry).
    std::vector<PanelManager> LIST_PANEL_MANAGER;
    MainPanelWeapon m_MainPanelWeapon;
    MainPanelDefense m_MainPanelDefense;
    MainPanelSupport m_MainPanelSupport;
    MainEquipedWeapon m_mainEquitpedWeapon;
    MainEquipedDefense m_mainEquitpedDefense;
    engine::Button* buBack = nullptr;
    engine::Button* buStart = nullptr;
    // The level-stars picture for each ITEM_LEVEL (seven resource paths, level_1 first).
    std::vector<std::string> LIST_STAR_SPRITE_FOR_WEAPON_LEVEL;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init_PanelManager();
    void SetButton(engine::Button* button);
    void SetupEquipList();

    // The tab open now.
    PANEL CurrentPanel() const { return _current; }
    // The level-stars picture of a level (none outside the list).
    std::string LevelStars(int level) const;

private:
    friend class PanelManager;
    void Select(const PanelManager& chosen);
    PANEL _current = PANEL::weapon;
};
