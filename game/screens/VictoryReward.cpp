#include "game/screens/VictoryReward.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/DataHooks.hpp"
#include "game/data/RewardData.hpp"
#include "game/screens/VictoryHooks.hpp"
#include "game/services/TheEventManager.hpp"

using R = TheEnumManager::REWARD;

namespace {
bool IsVictoryKind(R kind) {
    return kind == R::victory_gem_easy || kind == R::victory_gem_normal || kind == R::victory_gem_nightmate;
}
}  // namespace

void VictoryReward::Awake() {
    if (!Instance()) RegisterInstance(this);
}

void VictoryReward::OnDestroy() {
    UnregisterInstance(this);
}

void VictoryReward::SetReward(RewardData* _reward) {
    if (!_reward) return;
    TheEventManager::PostEvent_OnGetReward(_reward->eReward);
    VictoryHooks::PlaySound("ui_wood_board");
    VictoryReward* popup = Instance();
    if (!popup) return;
    popup->REWARD = _reward;
    popup->imaIcon = _reward->sprIcon;
    popup->txtContent = IsVictoryKind(_reward->eReward)
                            ? "Get +" + std::to_string(_reward->GetVictoryGem()) + " gems now! "
                            : _reward->strContent;
}

void VictoryReward::InstallHandOff() {
    DataHooks::showReward = [](RewardData& reward) {
        VictoryHooks::ShowPopup(TheUiManager::POP_UP::reward);
        SetReward(&reward);
    };
}

void VictoryReward::Receive() {
    if (!VictoryHooks::TutorialAllowsInput()) return;
    // Taking it twice (a double tap before the popup is gone) must not pay twice.
    RewardData* reward = REWARD;
    REWARD = nullptr;
    if (reward) reward->GetReward();
    VictoryHooks::PlaySound("ui_click_next");
    VictoryHooks::HidePopup(TheUiManager::POP_UP::reward);
}

void VictoryReward::OnDisable() {
    TheEventManager::PostEvent_OnUpdatedBoard();
}

void VictoryReward::Update() {
    vEuler.z -= 0.2f;
    if (m_tranOfRay) m_tranOfRay->SetLocalRotation(vEuler.z);
    if (labelContent) labelContent->text = txtContent;
    if (imageIcon && (!imageIcon->sprite || imageIcon->sprite->name != imaIcon))
        imageIcon->sprite = engine::LoadSprite(imaIcon);
}
