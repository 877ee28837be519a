#include "game/services/MusicManager.hpp"

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/TheEventManager.hpp"

namespace {
constexpr std::string_view kPrefKey = "Music";
}

void MusicManager::Awake() {
    if (!RegisterInstance(this, true)) return;
    m_audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void MusicManager::Start() {
    // Only an exact "off" mutes; the entry is written back in its proper form (unless it has it already).
    const std::string stored = engine::Prefs::GetString(kPrefKey);
    if (m_audioSource) m_audioSource->SetMute(stored == "off");
    if (stored != (Mute() ? "off" : "on")) Mute(stored == "off");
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
    if (m_audioSource) m_audioSource->SetVolume(0);
}
void MusicManager::HandleAdsClosed() {
    if (m_audioSource) m_audioSource->SetVolume(1);
}

bool MusicManager::LoadPlaylists(std::string_view resourcePath) {
    const auto json = engine::LoadJsonAsset(resourcePath);
    if (!json || !json->is_object()) {
        engine::Log("Music").error("{}: missing or not an object: no music", resourcePath);
        return false;
    }
    const std::string_view assetPath = resourcePath;
    const std::pair<const char*, std::vector<engine::AudioClip*>*> lists[] = {
        {"LIST_SOUND_TRACK", &LIST_SOUND_TRACK}, {"LIST_GAMEPLAY", &LIST_GAMEPLAY},
        {"LIST_LAST_WAVE", &LIST_LAST_WAVE},     {"LIST_VICTORY", &LIST_VICTORY},
        {"LIST_GAME_OVER", &LIST_GAME_OVER},
    };
    for (const auto& [key, list] : lists) {
        const auto it = json->find(key);
        if (it == json->end() || !it->is_array()) {
            engine::Log("Music").error("{}: {}: missing list of track names", assetPath, key);
            continue;
        }
        list->clear();
        for (const auto& name : *it) {
            if (!name.is_string()) {
                engine::Log("Music").error("{}: {}: track names are strings", assetPath, key);
                continue;
            }
            const std::string path = "Music/" + name.get<std::string>();
            if (engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path))
                list->push_back(clip);
            else
                engine::Log("Music").warn("{}: missing track", path);
        }
    }
    return true;
}

void MusicManager::PlayRandom(const std::vector<engine::AudioClip*>& list, bool loop) {
    if (!m_audioSource || list.empty()) return;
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
