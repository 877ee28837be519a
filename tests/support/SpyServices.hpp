// The game services of a test: installed when made, the previous ones back when it goes, so a fixture that
// holds one as a member has it for exactly the test. It answers what the test sets and logs what the code asked
// for, in order in `calls` and by kind in the lists below. Popups here are only a list of what is showing; a
// fixture that needs popups with objects, delays or events derives from it and overrides the popup calls.
//
//   class MyTest : public testing_support::WorldTest {
//   protected:
//       testing_support::SpyServices services;  // installed for the test
//   };
//   ...
//   services.record = &record;
//   EXPECT_EQ(services.sounds, (std::vector<std::string>{"sfx_reload"}));
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameServices.hpp"
#include "game/data/RewardData.hpp"

namespace testing_support {

class SpyServices : public GameServices {
public:
    SpyServices() : _previous(InstallServices(this)) {}
    ~SpyServices() override { InstallServices(_previous); }

    // ---- the answers ------------------------------------------------------------------------------------------
    ThePlayerData* record = nullptr;
    bool debugMode = false;
    std::vector<TheEnumManager::KIND_OF_UPGRADE> equippedUpgrades;
    std::array<SupportNumbers, 4> supports{};   // by SUPPORT value
    bool checkRightInput = true;                // the tutorial gate
    bool conducting = false;                    // a tutorial step waits
    std::vector<TUTORIAL> unfinishedTutorials;  // a tutorial manager runs and these are not completed
    bool netLive = false;
    bool nftLive = false;
    std::optional<account_kinds::NftAccount> account;  // the linked account's answer; none: no account
    bool holdAccountAnswer = false;                    // keep the account request's callbacks unanswered
    struct PendingAccount {
        std::function<void(const account_kinds::NftAccount&)> onSuccess;
        std::function<void()> onFail;
    } pendingAccount;

    // ---- what the code asked for -------------------------------------------------------------------------------
    // Every call in order: "sound:ui_cannot", "gun:ak47", "zombie:explosion", "music:gameplay", "stopMusic",
    // "show:pause", "showAfter:victory:1.5", "hide:pause", "note:buy_nft", "reward:unlock_gun_ak47",
    // "fade:fade_in", "scene:Menu", "link:<url>", "save", "destroyTutorial", "deleteToken", "accountInfo",
    // "itemsPost", "noteIcon".
    std::vector<std::string> calls;
    std::vector<std::string> sounds;  // clip names; a gun's shot as "gun:<kind>"
    std::vector<ZombieSound> zombieSounds;
    std::vector<std::string> music;  // the tracks started
    std::vector<POP_UP> showing;     // the popups showing now, in the order shown
    std::vector<POP_UP> requested;   // every popup asked for, at once or later
    std::vector<SCENE> scenes;
    std::vector<std::string> links;
    std::vector<std::string> notes;
    std::vector<TheEnumManager::REWARD> rewards;
    int saves = 0;

    // ---- the services -------------------------------------------------------------------------------------------
    ThePlayerData* Record() override { return record; }
    void SaveRecord() override {
        ++saves;
        calls.emplace_back("save");
    }
    bool IsDebugMode() override { return debugMode; }
    bool IsUpgradeEquipped(TheEnumManager::KIND_OF_UPGRADE kind) override {
        return std::find(equippedUpgrades.begin(), equippedUpgrades.end(), kind) != equippedUpgrades.end();
    }
    SupportNumbers Support(TheEnumManager::SUPPORT support) override {
        return supports.at(static_cast<size_t>(support));
    }
    void DestroyTutorial() override { calls.emplace_back("destroyTutorial"); }
    void DeleteToken() override { calls.emplace_back("deleteToken"); }

