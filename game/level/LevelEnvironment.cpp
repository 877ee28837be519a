/*
 * Routes the level's outward calls. Each method tries its slot first, then the live manager, and
 * with neither it returns a neutral value or does nothing. A filled slot replaces the manager
 * entirely: the two are never both called. The slots are static and shared by the whole program,
 * so whatever is put in one stays in force until it is overwritten or Reset runs.
 */
#include "game/level/LevelEnvironment.hpp"

#include "game/data/SupportData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/data/UpgradeData.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/TheSoundManager.hpp"

ThePlayerData* LevelEnvironment::Record() {
    // A filled slot has the last word: if it returns null, the data manager is not asked, and the
    // level number and difficulty fall back to 1 and easy.
    return record ? record() : TheDataManager::Record();
}

int LevelEnvironment::CurrentLevelNumber() {
    ThePlayerData* r = Record();
    // The record counts levels from 0, so a stored 6 is level 7.
    return r ? r->iCurrentLevel + 1 : 1;
}

TheEnumManager::DIFFICUFT LevelEnvironment::Difficulty() {
    ThePlayerData* r = Record();
    return r ? r->CURRENT_DIFFICUFT : TheEnumManager::DIFFICUFT::easy;
}

bool LevelEnvironment::IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind) {
    if (upgradeEquipped) return upgradeEquipped(kind);
    TheUpgradeManager* m = TheUpgradeManager::Instance();
    UpgradeData* u = m ? m->GetUpgrade(kind) : nullptr;
    return u && u->bEQUIPED();
}

LevelEnvironment::SupportNumbers LevelEnvironment::Support(TheEnumManager::SUPPORT s) {
    if (support) return support(s);
    TheWeaponManager* m = TheWeaponManager::Instance();
    SupportData* d = m ? m->GetSupport(s) : nullptr;
    // An unknown support gets range, damage and time of 0, from the defaults of SupportNumbers.
    if (!d) return {};
    return {d->GetRange(), d->GetDamage(), d->GetTime()};
}

bool LevelEnvironment::IsShowingPopup() {
    if (isShowingPopup) return isShowingPopup();
    TheUiManager* ui = TheUiManager::Instance();
    return ui && ui->isShowing();
}

void LevelEnvironment::ShowPopup(TheUiManager::POP_UP p, float delay) {
    if (showPopup) {
        showPopup(p, delay);
        return;
    }
    if (TheUiManager* ui = TheUiManager::Instance()) {
        // Only a positive delay takes the delayed overload; zero or less shows the popup through
        // the plain one.
        if (delay > 0)
            ui->ShowPopup(p, delay);
        else
            ui->ShowPopup(p);
    }
}

void LevelEnvironment::PlaySound(std::string_view s) {
    if (playSound) {
        playSound(s);
        return;
    }
    if (TheSoundManager::Instance()) TheSoundManager::PlaySound(s);
}

void LevelEnvironment::PlayZombieSound(ZombieSound s) {
    if (zombieSound) {
        zombieSound(s);
        return;
    }
    if (!TheSoundManager::Instance()) return;
    // There is no default case, so a new ZombieSound value stays silent here until it gets its own
    // case.
    switch (s) {
        case ZombieSound::Gruzz:
            TheSoundManager::ZombieGruzz();
            break;
        case ZombieSound::Attack:
            TheSoundManager::ZombieAttack();
            break;
        case ZombieSound::Explosion:
            TheSoundManager::ZombieExplosion();
            break;
    }
}

void LevelEnvironment::PlayMusic(std::string_view track) {
    if (playMusic) {
        playMusic(track);
        return;
    }
    if (MusicManager* m = MusicManager::Instance()) m->PlayHard2(std::string(track));
}

void LevelEnvironment::StopMusic() {
    if (stopMusic) {
        stopMusic();
        return;
    }
    if (MusicManager* m = MusicManager::Instance()) m->Stop();
}

void LevelEnvironment::SaveRecord() {
    if (saveRecord) {
        saveRecord();
        return;
    }
    if (TheDataManager* m = TheDataManager::Instance()) m->SaveDataPlayer();
}

bool LevelEnvironment::IsDebugMode() {
    if (debugMode) return debugMode();
    TheDataManager* m = TheDataManager::Instance();
    return m && m->eMode == TheDataManager::MODE::Debug;
}

// Clearing matters because a function left in a slot may hold references to objects of a finished
// test. A new slot must be added to this list too, or it will survive from one case to the next.
void LevelEnvironment::Reset() {
    record = nullptr;
    upgradeEquipped = nullptr;
    support = nullptr;
    showPopup = nullptr;
    isShowingPopup = nullptr;
    playSound = nullptr;
    zombieSound = nullptr;
    playMusic = nullptr;
    stopMusic = nullptr;
    tutorialAllowsInput = nullptr;
    saveRecord = nullptr;
    debugMode = nullptr;
}
