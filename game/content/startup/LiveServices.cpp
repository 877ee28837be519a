/*
 * Forwards the game-service calls to the managers that do the work. A manager is looked up through
 * its Instance() at each call and never cached, so one that comes or goes between calls is noticed
 * at the next one. When the lookup gives null, commands do nothing and queries fall back to a
 * default answer. The class has no state of its own. A few calls go straight to static functions
 * instead: the record, the note and the gun and zombie sounds.
 */
#include "game/content/startup/LiveServices.hpp"

#include <string>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/data/UpgradeData.hpp"
#include "game/online/ApiManager.hpp"
#include "game/screens/Loading.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheTutorialManager.hpp"
#include "game/services/TheUiManager.hpp"

namespace content {

// ---- the record -------------------------------------------------------------------------------------------

ThePlayerData* LiveServices::Record() {
    return TheDataManager::Record();
}

void LiveServices::SaveRecord() {
    if (TheDataManager* m = TheDataManager::Instance()) m->SaveDataPlayer();
}

bool LiveServices::IsDebugMode() {
    TheDataManager* m = TheDataManager::Instance();
    return m && m->eMode == TheDataManager::MODE::Debug;
}

// Needs both the manager and an entry for this kind; if either is missing the upgrade counts as
// not equipped.
bool LiveServices::IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind) {
    TheUpgradeManager* m = TheUpgradeManager::Instance();
    UpgradeData* u = m ? m->GetUpgrade(kind) : nullptr;
    return u && u->bEQUIPED();
}

GameServices::SupportNumbers LiveServices::Support(TheEnumManager::SUPPORT support) {
    TheWeaponManager* m = TheWeaponManager::Instance();
    SupportData* d = m ? m->GetSupport(support) : nullptr;
    // An unknown support and an absent manager give the same default numbers, so the caller cannot
    // tell the two apart.
    if (!d) return {};
    // The values are matched by position: range, damage, time must stay in the field order of
    // SupportNumbers.
    return {d->GetRange(), d->GetDamage(), d->GetTime()};
}

void LiveServices::DestroyTutorial() {
    // Destroys the whole object that carries the manager, not just the component, because the
    // tutorial canvas and its steps hang under that object.
    if (TheTutorialManager* m = TheTutorialManager::Instance()) engine::Destroy(&m->gameObject());
}

void LiveServices::DeleteToken() {
    if (ApiManager* api = ApiManager::Instance()) api->DeleteToken();
}

// ---- popups -----------------------------------------------------------------------------------------------

void LiveServices::ShowPopup(POP_UP popup) {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->ShowPopup(popup);
}

void LiveServices::ShowPopupAfter(POP_UP popup, float delay) {
    TheUiManager* ui = TheUiManager::Instance();
    if (!ui) return;
    // A delay of 0 or less takes the overload without a delay; 0.5, for example, is passed on as
    // it is.
    if (delay > 0)
        ui->ShowPopup(popup, delay);
    else
        ui->ShowPopup(popup);
}

void LiveServices::HidePopup(POP_UP popup) {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(popup);
}

bool LiveServices::IsPopupShowing(POP_UP popup) {
    TheUiManager* ui = TheUiManager::Instance();
    return ui && ui->isShowing(popup);
}

bool LiveServices::IsAnyPopupShowing() {
    TheUiManager* ui = TheUiManager::Instance();
    // Without an argument isShowing asks about popups in general, not about one kind.
    return ui && ui->isShowing();
}

bool LiveServices::IsBackKeyTaken() {
    TheUiManager* ui = TheUiManager::Instance();
    return ui && ui->BackKeyTakenThisFrame();
}

bool LiveServices::IsPopupOnTop(POP_UP popup) {
    TheUiManager* ui = TheUiManager::Instance();
    // Looks at the topmost popup only: one that is open beneath another counts for IsPopupShowing
    // but not here.
    const TheUiManager::PopUp* top = ui ? ui->TopmostPopup() : nullptr;
    return top && top->ePopup == popup;
}