    void ShowPopup(POP_UP popup) override {
        calls.push_back("show:" + Name(popup));
        requested.push_back(popup);
        showing.push_back(popup);
    }
    void ShowPopupAfter(POP_UP popup, float delay) override {
        calls.push_back("showAfter:" + Name(popup) + ":" + Trimmed(delay));
        requested.push_back(popup);
        showing.push_back(popup);
    }
    void HidePopup(POP_UP popup) override {
        calls.push_back("hide:" + Name(popup));
        if (auto it = std::find(showing.begin(), showing.end(), popup); it != showing.end()) showing.erase(it);
    }
    bool IsPopupShowing(POP_UP popup) override {
        return std::find(showing.begin(), showing.end(), popup) != showing.end();
    }
    // The popup shown last of those still up.
    bool IsPopupOnTop(POP_UP popup) override {
        for (auto it = showing.rbegin(); it != showing.rend(); ++it)
            if (*it != POP_UP::loading) return *it == popup;
        return false;
    }
    bool IsAnyPopupShowing() override {
        return std::any_of(showing.begin(), showing.end(), [](POP_UP p) { return p != POP_UP::loading; });
    }
    void SetNote(std::string_view note) override {
        calls.push_back("note:" + std::string(note));
        notes.emplace_back(note);
    }
    void ShowReward(RewardData& reward) override {
        calls.push_back("reward:" + std::string(TheEnumManager::ToName(reward.eReward)));
        rewards.push_back(reward.eReward);
    }
    void FadeCover(CoverFade fade) override {
        calls.emplace_back(fade == CoverFade::fade_in ? "fade:fade_in" : "fade:face_out");
    }

    void LoadScene(SCENE scene) override {
        calls.push_back("scene:" + std::string(TheEnumManager::ToName(scene)));
        scenes.push_back(scene);
    }
    void OpenLink(const std::string& url) override {
        calls.push_back("link:" + url);
        links.push_back(url);
    }

    void PlaySound(std::string_view sound) override {
        calls.push_back("sound:" + std::string(sound));
        sounds.emplace_back(sound);
    }
    void PlayGunSound(TheEnumManager::WEAPON weapon) override {
        const std::string name = "gun:" + std::string(TheEnumManager::ToName(weapon));
        calls.push_back(name);
        sounds.push_back(name);
    }
    void PlayZombieSound(ZombieSound sound) override {
        static constexpr const char* kNames[] = {"zombie:gruzz", "zombie:attack", "zombie:explosion"};
        calls.emplace_back(kNames[static_cast<int>(sound)]);
        zombieSounds.push_back(sound);
    }
    void PlayMusic(std::string_view track) override {
        calls.push_back("music:" + std::string(track));
        music.emplace_back(track);
    }
    void StopMusic() override { calls.emplace_back("stopMusic"); }

    bool IsCheckRightInput() override { return checkRightInput; }
    bool IsConducting() override { return conducting; }
    bool IsTutorialUnfinished(TUTORIAL tutorial) override {
        return std::find(unfinishedTutorials.begin(), unfinishedTutorials.end(), tutorial) != unfinishedTutorials.end();
    }

    bool isNetLive() override { return netLive; }
    bool isNFTLive() override { return nftLive; }
    // Answers at once: `account` when the test set one, else "no account", as the game does without a linked
    // one. A test of a later answer keeps the callbacks (`pendingAccount`) and calls one itself.
    void getAccountInfo(std::function<void(const account_kinds::NftAccount&)> onSuccess,
                        std::function<void()> onFail) override {
        calls.emplace_back("accountInfo");
        if (holdAccountAnswer) {
            pendingAccount = {std::move(onSuccess), std::move(onFail)};
            return;
        }
        if (account && onSuccess)
            onSuccess(*account);
        else if (!account && onFail)
            onFail();
    }
    void PostPurchasedInGameItemsAsync() override { calls.emplace_back("itemsPost"); }
    void updateNoteIcon() override { calls.emplace_back("noteIcon"); }

    SpyServices(const SpyServices&) = delete;
    SpyServices& operator=(const SpyServices&) = delete;

private:
    static std::string Name(POP_UP popup) { return std::string(TheEnumManager::ToName(popup)); }
    static std::string Trimmed(float seconds) {
        std::string s = std::to_string(seconds);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    GameServices* _previous;
};

}  // namespace testing_support
