// The persistent player of short effects (clicks, purchases, gun shots, zombie growls, explosions): one audio
// source on the manager's object, every effect fired and forgotten so that effects overlap. Its mute switch is
// kept in the preference store as "Sound" ("on"/"off") across runs. It goes silent while an ad is open.
//
// The play calls are static and do nothing while no live manager exists (before the first scene, after its
// object was destroyed), so callers never check for one.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class TheSoundManager : public engine::Component, public engine::Singleton<TheSoundManager> {
public:
    // The value is also the index into LIST_SOUND; the name is the clip's file under "Sounds/".
    enum class SOUND {
        ui_click_next,
        ui_click_back,
        ui_purchase,
        ui_victory,
        ui_game_over,
        ui_wood_board,
        ui_upgrade,
        ui_equiped,
        ui_cannot,
        sfx_gun_glock,
        sfx_gun_ak,
        sfx_gun_ar15,
        sfx_gun_bazoka,
        sfx_gun_firegun,
        sfx_gun_gunmachine,
        sfx_gun_electric,
        sfx_gun_shotgun,
        sfx_gun_m16,
        sfx_reload,
        sfx_zombie_gruzz_boss,
        sfx_zombie_gruzz_1,
        sfx_zombie_gruzz_2,
        sfx_zombie_gruzz_3,
        sfx_zombie_gruzz_4,
        sfx_zombie_gruzz_5,
        sfx_zom_attack_1,
        sfx_zom_attack_2,
        sfx_zom_attack_3,
        sfx_zom_attack_4,
        sfx_zom_attack_5,
        sfx_drum,
        sfx_zombie_ruoi_shot,
        sfx_zom_bullet_explosion,
        sfx_boss_shot_bullet,
        sfx_boss_shot_fire,
        sfx_boss_shot_stone,
        sfx_throw_big_bomb,
        sfx_throw,
        sfx_explosion_grenade,
        sfx_explosion_bigbomb,
        sfx_explosion_freeze,
        sfx_break,
        sfx_zombie_die1,
        sfx_zombie_die2,
        sfx_zombie_die3,
    };
    static constexpr int kSoundCount = 45;

    struct SOUND_CONFIG {
        SOUND eSound = SOUND::ui_click_next;
        engine::AudioClip* auAudioClip = nullptr;
    };

    engine::AudioSource* m_audioSource = nullptr;
    std::vector<SOUND_CONFIG> LIST_SOUND;
    int _indexOfZombie = 0;
    bool isDieing = true;  // a zombie death sound may play now

    // Fills LIST_SOUND with every SOUND in value order, each clip loaded from "Sounds/" + its name.
    void AutoUpdateSoundToList();

    static void PlaySound(SOUND sound);
    // After `timeDelay` seconds of real time: it plays even while the game is paused.
    static void PlaySound(SOUND sound, float timeDelay);
    // By the clip's name ("ui_purchase"); an unknown name plays nothing (logged).
    static void PlaySound(std::string_view soundName);
    static void PlayGunSound(TheEnumManager::WEAPON weapon);
    // The gun's shot sound; none for a value outside the gun table.
    static std::optional<SOUND> GunSound(TheEnumManager::WEAPON weapon);
    static void ZombieExplosion();
    static void ZombieGruzz();
    static void ZombieAttack();
    bool CheckPlayingSound(SOUND sound) const;

    bool Mute() const;
    void Mute(bool mute);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(SOUND sound);
    void ResetIsDie() { isDieing = true; }
    engine::Routine IePlaySound(SOUND sound, float timeDelay);
    void HandleAdsOpening();
    void HandleAdsClosed();
};

namespace the_enum_names {
template <>
struct Table<TheSoundManager::SOUND> {
    static constexpr std::array names{
        std::string_view{"ui_click_next"},
        std::string_view{"ui_click_back"},
        std::string_view{"ui_purchase"},
        std::string_view{"ui_victory"},
        std::string_view{"ui_game_over"},
        std::string_view{"ui_wood_board"},
        std::string_view{"ui_upgrade"},
        std::string_view{"ui_equiped"},
        std::string_view{"ui_cannot"},
        std::string_view{"sfx_gun_glock"},
        std::string_view{"sfx_gun_ak"},
        std::string_view{"sfx_gun_ar15"},
        std::string_view{"sfx_gun_bazoka"},
        std::string_view{"sfx_gun_firegun"},
        std::string_view{"sfx_gun_gunmachine"},
        std::string_view{"sfx_gun_electric"},
        std::string_view{"sfx_gun_shotgun"},
        std::string_view{"sfx_gun_m16"},
        std::string_view{"sfx_reload"},
        std::string_view{"sfx_zombie_gruzz_boss"},
        std::string_view{"sfx_zombie_gruzz_1"},
        std::string_view{"sfx_zombie_gruzz_2"},
        std::string_view{"sfx_zombie_gruzz_3"},
        std::string_view{"sfx_zombie_gruzz_4"},
        std::string_view{"sfx_zombie_gruzz_5"},
        std::string_view{"sfx_zom_attack_1"},
        std::string_view{"sfx_zom_attack_2"},
        std::string_view{"sfx_zom_attack_3"},
        std::string_view{"sfx_zom_attack_4"},
        std::string_view{"sfx_zom_attack_5"},
        std::string_view{"sfx_drum"},
        std::string_view{"sfx_zombie_ruoi_shot"},
        std::string_view{"sfx_zom_bullet_explosion"},
        std::string_view{"sfx_boss_shot_bullet"},
        std::string_view{"sfx_boss_shot_fire"},
        std::string_view{"sfx_boss_shot_stone"},
        std::string_view{"sfx_throw_big_bomb"},
        std::string_view{"sfx_throw"},
        std::string_view{"sfx_explosion_grenade"},
        std::string_view{"sfx_explosion_bigbomb"},
        std::string_view{"sfx_explosion_freeze"},
        std::string_view{"sfx_break"},
        std::string_view{"sfx_zombie_die1"},
        std::string_view{"sfx_zombie_die2"},
        std::string_view{"sfx_zombie_die3"},
    };
};
}  // namespace the_enum_names

static_assert(TheEnumManager::Count<TheSoundManager::SOUND>() == TheSoundManager::kSoundCount);
static_assert(TheEnumManager::Count<TheSoundManager::SOUND>() ==
              static_cast<int>(TheSoundManager::SOUND::sfx_zombie_die3) + 1);
