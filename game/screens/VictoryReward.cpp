/*
 * Shows a reward and pays it out when the player accepts. The static SetReward stores the reward
 * and its text in the registered popup, Update copies them to the widgets, and Receive pays and
 * closes. Payment happens only in Receive, so showing a reward gives nothing by itself.
 */
#include "game/screens/VictoryReward.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/RewardData.hpp"
#include "game/level/TheLevel.hpp"

using R = TheEnumManager::REWARD;

namespace {
// Marks the rewards whose gem count is worked out from the level played; the others show their
// fixed text.
bool IsVictoryKind(R kind) {
    return kind == R::victory_gem_easy || kind == R::victory_gem_normal || kind == R::victory_gem_nightmate;
}
}  // namespace

void VictoryReward::Awake() {
    RegisterInstanceIfNone(this);
}

// Gathers the figures for the gem count. SetReward and Receive both use it, so the promised number
// and the payment start from the same inputs. Without a soldier or a level, the result keeps its
// default for that field.
RewardData::LevelResult VictoryReward::LevelJustPlayed() {
    RewardData::LevelResult result;
    if (Soldier* soldier = Soldier::Instance()) result.fDefenseFactor = soldier->DEFENSE_MANAGER.GetFactorDefense();
    if (TheLevel* level = TheLevel::Instance()) result.iTotalZombieHp = level->GetTotalZombieHPInThisLevel();
    return result;
}

void VictoryReward::SetReward(RewardData* _reward) {
    if (!_reward) return;
    // The event and the sound go out even when no popup is registered to show the reward.
    TheEventManager::PostEvent_OnGetReward(_reward->eReward);
    Services().PlaySound("ui_wood_board");
    VictoryReward* popup = Instance();
    if (!popup) return;
    popup->REWARD = _reward;
    popup->imaIcon = _reward->sprIcon;
    if (IsVictoryKind(_reward->eReward)) {
        const RewardData::LevelResult level = LevelJustPlayed();
        popup->txtContent = "Get +" +
                            std::to_string(_reward->GetVictoryGem(level.fDefenseFactor, level.iTotalZombieHp)) +
                            " gems now! ";
    } else {
        popup->txtContent = _reward->strContent;
    }
}

void VictoryReward::Receive() {
    if (!Services().IsCheckRightInput()) return;
    // Taking it twice (a double tap before the popup is gone) must not pay twice.
    RewardData* reward = REWARD;
    // Cleared before the payment, so a second call finds null and only plays the click and hides
    // the popup.
    REWARD = nullptr;
    if (reward) reward->GetReward(LevelJustPlayed());
    Services().PlaySound("ui_click_next");
    Services().HidePopup(GameServices::POP_UP::reward);
}

void VictoryReward::OnEnable() {
    _keys.Opened();
}

void VictoryReward::OnDisable() {
    // Posted on closing, after Receive has paid, so the board can pick up the new amounts.
    TheEventManager::PostEvent_OnUpdatedBoard();
}

void VictoryReward::Update() {
    using engine::Key;
    if (_keys.Pressed(GameServices::POP_UP::reward, Key::Return) ||
        _keys.Pressed(GameServices::POP_UP::reward, Key::Space))
        PopupKeys::Act(*this, [this] { Receive(); });
    vEuler.z -= 0.2f;
    if (m_tranOfRay) m_tranOfRay->SetLocalRotation(vEuler.z);
    if (labelContent) labelContent->text = txtContent;
    // Loads only when the wanted icon differs from the one shown, since this runs every frame. It
    // relies on a loaded sprite's name being equal to the path in imaIcon.
    if (imageIcon && !imaIcon.empty() && (!imageIcon->sprite || imageIcon->sprite->name != imaIcon))
        imageIcon->sprite = engine::LoadSprite(imaIcon);
}
