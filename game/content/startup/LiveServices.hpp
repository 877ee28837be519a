// The live game services: each call goes to the live manager that provides it (the data managers, the scene and
// popup manager, the sound and music managers, the popups on the popup canvas, the account client), and gets the
// quiet answer while that manager is absent: without an account client the account reads offline, reset has no
// token to delete and the armory's account sync answers "no account" at once; without a tutorial manager (a
// player who had stars when the game started, or every tutorial done) the tutorial gate lets every touch
// through and no tutorial is unfinished. The start-up list installs one for the whole run; tests that build the
// real managers install one of their own for the test.
#pragma once

#include "game/core/GameServices.hpp"

namespace content {

class LiveServices : public GameServices {
public:
    ThePlayerData* Record() override;
    void SaveRecord() override;
    bool IsDebugMode() override;
    bool IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind) override;
    SupportNumbers Support(TheEnumManager::SUPPORT support) override;
    void DestroyTutorial() override;
    void DeleteToken() override;

    void ShowPopup(POP_UP popup) override;
    void ShowPopupAfter(POP_UP popup, float delay) override;
    void HidePopup(POP_UP popup) override;
    bool IsPopupShowing(POP_UP popup) override;
    bool IsAnyPopupShowing() override;
    bool IsBackKeyTaken() override;
    bool IsPopupOnTop(POP_UP popup) override;
    void SetNote(std::string_view note) override;
    void ShowReward(RewardData& reward) override;
    void FadeCover(CoverFade fade) override;

    void LoadScene(SCENE scene) override;
    void OpenLink(const std::string& url) override;

    void PlaySound(std::string_view sound) override;
    void PlayGunSound(TheEnumManager::WEAPON weapon) override;
    void PlayZombieSound(ZombieSound sound) override;
    void PlayMusic(std::string_view track) override;
    void StopMusic() override;

    bool IsCheckRightInput() override;
    bool IsConducting() override;
    bool IsTutorialUnfinished(TUTORIAL tutorial) override;

    bool isNetLive() override;
    bool isNFTLive() override;
    void getAccountInfo(std::function<void(const account_kinds::NftAccount&)> onSuccess,
                        std::function<void()> onFail) override;
    void PostPurchasedInGameItemsAsync() override;
    void updateNoteIcon() override;
};

// Installs a LiveServices for as long as it lives, and puts back what was installed before.
class ScopedLiveServices {
public:
    ScopedLiveServices() : _previous(InstallServices(&_live)) {}
    ~ScopedLiveServices() { InstallServices(_previous); }
    ScopedLiveServices(const ScopedLiveServices&) = delete;
    ScopedLiveServices& operator=(const ScopedLiveServices&) = delete;

private:
    LiveServices _live;
    GameServices* _previous;
};

}  // namespace content
