// The controller of the Gameplay scene and the spine of a level: it creates the level's objects, owns the game
// status every gameplay component consults and the input mode the hand weapon reads, reacts to popups (any
// popup shown freezes time; hiding the last one resumes), and is the one place where a level enters victory
// or game over. The HUD records below hold what the HUD shows; the scene's widgets draw them.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Singleton.hpp"
#include "game/services/TheUiManager.hpp"

class Zombie;
class GunData;

// The boss HP display: the whole bar and its fill.
class BossHpBar {
public:
    engine::GameObject* objBarObject = nullptr;  // set in the scene
    float fill = 1.0f;                           // the bar image's fill amount
    bool active = false;

    void Init();
    void ShowBar(float _factor);
    void SetActive(bool _active);
};

// The level progress slider.
class ZombieWaveBar {
public:
    float value = 0;  // the slider's value
    void Init() { value = 0; }
    void UpdateBar(float _factor);
};

// The magazine display of the hand weapon: a dark silhouette with a fill over it.
class WeaponShell {
public:
    std::string sprShell;  // the sprite both images show
    float fill = 0;
    void ChangeShell(const std::string& _spr) { sprShell = _spr; }
    void ShowBar(float _factor);
};

class MainCode_Gameplay : public engine::Component, public engine::Singleton<MainCode_Gameplay> {
public:
    enum class GAME_STATUS { loading, playing, pause, victory, gameover, resume };
    enum class INPUT_TYPE { shooting, using_support };

    // True while a level is being played at normal speed: no popup has slowed or stopped time. Projectiles that
    // move by fixed steps per tick stand still otherwise.
    static bool IsPlayingAtFullSpeed();

    WeaponShell m_WeaponShell;
    GAME_STATUS eGameStatus = GAME_STATUS::loading;
    INPUT_TYPE eInputType = INPUT_TYPE::shooting;
    engine::GameObject* buPause = nullptr;
    engine::GameObject* buResetGun = nullptr;
    engine::GameObject* buCallSupport = nullptr;
    engine::GameObject* PANEL_SUPPORT = nullptr;
    engine::GameObject* PANEL_WEAPON = nullptr;
    std::string txtWave;
    std::string txtCallSupport = "1/2";  // the support button's child label
    bool txtTestModeVisible = true;
    std::string txtHp;
    float imaHpBar = 1.0f;  // fill of the defense HP bar
    engine::GameObject* objLastWave = nullptr;
    bool objLastWaveVisible = false;  // mirrors objLastWave for scenes without the banner
    BossHpBar m_BossHpBar;
    ZombieWaveBar m_ZombieWaveBar;
    float fTimeScale = 0;

    void SetGameStartus(GAME_STATUS _gameStatus);
    void ShowHpBar(float _factor, const std::string& _string);
    void LoadLevel(int _level);
    void SetButtonUI(engine::GameObject* _bu);

    void HandleShowTextWave();
    void HandlePauseGame(TheUiManager::POP_UP _popup);
    void HandleResumeGame(TheUiManager::POP_UP _popup);
    void HandleChangedWeapon(GunData* _gundata);
    void HandleZombieBorn(Zombie* _zombie);
    void HandleZombieDie(Zombie* _zombie);

    // The app lost focus or went to the background: while playing, act as the pause button does.
    void HandleFocusLost();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowLastWave(bool show);
    void PressPause();
};
