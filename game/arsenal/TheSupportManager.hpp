// The supports of a level (grenade, freeze, poison, big bomb): a button press spends one and switches the
// pointer to aiming; the next release marks the target; the soldier throws (the big bomb falls from above) and
// the landing item tells every zombie where it struck. One per gameplay scene, reached through Instance().
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class Camera;
}
class Soldier;
class SupportData;

class TheSupportManager : public engine::Component, public engine::Singleton<TheSupportManager> {
public:
    class SupportUI {
    public:
        class Unit {
        public:
            TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::grenade;
            SupportData* DATA = nullptr;
            std::string txtValue;                     // what the count label shows
            engine::Color colorOfButton{1, 1, 1, 1};  // the button image's colour
            engine::GameObject* buUse = nullptr;
            // Called whenever the count label or the tint changes, so the scene's widgets can follow.
            std::function<void(const Unit&)> onChanged;

            void Use();
            void Init();
            void SetStatusUI();
        };
        std::vector<Unit> LIST_UI_SUPPORT;
        Unit* GetSupportUI(TheEnumManager::SUPPORT _kind);
    };

    engine::Camera* m_MainCamera = nullptr;
    Soldier* MAIN_SOLDIER = nullptr;
    SupportUI SUPPORT_UI;
    TheEnumManager::SUPPORT eCurrentSupport = TheEnumManager::SUPPORT::grenade;
    bool bSupporting = false;
    engine::Transform* m_tranOfPointOfSupport = nullptr;
    engine::Vector2 vInputOfPlayer;
    engine::Vector2 vStartPosOfItem{-5.717f, 1.464f};
    float _wait = 0.05f;

    static constexpr engine::Vector2 kThrowStart{-4.91f, 2.54f};  // the raised hand
    static constexpr float kBigBombHeight = 8.0f;

    void UseSupport_Grenade();
    void UseSupport_Freeze();
    void UseSupport_Poison();
    void UseSupport_Bigbomb();
    void StartSupport(TheEnumManager::SUPPORT _kind);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UseSupport(TheEnumManager::SUPPORT _kind);
    void ParkMarker();
    engine::Routine IeSupport(TheEnumManager::SUPPORT _kind);
};
