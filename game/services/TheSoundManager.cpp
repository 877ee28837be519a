/*
 * Loads one clip per SOUND value into LIST_SOUND and plays them through a single audio source.
 * Awake has to find that source and fill the list before anything can sound. The static calls look
 * up the live manager and end in Play, which uses the enum value as a list index. Ad events change
 * only the source's volume, while the player's choice lives in its mute flag and the preference
 * store.
 */
#include "game/services/TheSoundManager.hpp"

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/TheEventManager.hpp"

namespace {
constexpr std::string_view kPrefKey = "Sound";
}

void TheSoundManager::AutoUpdateSoundToList() {
    // Emptied first so that a repeated call rebuilds the list instead of appending a second set
    // behind it.
    LIST_SOUND.clear();
    for (int i = 0; i < kSoundCount; ++i) {
        const auto sound = static_cast<SOUND>(i);
        const std::string path = "Sounds/" + std::string(TheEnumManager::ToName(sound));
        engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path);
        if (!clip) engine::Log("Sound").warn("{}: missing clip, the sound stays silent", path);
        // An entry is added even when its clip is missing: leaving it out would shift every later
        // sound down by one index.
        LIST_SOUND.push_back({sound, clip});
    }
}

void TheSoundManager::Awake() {
    if (!RegisterInstance(this, true)) return;
    m_audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (LIST_SOUND.empty()) AutoUpdateSoundToList();
    // Only an exact "off" mutes; anything else (missing, empty, unexpected) is sound on, and is written back
    // in its proper form at once. An entry already in that form is not written again (a file write with its
    // syncs on every start).
    const std::string stored = engine::Prefs::GetString(kPrefKey);
    // Set before the comparison below, because Mute() reads the flag back from the source. With a
    // source and an empty entry, the flag becomes false, "on" differs from "", and "on" is stored.
    if (m_audioSource) m_audioSource->SetMute(stored == "off");
    if (stored != (Mute() ? "off" : "on")) Mute(stored == "off");
}

void TheSoundManager::OnEnable() {
    TheEventManager::OnAdsOpening.Subscribe(this, &TheSoundManager::HandleAdsOpening);
    TheEventManager::OnAdsClosed.Subscribe(this, &TheSoundManager::HandleAdsClosed);
}

void TheSoundManager::OnDisable() {
    TheEventManager::OnAdsOpening.Unsubscribe(this, &TheSoundManager::HandleAdsOpening);
    TheEventManager::OnAdsClosed.Unsubscribe(this, &TheSoundManager::HandleAdsClosed);
}

void TheSoundManager::HandleAdsOpening() {
    // Volume, not mute, so an ad neither alters the player's mute choice nor what Mute() reports.
    if (m_audioSource) m_audioSource->SetVolume(0);
}
void TheSoundManager::HandleAdsClosed() {
    if (m_audioSource) m_audioSource->SetVolume(1);
}

void TheSoundManager::Play(SOUND sound) {
    // The unsigned cast turns a negative value into a huge one, so the single upper bound check
    // rejects both ends.
    const auto i = static_cast<size_t>(sound);
    if (!m_audioSource || i >= LIST_SOUND.size()) return;
    m_audioSource->PlayOneShot(LIST_SOUND[i].auAudioClip);
}

void TheSoundManager::PlaySound(SOUND sound) {
    if (TheSoundManager* self = Instance()) self->Play(sound);
}

void TheSoundManager::PlaySound(SOUND sound, float timeDelay) {
    if (TheSoundManager* self = Instance()) self->StartRoutine(self->IePlaySound(sound, timeDelay));
}

engine::Routine TheSoundManager::IePlaySound(SOUND sound, float timeDelay) {
    co_await engine::WaitRealtime{timeDelay};
    // Goes through the static call, so the instance is looked up again once the delay is over.
    PlaySound(sound);
}