void LiveServices::SetNote(std::string_view note) {
    Note::SetNote(std::string(note));
}

void LiveServices::ShowReward(RewardData& reward) {
    // The popup is opened first and then given its reward, the same order PopupOnStart uses. The
    // reward goes over by address, so it is the caller's own object and not a copy made here.
    ShowPopup(POP_UP::reward);
    VictoryReward::SetReward(&reward);
}

void LiveServices::FadeCover(CoverFade fade) {
    if (Loading* cover = Loading::Instance()) cover->Setup(fade);
}

// ---- scenes and links -------------------------------------------------------------------------------------

void LiveServices::LoadScene(SCENE scene) {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->LoadScene(scene);
}

void LiveServices::OpenLink(const std::string& url) {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->LoadLink(url);
}

// ---- sound and music --------------------------------------------------------------------------------------

void LiveServices::PlaySound(std::string_view sound) {
    // PlaySound is static, so the instance serves only as a test that a sound manager exists.
    if (TheSoundManager::Instance()) TheSoundManager::PlaySound(sound);
}

void LiveServices::PlayGunSound(TheEnumManager::WEAPON weapon) {
    TheSoundManager::PlayGunSound(weapon);
}

void LiveServices::PlayZombieSound(ZombieSound sound) {
    // There is no default case: a value outside these three plays nothing.
    switch (sound) {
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

void LiveServices::PlayMusic(std::string_view track) {
    if (MusicManager* m = MusicManager::Instance()) m->PlayHard2(std::string(track));
}

void LiveServices::StopMusic() {
    if (MusicManager* m = MusicManager::Instance()) m->Stop();
}

// ---- the tutorial and the account -------------------------------------------------------------------------

bool LiveServices::IsCheckRightInput() {
    TheTutorialManager* m = TheTutorialManager::Instance();
    // Absence answers true here, unlike in the other queries, since false would hold back input
    // with no tutorial there to release it.
    return !m || m->IsCheckRightInput();
}

bool LiveServices::IsConducting() {
    const TheTutorialManager* m = TheTutorialManager::Instance();
    return m && m->IsConducting();
}

bool LiveServices::IsTutorialUnfinished(TUTORIAL tutorial) {
    TheTutorialManager* m = TheTutorialManager::Instance();
    const TheTutorialManager::Tutorial* t = m ? m->GetTutorial(tutorial) : nullptr;
    // True only for a tutorial that is found and not completed; no manager, no such tutorial and a
    // completed one all give false.
    return t && !t->bCompleted;
}

bool LiveServices::isNetLive() {
    const ApiManager* api = ApiManager::Instance();
    return api && api->isNetLive;
}

bool LiveServices::isNFTLive() {
    const ApiManager* api = ApiManager::Instance();
    return api && api->isNFTLive;
}

// Exactly one path is taken: without a client onFail runs before this function returns, otherwise
// both callbacks are handed to the client. A caller must therefore have its own state ready before
// calling. Either callback may be empty.
void LiveServices::getAccountInfo(std::function<void(const account_kinds::NftAccount&)> onSuccess,
                                  std::function<void()> onFail) {
    ApiManager* api = ApiManager::Instance();
    if (!api) {
        if (onFail) onFail();
        return;
    }
    // The wrapper turns the client's AccountData into the NftAccount the game code expects. Both
    // callbacks are moved only here, after the early return above has had its chance to use
    // onFail.
    api->getAccountInfo(
        [onSuccess = std::move(onSuccess)](const AccountData& account) {
            if (onSuccess) onSuccess(ApiManager::NftAccountOf(account));
        },
        std::move(onFail));
}

void LiveServices::PostPurchasedInGameItemsAsync() {
    if (ApiManager* api = ApiManager::Instance()) api->PostPurchasedInGameItemsAsync();
}

void LiveServices::updateNoteIcon() {
    // Does nothing unless a level map exists at the moment of the call.
    if (MainCode_LevelSelection* map = MainCode_LevelSelection::Instance()) map->updateNoteIcon();
}

}  // namespace content
