/*
 * Runs a level from loading to its end and keeps the HUD values in step. Awake registers the
 * controller and starts the music, then Start loads the level prefab and sets the status to
 * playing. From there events drive it: popups stop and restart time, waves change the label and
 * music, and a boss shows or hides its bar. Status changes go through SetGameStartus, which posts
 * the win and game over events, except that PressPause writes the pause status directly. The time
 * scale is global, shared by the popup handlers and the Space key.
 */
#include "game/level/MainCode_Gameplay.hpp"

#include <algorithm>

#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// The bar starts full but hidden; HandleZombieBorn shows it when a boss arrives.
void BossHpBar::Init() {
    fill = 1.0f;
    SetActive(false);
}
void BossHpBar::ShowBar(float _factor) {
    fill = Clamp01(_factor);
}
void BossHpBar::SetActive(bool _active) {
    active = _active;
    if (objBarObject) objBarObject->SetActive(_active);
}
void ZombieWaveBar::UpdateBar(float _factor) {
    value = Clamp01(_factor);
}
void WeaponShell::ShowBar(float _factor) {
    fill = Clamp01(_factor);
}

void MainCode_Gameplay::Awake() {
    engine::Time::SetTargetFrameRate(60);
    RegisterInstanceIfNone(this);
    if (TheUiManager* ui = TheUiManager::Instance())
        if (engine::GameObject* cam = engine::FindObject("Main Camera"))
            ui->SetCameraForPopupCanvas(cam->GetComponent<engine::Camera>());
    Services().StopMusic();
    Services().PlayMusic("gameplay");
    m_BossHpBar.Init();
    m_ZombieWaveBar.Init();
    txtTestModeVisible = Services().IsDebugMode();
}

// The level is loaded first because HandleShowTextWave reads TheLevel for the wave numbers. The
// status turns to playing last, and until then PressPause ignores requests.
void MainCode_Gameplay::Start() {
    LoadLevel(ThePlayerData::LevelNumberOf(Services().Record()));
    ShowLastWave(false);
    HandleShowTextWave();
    SetGameStartus(GAME_STATUS::playing);
}

void MainCode_Gameplay::OnEnable() {
    TheEventManager::OnStartNewWave.Subscribe(this, &MainCode_Gameplay::HandleShowTextWave);
    TheEventManager::OnShowPopup.Subscribe(this, &MainCode_Gameplay::HandlePauseGame);
    TheEventManager::OnHidePopup.Subscribe(this, &MainCode_Gameplay::HandleResumeGame);
    TheEventManager::OnChangedWeapon.Subscribe(this, &MainCode_Gameplay::HandleChangedWeapon);
    TheEventManager::OnZombieBorn.Subscribe(this, &MainCode_Gameplay::HandleZombieBorn);
    TheEventManager::OnZombieDie.Subscribe(this, &MainCode_Gameplay::HandleZombieDie);
}

// Disabling also saves the player record, whatever the status is. Each subscription made in
// OnEnable needs its match here, or an event could reach a controller that is no longer active.
void MainCode_Gameplay::OnDisable() {
    Services().SaveRecord();
    TheEventManager::OnStartNewWave.Unsubscribe(this, &MainCode_Gameplay::HandleShowTextWave);
    TheEventManager::OnShowPopup.Unsubscribe(this, &MainCode_Gameplay::HandlePauseGame);
    TheEventManager::OnHidePopup.Unsubscribe(this, &MainCode_Gameplay::HandleResumeGame);
    TheEventManager::OnChangedWeapon.Unsubscribe(this, &MainCode_Gameplay::HandleChangedWeapon);
    TheEventManager::OnZombieBorn.Unsubscribe(this, &MainCode_Gameplay::HandleZombieBorn);
    TheEventManager::OnZombieDie.Unsubscribe(this, &MainCode_Gameplay::HandleZombieDie);
}

void MainCode_Gameplay::LoadLevel(int _level) {
    const engine::Prefab* prefab = engine::Resources::Load<engine::Prefab>("Levels/Level_" + std::to_string(_level));
    // A level number without a prefab falls back to the first level; if that is absent too,
    // nothing is created.
    if (!prefab) prefab = engine::Resources::Load<engine::Prefab>("Levels/Level_1");
    if (!prefab) return;
    engine::Instantiate(*prefab, {0, 0, 0});
}

void MainCode_Gameplay::SetGameStartus(GAME_STATUS _gameStatus) {
    // Asking for the current status again does nothing, so a repeated victory call posts no second
    // event and opens no second popup.
    if (eGameStatus == _gameStatus) return;
    // Stored before the events below are posted, so their listeners already see the new status.
    eGameStatus = _gameStatus;
    switch (_gameStatus) {
        case GAME_STATUS::victory:
            engine::Log("Gameplay").info("VICTORY");
            TheEventManager::PostEvent_OnGameWin();
            Services().ShowPopupAfter(TheUiManager::POP_UP::victory, 1.5f);
            break;
        case GAME_STATUS::gameover:
            engine::Log("Gameplay").info("GAME OVER");
            TheEventManager::PostEvent_OnGameover();
            Services().ShowPopupAfter(TheUiManager::POP_UP::gameover, 1.0f);
            break;
        case GAME_STATUS::resume:
            // Resume is a request, not a lasting status: it is turned into playing at once, so
            // code that tests for playing works again.
            eGameStatus = GAME_STATUS::playing;
            break;
        default:
            break;
    }
    engine::Log("Gameplay").info("TIME SCALE: {}", engine::Time::timeScale());
}

