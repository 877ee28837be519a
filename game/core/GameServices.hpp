// The one way a subsystem reaches the game services that live beside or above it: the player's record and its
// save, popups and notes, the reward popup, scene changes and links, sounds and music, debug mode, the tutorial's
// input gate, and the online account. Level play, the arsenal, the game data and the screens ask through
// Services(); none of them calls into another subsystem's managers for these.
//
// Who answers:
//   - the live implementation (content::LiveServices), wired once by the start-up list, forwards each call to
//     the live manager (TheDataManager, TheUiManager, TheSoundManager, MusicManager, the tutorial, ApiManager)
//     and gives the quiet answer while that manager is absent;
//   - a test's spy (tests/support/SpyServices.hpp), installed by its fixture for the fixture's lifetime, records
//     every call and answers what the test set;
//   - with nothing installed (benchmarks, tools), the quiet implementation: no record, no popup, no sound, the
//     tutorial lets every touch through, offline.
//
// It sits on the lowest floor of game/ (with the enumerations and the event bus) and so names the types of the
// floors above only by declaration.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/AccountKinds.hpp"
#include "game/core/SceneKinds.hpp"
#include "game/core/TheEnumManager.hpp"
#include "game/core/TutorialKinds.hpp"

class ThePlayerData;
class RewardData;

class GameServices {
public:
    using SCENE = scene_kinds::SCENE;
    using POP_UP = scene_kinds::POP_UP;
    using TUTORIAL = tutorial_kinds::TUTORIAL;

    // The numbers of one support with its upgrades in force.
    struct SupportNumbers {
        float fRange = 0;
        int iDamage = 0;
        float fTime = 0;
    };
    // The zombie voices the sound manager picks among several clips: a growl, an attack, a death burst.
    enum class ZombieSound { Gruzz, Attack, Explosion };
    // The scene change's black cover: to black before the old scene goes, from black once the new one is in.
    enum class CoverFade { fade_in, face_out };

    GameServices() = default;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;
    virtual ~GameServices() = default;

