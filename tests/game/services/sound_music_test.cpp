// The effect and music managers against the null sound backend: the clip list, the gun table, the zombie calls
// and the death-sound gate, the music lists, the mute switches kept in the preferences, and ads silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/GameServices.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/PresentationWorld.hpp"
#include "game/services/TheSoundManager.hpp"

namespace {

using SOUND = TheSoundManager::SOUND;
using WEAPON = TheEnumManager::WEAPON;

// Fixture for both managers over the null backend. The Make helpers build a manager on its own
// object. The checks then read the backend in two ways: its history, which lists the clips started
// since the last ClearHistory, and its sounding voices, which show what can be heard now and at
// what volume.
class SoundTest : public presentation_test::PresentationWorld {
protected:
    // Takes no Step, unlike MakeMusic: the tests use the static calls right after this returns, so
    // the manager has to be live as soon as it is added.
    TheSoundManager* MakeSound() {
        auto* obj = world->CreateObject("TheSoundManager");
        obj->AddComponent<engine::AudioSource>();
        return obj->AddComponent<TheSoundManager>();
    }
    // The playlists have to be loaded before the Step, because the Play at the end of Start
    // chooses from them.
    MusicManager* MakeMusic() {
        auto* obj = world->CreateObject("MusicManager");
        obj->AddComponent<engine::AudioSource>();
        auto* music = obj->AddComponent<MusicManager>();
        EXPECT_TRUE(music->LoadPlaylists());
        Step();  // Start: mute from the preferences, then Play
        return music;
    }
    engine::NullAudioBackend& audio() { return *engine::Audio::null(); }
    // Copies the names into strings, so a result stays valid after ClearHistory.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : audio().history())
            out.emplace_back(p.clip);
        return out;
    }
    // Finds the music by its clip prefix, so effects sounding at the same time are passed over. A
    // muted track is still found, with volume 0, while a paused or stopped one gives nullptr.
    const engine::NullAudioBackend::Voice* MusicVoice() {
        for (const auto* v : audio().Sounding())
            if (v->clipName.starts_with("Music/")) return v;
        return nullptr;
    }
};

TEST_F(SoundTest, EverySoundHasItsClipInValueOrder) {
    TheSoundManager* sound = MakeSound();
    ASSERT_EQ(sound->LIST_SOUND.size(), 45u);
    // Entry i must carry enum value i. An effect inserted in the middle of only the list or only
    // the enum fails here for every entry after it.
    for (int i = 0; i < 45; ++i) {
        const auto& entry = sound->LIST_SOUND[static_cast<size_t>(i)];
        EXPECT_EQ(static_cast<int>(entry.eSound), i);
        ASSERT_NE(entry.auAudioClip, nullptr) << TheEnumManager::ToName(entry.eSound);
        EXPECT_EQ(entry.auAudioClip->name(), "Sounds/" + std::string(TheEnumManager::ToName(entry.eSound)));
        EXPECT_GT(entry.auAudioClip->length(), 0);
    }
}

