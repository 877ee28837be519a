// The reward popup: shows one reward (a victory's gems, a check-in day, an unlocked gun or defense) and grants
// it when the player takes it. Opened with ShowPopup(reward), then filled by the static SetReward.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Singleton.hpp"
#include "game/data/RewardData.hpp"
#include "game/screens/PopupKeys.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class VictoryReward : public engine::Component, public engine::Singleton<VictoryReward> {
public:
    engine::Transform* m_tranOfRay = nullptr;
    engine::Vector3 vEuler;
    engine::GameObject* buReceive = nullptr;
    std::string imaIcon;
    std::string txtContent;
    RewardData* REWARD = nullptr;
    // The widgets that show the icon and the text, when the popup has a look (set by its builder).
    engine::Image* imageIcon = nullptr;
    engine::Text* labelContent = nullptr;

    static void SetReward(RewardData* _reward);
    // The level as the victory reward weighs it, read from the soldier's defense and the level while they
    // stand (a reward taken outside a level weighs nothing).
    static RewardData::LevelResult LevelJustPlayed();
    // The take button.
    void Receive();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // Return or Space takes the reward

private:
    PopupKeys _keys;
};
