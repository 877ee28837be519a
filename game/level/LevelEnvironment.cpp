#include "game/level/LevelEnvironment.hpp"

#include "game/data/SupportData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/data/UpgradeData.hpp"

ThePlayerData* LevelEnvironment::Record() {
    return record ? record() : TheDataManager::Record();
}

int LevelEnvironment::CurrentLevelNumber() {
    ThePlayerData* r = Record();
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
    if (!d) return {};
    return {d->GetRange(), d->GetDamage(), d->GetTime()};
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
