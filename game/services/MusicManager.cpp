/*
 * Plays music through one audio source: a caller names a mood, PlayRandom draws a clip from that
 * mood's list, and the source's previous clip is replaced. LoadPlaylists has to fill the lists
 * before Start runs if a menu track is to sound at once, because drawing from an empty list starts
 * nothing. Two kinds of silence are kept apart: the player's switch sets the source's mute flag,
 * while the ad handlers set its volume, so neither undoes the other.
 */
#include "game/services/MusicManager.hpp"

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/services/Playlists.hpp"

namespace {
constexpr std::string_view kPrefKey = "Music";
}

void MusicManager::Awake() {
    // An instance refused here returns before its source is looked up, so m_audioSource can stay
    // null; the other methods test it for that reason.
    if (!RegisterInstance(this, true)) return;
    m_audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void MusicManager::Start() {
    // Only an exact "off" mutes; the entry is written back in its proper form (unless it has it already).
    const std::string stored = engine::Prefs::GetString(kPrefKey);
    if (m_audioSource) m_audioSource->SetMute(stored == "off");
    // With a source present, a stored "Off" does not match "off": the music is audible, the
    // expected text is "on", and the entry is rewritten as "on".
    if (stored != (Mute() ? "off" : "on")) Mute(stored == "off");
    // Comes after the mute flag is set, so a muted player does not hear the track begin.
    Play();
}

void MusicManager::OnEnable() {
    TheEventManager::OnAdsOpening.Subscribe(this, &MusicManager::HandleAdsOpening);
    TheEventManager::OnAdsClosed.Subscribe(this, &MusicManager::HandleAdsClosed);
}

void MusicManager::OnDisable() {
    TheEventManager::OnAdsOpening.Unsubscribe(this, &MusicManager::HandleAdsOpening);
    TheEventManager::OnAdsClosed.Unsubscribe(this, &MusicManager::HandleAdsClosed);
}

void MusicManager::HandleAdsOpening() {
    // The volume is used because Mute() reads the mute flag and would otherwise report, and save,
    // the ad's silence as the player's choice.
    if (m_audioSource) m_audioSource->SetVolume(0);
}
void MusicManager::HandleAdsClosed() {
    if (m_audioSource) m_audioSource->SetVolume(1);
}

bool MusicManager::LoadPlaylists(std::string_view resourcePath) {
    const std::string file = std::string(resourcePath) + ".json";
    const auto text = engine::ReadAsset(file);
    if (!text) {
        engine::Log("Music").error("{}: missing: no music", file);
        return false;
    }
    const auto playlists = Playlists::Parse(*text, file);
    // Nothing has been cleared yet, so a failed read leaves the earlier lists playable.
    if (!playlists) return false;
    // The order must match Playlists::kLists, since the index alone ties a parsed list to its
    // member here.
    std::vector<engine::AudioClip*>* lists[] = {&LIST_SOUND_TRACK, &LIST_GAMEPLAY, &LIST_LAST_WAVE, &LIST_VICTORY,
                                                &LIST_GAME_OVER};
    for (size_t i = 0; i < Playlists::kLists.size(); ++i) {
        // Runs even when the file gave no usable names for this list, so loading again replaces
        // the old tracks and never adds to them.
        lists[i]->clear();
        for (const std::string& name : playlists->tracks[i]) {
            const std::string path = "Music/" + name;
            if (engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path))
                lists[i]->push_back(clip);
            else
                engine::Log("Music").warn("{}: missing track", path);
        }
    }
    return true;
}

void MusicManager::PlayRandom(const std::vector<engine::AudioClip*>& list, bool loop) {
    if (!m_audioSource || list.empty()) return;
    // The upper bound has to be exclusive: with three clips the valid indices are 0 to 2.
    const int index = engine::Random::Range(0, static_cast<int>(list.size()));
    m_audioSource->Stop();
    m_audioSource->SetClip(list[static_cast<size_t>(index)]);
    m_audioSource->SetLoop(loop);
    m_audioSource->Play();
}

void MusicManager::Play() {
    if (m_audioSource && !m_audioSource->isPlaying()) PlayRandom(LIST_SOUND_TRACK, true);
}

void MusicManager::PlayHard2(const std::string& mode) {
    // Stopping before the choice means that a mode with an empty list ends in silence, not in the
    // previous mood's track.
    Stop();
    if (mode == "gameplay")
        PlayRandom(LIST_GAMEPLAY, true);
    else if (mode == "lastWave")
        PlayRandom(LIST_LAST_WAVE, true);
    else if (mode == "victory")
        PlayRandom(LIST_VICTORY, false);
    else if (mode == "gameOver")
        PlayRandom(LIST_GAME_OVER, false);
    else  // "shop" and anything unknown
        PlayRandom(LIST_SOUND_TRACK, true);
}

void MusicManager::Stop() {
    if (m_audioSource) m_audioSource->Stop();
}

void MusicManager::Pause() {
    if (m_audioSource) m_audioSource->Pause();
}

void MusicManager::Continue() {
    if (!m_audioSource) return;
    if (m_audioSource->isPaused())
        m_audioSource->UnPause();
    else if (!m_audioSource->isPlaying())
        m_audioSource->Play();
}

bool MusicManager::Mute() const {
    return m_audioSource && m_audioSource->mute();
}

void MusicManager::Mute(bool mute) {
    if (m_audioSource) m_audioSource->SetMute(mute);
    engine::Prefs::SetString(kPrefKey, Mute() ? "off" : "on");
    engine::Prefs::Save();
}
