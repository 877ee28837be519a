// The persistent music player: one track at a time on the manager's own audio source, picked at random from
// the list of the current mood (menus, gameplay, last wave, victory, game over). Its mute switch is kept in the
// preference store as "Music" ("on"/"off"). It goes silent while an ad is open.
//
// The lists are scene content: the content fills them from "Music/playlists.json". The three loop lists are
// played looping, the victory and game-over stings once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class MusicManager : public engine::Component, public engine::Singleton<MusicManager> {
public:
    engine::AudioSource* m_audioSource = nullptr;
    std::vector<engine::AudioClip*> LIST_SOUND_TRACK;
    std::vector<engine::AudioClip*> LIST_GAMEPLAY;
    std::vector<engine::AudioClip*> LIST_LAST_WAVE;
    std::vector<engine::AudioClip*> LIST_VICTORY;
    std::vector<engine::AudioClip*> LIST_GAME_OVER;

    // Reads the five lists from a playlists file ({"LIST_SOUND_TRACK": ["menu_night_watch", ...], ...}), each
    // track from "Music/<name>". False (logged) when the file is missing or malformed; the lists then stay.
    // The path is a resource path, without ".json".
    bool LoadPlaylists(std::string_view resourcePath = "Music/playlists");

    // Starts a menu track unless something plays.
    void Play();
    // Stops what plays and starts a random track of the mode's list: "shop", "gameplay", "lastWave",
    // "victory", "gameOver"; any other text plays a menu track.
    void PlayHard2(const std::string& mode);
    void Stop();
    void Pause();
    // Resumes the paused clip, or starts the current clip again when it is not playing.
    void Continue();

    bool Mute() const;
    void Mute(bool mute);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayRandom(const std::vector<engine::AudioClip*>& list, bool loop);
    void HandleAdsOpening();
    void HandleAdsClosed();
};