void TheSoundManager::PlaySound(std::string_view soundName) {
    if (const auto sound = TheEnumManager::FromName<SOUND>(soundName))
        PlaySound(*sound);
    else
        engine::Log("Sound").warn("no sound named '{}'", soundName);
}

std::optional<TheSoundManager::SOUND> TheSoundManager::GunSound(TheEnumManager::WEAPON weapon) {
    using W = TheEnumManager::WEAPON;
    // Several weapons borrow another gun's clip, so the pairs can't be derived from the names.
    // Values without a case fall through to nullopt.
    switch (weapon) {
        case W::colt_python:
            return SOUND::sfx_gun_glock;
        case W::shotgun:
        case W::shotgun2barrel:
            return SOUND::sfx_gun_shotgun;
        case W::fn_p90:
            return SOUND::sfx_gun_ar15;
        case W::ak47:
            return SOUND::sfx_gun_ak;
        case W::m16:
            return SOUND::sfx_gun_m16;
        case W::m134:
            return SOUND::sfx_gun_gunmachine;
        case W::firegun:
            return SOUND::sfx_gun_firegun;
        case W::bazoka:
            return SOUND::sfx_gun_bazoka;
        case W::stun_gun:
            return SOUND::sfx_gun_electric;
    }
    return std::nullopt;
}

void TheSoundManager::PlayGunSound(TheEnumManager::WEAPON weapon) {
    if (const auto sound = GunSound(weapon)) PlaySound(*sound);
}

void TheSoundManager::ZombieGruzz() {
    TheSoundManager* self = Instance();
    if (!self) return;
    self->_indexOfZombie = engine::Random::Range(0, 5);
    // Relies on the five growls being consecutive in SOUND: sfx_zombie_gruzz_1 is 20, so an offset
    // of 2 gives 22, sfx_zombie_gruzz_3. Reordering the enum would play other effects.
    self->Play(static_cast<SOUND>(static_cast<int>(SOUND::sfx_zombie_gruzz_1) + self->_indexOfZombie));
}

void TheSoundManager::ZombieAttack() {
    TheSoundManager* self = Instance();
    if (!self) return;
    self->_indexOfZombie = engine::Random::Range(0, 5);
    // The same arithmetic from sfx_zom_attack_1 (25): offsets 0 to 4 reach 29, sfx_zom_attack_5.
    self->Play(static_cast<SOUND>(static_cast<int>(SOUND::sfx_zom_attack_1) + self->_indexOfZombie));
}

void TheSoundManager::ZombieExplosion() {
    TheSoundManager* self = Instance();
    if (!self || !self->isDieing) return;
    // A crowd dying at once makes one death sound per 0.1 s of game time, not a wall of noise.
    self->isDieing = false;
    self->Invoke(&TheSoundManager::ResetIsDie, 0.1f);
    self->_indexOfZombie = engine::Random::Range(0, 2);
    // The two clips used are not neighbours in SOUND, so the draw selects between them instead of
    // being added as an offset.
    self->Play(self->_indexOfZombie == 0 ? SOUND::sfx_zombie_die1 : SOUND::sfx_zombie_die3);
}

bool TheSoundManager::CheckPlayingSound(SOUND sound) const {
    const engine::AudioClip* clip = m_audioSource ? m_audioSource->clip() : nullptr;
    if (!clip) return false;
    // Clips are named by resource path ("Sounds/ui_click_next"); the sound's name is the last part.
    std::string_view name = clip->name();
    // For "Sounds/ui_click_next" the slash is at 6, so 7 characters go; a name without a slash is
    // compared whole.
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return name == TheEnumManager::ToName(sound);
}

bool TheSoundManager::Mute() const {
    return m_audioSource && m_audioSource->mute();
}

void TheSoundManager::Mute(bool mute) {
    if (m_audioSource) m_audioSource->SetMute(mute);
    // Stores the state read back from the source, so SetMute has to run first.
    engine::Prefs::SetString(kPrefKey, Mute() ? "off" : "on");
    engine::Prefs::Save();
}