void MainCode_Gameplay::ShowHpBar(float _factor, const std::string& _string) {
    imaHpBar = Clamp01(_factor);
    txtHp = _string;
}

void MainCode_Gameplay::HandleShowTextWave() {
    TheLevel* level = TheLevel::Instance();
    const int w = level ? level->iCurrentWave : -1;
    const int total = level && level->LEVEL_DATA ? level->LEVEL_DATA->iTotalWave : 0;
    // Without a level, or before its first wave, the index is -1 and the label shows wave 0.
    if (w == -1) {
        txtWave = "WAVE: 0/" + std::to_string(total);
        return;
    }
    // Waves are counted from 0. With 10 waves, index 3 shows "WAVE: 4/10", while index 9 is the
    // last: it plays the drum, shows the banner and changes the music before the label is set.
    if (w == total - 1) {
        engine::Log("Gameplay").info("Last wave");
        Services().PlaySound("sfx_drum");
        ShowLastWave(true);
        Services().StopMusic();
        Services().PlayMusic("lastWave");
    }
    txtWave = "WAVE: " + std::to_string(w + 1) + "/" + std::to_string(total);
}

void MainCode_Gameplay::HandlePauseGame(TheUiManager::POP_UP /*_popup*/) {
    engine::Time::SetTimeScale(0);
    SetGameStartus(GAME_STATUS::pause);
}

void MainCode_Gameplay::HandleResumeGame(TheUiManager::POP_UP /*_popup*/) {
    // Closing one popup while another is still open must not restart time, so only the last one to
    // close gets past this line.
    if (Services().IsAnyPopupShowing()) return;
    // Time returns to exactly 1, which IsPlayingAtFullSpeed relies on, and not to the scale that
    // was in force before the pause.
    engine::Time::SetTimeScale(1.0f);
    SetGameStartus(GAME_STATUS::resume);
}

void MainCode_Gameplay::HandleChangedWeapon(GunData* /*_gundata*/) {
    // The shell picture and fill come from the hand weapon, which the arsenal adds with its guns.
}

void MainCode_Gameplay::HandleZombieBorn(Zombie* _zombie) {
    if (_zombie && _zombie->IsBoss()) m_BossHpBar.SetActive(true);
}

void MainCode_Gameplay::HandleZombieDie(Zombie* _zombie) {
    if (_zombie && _zombie->IsBoss()) m_BossHpBar.SetActive(false);
}

void MainCode_Gameplay::SetButtonUI(engine::GameObject* _bu) {
    // One gate for all three buttons: while a tutorial step waits for a touch elsewhere, none of
    // them reacts.
    if (!_bu || !Services().IsCheckRightInput()) return;
    if (_bu == buPause) {
        PressPause();
    } else if (_bu == buResetGun) {
        TheEventManager::PostEvent_OnResetMagazinBullet();
    } else if (_bu == buCallSupport) {
        Services().PlaySound("ui_click_next");
        // Read before the panels change, because the weapon panel takes the support panel's old
        // state and the label depends on it too. If support was hidden, it opens, weapons close
        // and the label becomes "2/2".
        const bool supportShown = PANEL_SUPPORT && PANEL_SUPPORT->activeSelf();
        if (PANEL_SUPPORT) PANEL_SUPPORT->SetActive(!supportShown);
        if (PANEL_WEAPON) PANEL_WEAPON->SetActive(supportShown);
        txtCallSupport = supportShown ? "1/2" : "2/2";
    }
}

// Only while playing: the status is set at once, and time stops when the popup manager reports the popup.
void MainCode_Gameplay::PressPause() {
    if (eGameStatus != GAME_STATUS::playing) return;
    Services().PlaySound("ui_click_next");
    // A second press before the popup appears now fails the check above, and the later
    // SetGameStartus call from HandlePauseGame finds the status already set and returns.
    eGameStatus = GAME_STATUS::pause;
    Services().ShowPopup(TheUiManager::POP_UP::pause);
}

void MainCode_Gameplay::HandleFocusLost() {
    PressPause();
}

// Space freezes and releases time without touching the game status. The current scale must be
// saved before it is set to 0, since the next press restores it from fTimeScale.
void MainCode_Gameplay::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Space)) return;
    if (engine::Time::timeScale() == 0) {
        engine::Time::SetTimeScale(fTimeScale);
    } else {
        fTimeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
}

void MainCode_Gameplay::ShowLastWave(bool show) {
    objLastWaveVisible = show;
    if (objLastWave) objLastWave->SetActive(show);
}

bool MainCode_Gameplay::IsPlayingAtFullSpeed() {
    const MainCode_Gameplay* g = Instance();
    // The comparison is exact, so a scale of 0.5 counts as not full speed. With no controller in
    // the scene the answer is false.
    return engine::Time::timeScale() == 1.0f && g && g->eGameStatus == GAME_STATUS::playing;
}
