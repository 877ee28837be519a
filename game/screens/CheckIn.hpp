// The daily check-in popup (`check_in`): the daily rewards four days to a page, the due day marked, lit by its
// turning light and a little larger. Only the due day can be taken; taking it hands the day's reward to the
// reward popup (which grants and saves) and closes this one. Closing without taking uses the day up. The map
// opens it when a check-in is due, after the record has moved on to the due day.
//
// Past the last daily reward the rewards go round again: day d shows and grants reward d mod (number of daily
// rewards), on that reward's page, with its true day number ("Day 59" shows the reward of day 23).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

class RewardData;

class CheckIn : public engine::Component, public engine::Singleton<CheckIn> {
public:
    // One slot of a page, set in the scene.
    struct Track {
        int iDay = 0;  // the day shown, from 0
        RewardData* m_reward = nullptr;
        engine::GameObject* objNote = nullptr;  // the mark of the due day
        engine::GameObject* objRay = nullptr;   // its turning light
        engine::Image* imaIcon = nullptr;
        engine::Text* txtValue = nullptr;
        engine::Text* txtDay = nullptr;
        engine::Button* buGetReward = nullptr;
        // The card behind the slot: a gold one on the due day (set by the scene; none keeps one look).
        engine::Image* imaCard = nullptr;
        // A veil over a day already gone, so the days behind the due one do not read like the days to come
        // (set by the scene; none leaves them alike).
        engine::GameObject* objPast = nullptr;
    };

    // ---- set in the scene ---------------------------------------------------------------------------------
    engine::Text* txtCountPage = nullptr;
    engine::Button* buClose = nullptr;
    engine::Button* buNextPage = nullptr;
    engine::Button* buBackPage = nullptr;
    engine::Animator* m_animator = nullptr;
    // The daily rewards in day order, day 1 first. Left empty by the scene, they are taken from the data
    // manager's reward table (the check-in kinds, in the order of the enumeration) when the popup wakes.
    std::vector<RewardData*> LIST_REWARD;
    std::vector<Track> LIST_TRACK;
    engine::Vector3 vEuler;
    const engine::Sprite* sprCard = nullptr;
    const engine::Sprite* sprCardDue = nullptr;

    // ---- working fields -----------------------------------------------------------------------------------
    int iCurrentDay = -1;
    int iTotalTrack = 0;
    int iTotalReward = 0;
    int iMaxPage = 0;
    int iCurrentPage = 0;

    static constexpr float kLightTurn = 0.3f;  // degrees a frame
    static constexpr float kDueScale = 1.1f;
    static constexpr float kOtherScale = 0.98f;
    static constexpr engine::Color kGreyIcon{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void ShowPage(int p);
    // The page, buttons and close handler.
    void SetButton(engine::Button* button);
    // The take handler of a slot.
    void GetReward(int track);
    // The reward of a day, counted round the list past its end; none without rewards.
    RewardData* RewardOfDay(int day) const;
    // The zero-based page that holds a day.
    int PageOfDay(int day) const;

private:
    void SetupTrack(int track, int day);
    void HandleKeys();
    int FirstDayOfRound() const;
};