TEST_F(SoundTest, GunTableAndValuesOutsideIt) {
    MakeSound();
    // The clip names do not follow from the weapon names: both shotguns share one clip and fn_p90
    // plays the ar15 one, so each pair is spelled out.
    const std::pair<WEAPON, const char*> table[] = {
        {WEAPON::colt_python, "sfx_gun_glock"},
        {WEAPON::shotgun, "sfx_gun_shotgun"},
        {WEAPON::shotgun2barrel, "sfx_gun_shotgun"},
        {WEAPON::fn_p90, "sfx_gun_ar15"},
        {WEAPON::ak47, "sfx_gun_ak"},
        {WEAPON::m16, "sfx_gun_m16"},
        {WEAPON::m134, "sfx_gun_gunmachine"},
        {WEAPON::firegun, "sfx_gun_firegun"},
        {WEAPON::bazoka, "sfx_gun_bazoka"},
        {WEAPON::stun_gun, "sfx_gun_electric"},
    };
    for (const auto& [weapon, name] : table) {
        // Cleared on each pass, so the comparison also proves that one shot starts exactly one
        // clip.
        audio().ClearHistory();
        TheSoundManager::PlayGunSound(weapon);
        EXPECT_EQ(Played(), std::vector<std::string>{std::string("Sounds/") + name}) << name;
    }
    audio().ClearHistory();
    // A weapon without a row and a name without a clip are both ignored, leaving no entry in the
    // history.
    TheSoundManager::PlayGunSound(static_cast<WEAPON>(10));
    TheSoundManager::PlaySound("no_such_sound");
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTest, EffectsOverlapAndNothingPlaysWithoutALiveManager) {
    TheSoundManager* sound = MakeSound();
    TheSoundManager::PlaySound(SOUND::sfx_explosion_grenade);
    TheSoundManager::PlaySound(SOUND::sfx_explosion_grenade);
    // Two voices of the same clip: the second start does not cut off the first.
    EXPECT_EQ(audio().Sounding().size(), 2u);
    // No Step follows, so the manager has to stop counting as live at Destroy itself, not a frame
    // later.
    engine::Destroy(&sound->gameObject());
    audio().ClearHistory();
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    TheSoundManager::ZombieExplosion();
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTest, DeathSoundsAreGatedToOnePerTenthOfASecond) {
    MakeSound();
    TheSoundManager::ZombieExplosion();
    StepSeconds(0.05f);
    TheSoundManager::ZombieExplosion();
    ASSERT_EQ(Played().size(), 1u);
    // 0.05 + 0.07 = 0.12 s since the first sound, but only 0.07 s since the refused call. The
    // third call plays only because a refused call does not restart the gate.
    StepSeconds(0.07f);
    TheSoundManager::ZombieExplosion();
    EXPECT_EQ(Played().size(), 2u);
    // The gate counts game time: frozen, it stays shut.
    engine::Time::SetTimeScale(0);
    StepSeconds(1);
    TheSoundManager::ZombieExplosion();
    EXPECT_EQ(Played().size(), 2u);
    engine::Time::SetTimeScale(1);
    // Many deaths over a long run: only die1 and die3, never die2.
    for (int i = 0; i < 60; ++i) {
        // The first call here is still refused, since no game time has passed since the last
        // sound. The later ones come 0.12 s apart, just over the gate, so each can play and there
        // are enough picks to see both clips.
        TheSoundManager::ZombieExplosion();
        StepSeconds(0.12f);
    }
    const auto played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sounds/sfx_zombie_die2"), 0);
    EXPECT_GT(std::count(played.begin(), played.end(), "Sounds/sfx_zombie_die1"), 0);
    EXPECT_GT(std::count(played.begin(), played.end(), "Sounds/sfx_zombie_die3"), 0);
}

TEST_F(SoundTest, GrowlsAndAttacksPickAmongTheirFiveClips) {
    MakeSound();
    // No time passes between these calls, so the test also shows that growls and attacks are not
    // held back by the death-sound gate. With an even pick, the chance of missing one of five
    // clips in 100 calls is about 5 × 0.8^100, one in a billion.
    for (int i = 0; i < 100; ++i) {
        TheSoundManager::ZombieGruzz();
        TheSoundManager::ZombieAttack();
    }
    const auto played = Played();
    std::set<std::string> seen(played.begin(), played.end());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(seen.count("Sounds/sfx_zombie_gruzz_" + std::to_string(i))) << i;
        EXPECT_TRUE(seen.count("Sounds/sfx_zom_attack_" + std::to_string(i))) << i;
    }
    // Five growls and five attacks, and no other clip among them.
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(SoundTest, DelayedEffectRunsInRealTimeThroughAPause) {
    MakeSound();
    engine::Time::SetTimeScale(0);
    TheSoundManager::PlaySound(SOUND::ui_victory, 0.5f);
    // 0.4 s is short of the 0.5 s delay and the next 0.2 s passes it. Game time stands still
    // throughout, so only real time can bring the sound.
    StepSeconds(0.4f);
    EXPECT_TRUE(Played().empty());
    StepSeconds(0.2f);
    EXPECT_EQ(Played(), std::vector<std::string>{"Sounds/ui_victory"});
}

TEST_F(SoundTest, TheLiveServicesPlayByName) {
    MakeSound();
    Services().PlaySound("ui_purchase");
    EXPECT_EQ(Played(), std::vector<std::string>{"Sounds/ui_purchase"});
}