    // ---- the record ---------------------------------------------------------------------------------------
    // The live player record; none while no data manager is alive.
    virtual ThePlayerData* Record() = 0;
    virtual void SaveRecord() = 0;
    // The data manager runs in debug mode (every level open, a win records no stars).
    virtual bool IsDebugMode() = 0;
    // What the catalogue says of the record: whether an upgrade is equipped, a support's numbers.
    virtual bool IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind) = 0;
    virtual SupportNumbers Support(TheEnumManager::SUPPORT support) = 0;
    // Reset's clean-up of what lives outside the record: a running tutorial, the stored account token.
    virtual void DestroyTutorial() = 0;
    virtual void DeleteToken() = 0;

    // ---- popups, notes, the reward popup --------------------------------------------------------------------
    virtual void ShowPopup(POP_UP popup) = 0;
    // After `delay` seconds of game time (it stands still while the game is paused).
    virtual void ShowPopupAfter(POP_UP popup, float delay) = 0;
    virtual void HidePopup(POP_UP popup) = 0;
    virtual bool IsPopupShowing(POP_UP popup) = 0;
    // Any popup but the loading cover.
    virtual bool IsAnyPopupShowing() = 0;
    // The popups took this frame's Escape (the back key): they closed the topmost one, or held the key while
    // a tutorial step waits or over a popup that must not close. A screen then leaves the key alone.
    virtual bool IsBackKeyTaken() { return false; }
    // Shown, and no other popup but the loading cover over it: the popup the keys belong to. Services that
    // keep no order of their popups answer whether it is shown.
    virtual bool IsPopupOnTop(POP_UP popup) { return IsPopupShowing(popup); }
    // Fills the note popup with one of its notes ("no_gem", "reset_game", "buy_nft"...); show it first.
    virtual void SetNote(std::string_view note) = 0;
    // Opens the reward popup on this reward: ShowPopup(reward), then the popup's SetReward.
    virtual void ShowReward(RewardData& reward) = 0;
    // Starts a fade of the scene change's black cover.
    virtual void FadeCover(CoverFade fade) = 0;

    // ---- scenes and links -----------------------------------------------------------------------------------
    // Behind the black fade; ignored while a change is under way.
    virtual void LoadScene(SCENE scene) = 0;
    // A web or mail link for the platform to open (only http, https and mailto are handed on).
    virtual void OpenLink(const std::string& url) = 0;

    // ---- sound and music ------------------------------------------------------------------------------------
    // A sound effect by its clip name ("sfx_reload", "ui_cannot").
    virtual void PlaySound(std::string_view sound) = 0;
    // The shot sound of a gun kind.
    virtual void PlayGunSound(TheEnumManager::WEAPON weapon) = 0;
    virtual void PlayZombieSound(ZombieSound sound) = 0;
    // Stops what plays, then starts a track list ("gameplay", "lastWave", "victory", "gameOver", "shop").
    virtual void PlayMusic(std::string_view track) = 0;
    virtual void StopMusic() = 0;

    // ---- the tutorial ---------------------------------------------------------------------------------------
    // Pointer handlers ask first: false while a tutorial step waits for a touch somewhere else.
    virtual bool IsCheckRightInput() = 0;
    // Keyboard shortcuts ask first: true while a tutorial step waits for its touch.
    virtual bool IsConducting() = 0;
    // A tutorial manager runs and this tutorial of it is not completed yet (started or still to come); false
    // with no tutorial manager. The armory keeps its other tabs shut and its list still while `weapon` is.
    virtual bool IsTutorialUnfinished(TUTORIAL tutorial) = 0;

    // ---- the online account ---------------------------------------------------------------------------------
    // The account service was reached by the last marketplace-link request; its NFT market is live.
    virtual bool isNetLive() = 0;
    virtual bool isNFTLive() = 0;
    // The armory's account sync: asks the service for the linked account and answers with exactly one of the
    // two, later (on the main thread) or at once: onSuccess with the account's NFT weapons, onFail with no
    // linked account or token, a failed request or a refusal.
    virtual void getAccountInfo(std::function<void(const account_kinds::NftAccount&)> onSuccess,
                                std::function<void()> onFail) = 0;
    // Posts the account's purchased in-game items (the armory, on an account's first sync); only logged.
    virtual void PostPurchasedInGameItemsAsync() = 0;
    // The level map's reminder on its wallet button follows "Wallet" again (the wallet popup asks after a link,
    // an unlink and when it closes); nothing while no map is open.
    virtual void updateNoteIcon() = 0;
};

// The installed services, or the quiet ones when nothing is installed.
GameServices& Services();

// Installs `services` (none: back to the quiet ones) and returns what was installed before. The caller keeps
// ownership and installs the previous one again before `services` goes.
GameServices* InstallServices(GameServices* services);

// The neutral answers: no record, no popups, silence, an open tutorial gate, offline.
class QuietServices : public GameServices {
public:
    ThePlayerData* Record() override { return nullptr; }
    void SaveRecord() override {}
    bool IsDebugMode() override { return false; }
    bool IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE) override { return false; }
    SupportNumbers Support(TheEnumManager::SUPPORT) override { return {}; }
    void DestroyTutorial() override {}
    void DeleteToken() override {}
    void ShowPopup(POP_UP) override {}
    void ShowPopupAfter(POP_UP, float) override {}
    void HidePopup(POP_UP) override {}
    bool IsPopupShowing(POP_UP) override { return false; }
    bool IsAnyPopupShowing() override { return false; }
    void SetNote(std::string_view) override {}
    void ShowReward(RewardData&) override {}
    void FadeCover(CoverFade) override {}
    void LoadScene(SCENE) override {}
    void OpenLink(const std::string&) override {}
    void PlaySound(std::string_view) override {}
    void PlayGunSound(TheEnumManager::WEAPON) override {}
    void PlayZombieSound(ZombieSound) override {}
    void PlayMusic(std::string_view) override {}
    void StopMusic() override {}
    bool IsCheckRightInput() override { return true; }
    bool IsConducting() override { return false; }
    bool IsTutorialUnfinished(TUTORIAL) override { return false; }
    bool isNetLive() override { return false; }
    bool isNFTLive() override { return false; }
    void getAccountInfo(std::function<void(const account_kinds::NftAccount&)>, std::function<void()> onFail) override {
        if (onFail) onFail();
    }
    void PostPurchasedInGameItemsAsync() override {}
    void updateNoteIcon() override {}
};