TEST_F(SoundTest, OnlyAnExactOffMutesAndTheEntryIsRewritten) {
    // A missing key is a separate case from a stored empty string; both leave the sound on.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"off", true}, {"on", false}, {"", false}, {"OFF", false}, {"no", false}, {std::nullopt, false},
    };
    for (const auto& [stored, muted] : cases) {
        SCOPED_TRACE(stored.value_or("<missing>"));
        for (const char* key : {"Sound", "Music"}) {
            if (stored)
                engine::Prefs::SetString(key, *stored);
            else
                engine::Prefs::DeleteKey(key);
        }
        TheSoundManager* sound = MakeSound();
        // The Step inside MakeMusic gives both managers their first frame before the checks.
        MusicManager* music = MakeMusic();
        EXPECT_EQ(sound->Mute(), muted);
        EXPECT_EQ(music->Mute(), muted);
        EXPECT_EQ(engine::Prefs::GetString("Sound"), muted ? "off" : "on");
        EXPECT_EQ(engine::Prefs::GetString("Music"), muted ? "off" : "on");
        engine::Destroy(&sound->gameObject());
        engine::Destroy(&music->gameObject());
        Step();
    }
    // The file holds it too, for the next run.
    engine::Prefs::Open(engine::Prefs::FilePath());
    // The last case deleted the key, so this "on" can only be the value the manager wrote back.
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "on");
}

TEST_F(SoundTest, MutingMusicSilencesTheTrackAtOnceAndPersists) {
    MusicManager* music = MakeMusic();
    const auto* voice = MusicVoice();
    ASSERT_NE(voice, nullptr) << "a menu track starts";
    EXPECT_TRUE(voice->clipName == "Music/menu_night_watch" || voice->clipName == "Music/menu_ashes");
    music->Mute(true);
    // Read without a Step in between, and the voice is still there: muting turns the volume down
    // and does not stop the track.
    EXPECT_EQ(MusicVoice()->volume, 0);
    EXPECT_EQ(engine::Prefs::GetString("Music"), "off");
    music->Mute(false);
    EXPECT_EQ(MusicVoice()->volume, 1);
    EXPECT_EQ(engine::Prefs::GetString("Music"), "on");
}

TEST_F(SoundTest, EachModePlaysItsListAndUnknownModesPlayTheMenu) {
    MusicManager* music = MakeMusic();
    // Each row holds the mode, the tracks it may pick and whether the track loops. "Gameplay" with
    // a capital falls back to the menu list, so mode names are case-sensitive.
    const std::tuple<const char*, std::vector<std::string>, bool> modes[] = {
        {"shop", {"Music/menu_night_watch", "Music/menu_ashes"}, true},
        {"gameplay", {"Music/gameplay_barricade", "Music/gameplay_horde"}, true},
        {"lastWave", {"Music/last_wave_stand"}, true},
        {"victory", {"Music/victory_dawn"}, false},
        {"gameOver", {"Music/game_over_fall"}, false},
        {"Gameplay", {"Music/menu_night_watch", "Music/menu_ashes"}, true},
        {"", {"Music/menu_night_watch", "Music/menu_ashes"}, true},
    };
    for (const auto& [mode, tracks, loops] : modes) {
        SCOPED_TRACE(mode);
        music->PlayHard2(mode);
        ASSERT_EQ(audio().Sounding().size(), 1u) << "one track at a time";
        const auto* v = MusicVoice();
        ASSERT_NE(v, nullptr);
        EXPECT_NE(std::find(tracks.begin(), tracks.end(), v->clipName), tracks.end()) << v->clipName;
        EXPECT_EQ(v->loop, loops);
    }
}

TEST_F(SoundTest, PauseContinueAndPlayLeaveARunningTrackAlone) {
    MusicManager* music = MakeMusic();
    music->PlayHard2("gameplay");
    // Kept as a string of its own, because the voice is gone from the sounding list once paused.
    const std::string track(MusicVoice()->clipName);
    music->Pause();
    EXPECT_EQ(MusicVoice(), nullptr);
    music->Continue();
    ASSERT_NE(MusicVoice(), nullptr);
    EXPECT_EQ(MusicVoice()->clipName, track) << "resumed, not replaced";
    audio().ClearHistory();
    music->Play();
    EXPECT_TRUE(Played().empty()) << "Play starts nothing while a track plays";
    // After a Stop there is nothing to resume, so Continue shows up in the history as a new start
    // of the same clip.
    music->Stop();
    music->Continue();
    EXPECT_EQ(Played(), std::vector<std::string>{track}) << "Continue starts the current clip again";
}

TEST_F(SoundTest, AdsSilenceBothManagers) {
    TheSoundManager* sound = MakeSound();
    MakeMusic();
    TheEventManager::PostEvent_OnAdsOpening();
    EXPECT_EQ(MusicVoice()->volume, 0);
    // No effect is sounding, so there is no voice to look at and the volume is read from the
    // source itself.
    EXPECT_EQ(sound->m_audioSource->volume(), 0);
    TheEventManager::PostEvent_OnAdsClosed();
    EXPECT_EQ(MusicVoice()->volume, 1);
    EXPECT_EQ(sound->m_audioSource->volume(), 1);
}

}  // namespace
