#include "game/screens/CheckIn.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/RewardData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/ThePlayerData.hpp"

using engine::Input;
using engine::Key;
using R = TheEnumManager::REWARD;

void CheckIn::Awake() {
    RegisterInstanceIfNone(this);
    if (LIST_REWARD.empty())
        if (const TheDataManager* data = TheDataManager::Instance())
            for (int i = 0; i < TheEnumManager::Count<R>(); ++i)
                if (TheEnumManager::ToName(static_cast<R>(i)).starts_with("check_in_d"))
                    if (RewardData* reward = data->GetReward(static_cast<R>(i))) LIST_REWARD.push_back(reward);
    iTotalTrack = static_cast<int>(LIST_TRACK.size());
    iTotalReward = static_cast<int>(LIST_REWARD.size());
    // Four days a page; a list that is not a multiple of four ends on a short page.
    iMaxPage = iTotalTrack > 0 ? (iTotalReward + iTotalTrack - 1) / iTotalTrack : 0;
    for (engine::Button* b : {buClose, buNextPage, buBackPage})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void CheckIn::OnDestroy() {
    UnregisterInstance(this);
}

void CheckIn::OnEnable() {
    const ThePlayerData* record = Services().Record();
    iCurrentDay = record ? record->iCurrentDay : -1;
    iCurrentPage = PageOfDay(iCurrentDay);
    ShowPage(iCurrentPage);
}

RewardData* CheckIn::RewardOfDay(int day) const {
    if (iTotalReward <= 0 || day < 0) return nullptr;
    return LIST_REWARD[static_cast<size_t>(day % iTotalReward)];
}

int CheckIn::PageOfDay(int day) const {
    if (iTotalReward <= 0 || iTotalTrack <= 0 || day < 0) return 0;
    return (day % iTotalReward) / iTotalTrack;
}

// The pages show the round of daily rewards the due day is in, with the true day numbers of that round.
int CheckIn::FirstDayOfRound() const {
    if (iTotalReward <= 0 || iCurrentDay < 0) return 0;
    return iCurrentDay / iTotalReward * iTotalReward;
}

void CheckIn::ShowPage(int p) {
    iCurrentPage = p;
    if (m_animator && m_animator->animations() && !m_animator->animations()->states.empty())
        m_animator->Play(m_animator->animations()->defaultState, -1, 0);
    if (txtCountPage) txtCountPage->text = std::to_string(p + 1) + "/" + std::to_string(iMaxPage);
    for (int i = 0; i < iTotalTrack; ++i)
        SetupTrack(i, FirstDayOfRound() + iTotalTrack * p + i);
}

void CheckIn::SetupTrack(int track, int day) {
    Track& t = LIST_TRACK[static_cast<size_t>(track)];
    if (t.buGetReward) {
        t.buGetReward->RemoveAllListeners();
        t.buGetReward->onClick.AddListener([this, track] { GetReward(track); });
    }
    t.iDay = day;
    t.m_reward = day - FirstDayOfRound() < iTotalReward ? RewardOfDay(day) : nullptr;
    // A short last page has slots without a day: they stay empty.
    if (t.buGetReward) t.buGetReward->gameObject().SetActive(t.m_reward != nullptr);
    const bool due = day == iCurrentDay;
    if (t.objNote) t.objNote->SetActive(due);
    if (t.objRay) t.objRay->SetActive(due);
    if (t.objPast) t.objPast->SetActive(day < iCurrentDay);
    if (t.imaIcon) t.imaIcon->color = due ? engine::Color::white() : kGreyIcon;
    if (t.imaCard && sprCard) t.imaCard->sprite = due && sprCardDue ? sprCardDue : sprCard;
    if (t.buGetReward) {
        const float s = due ? kDueScale : kOtherScale;
        t.buGetReward->transform().SetLocalScale({s, s, 1});
    }
    if (t.txtDay) t.txtDay->text = "Day " + std::to_string(day + 1);
    if (!t.m_reward) return;
    if (t.txtValue) t.txtValue->text = "+" + std::to_string(t.m_reward->iValue);
    if (t.imaIcon) t.imaIcon->sprite = engine::LoadSprite(t.m_reward->sprIcon);
}

void CheckIn::Update() {
    vEuler.z -= kLightTurn;
    for (const Track& t : LIST_TRACK)
        if (t.objRay) t.objRay->transform().SetLocalRotation(vEuler.z);
    HandleKeys();
}

void CheckIn::SetButton(engine::Button* button) {
    if (!button || !Services().IsCheckRightInput()) return;
    if (button == buNextPage) {
        ShowPage(iCurrentPage + 1 < iMaxPage ? iCurrentPage + 1 : 0);
    } else if (button == buBackPage) {
        ShowPage(iCurrentPage > 0 ? iCurrentPage - 1 : std::max(0, iMaxPage - 1));
    } else if (button == buClose) {
        Services().PlaySound("ui_click_back");
        // Hidden directly, not through the popup manager: no hide event goes out.
        gameObject().SetActive(false);
    }
}

void CheckIn::GetReward(int track) {
    if (!Services().IsCheckRightInput()) return;
    const Track& t = LIST_TRACK[static_cast<size_t>(track)];
    if (t.iDay != iCurrentDay || !t.m_reward) return;
    Services().ShowReward(*t.m_reward);
    gameObject().SetActive(false);
    engine::Log("CheckIn").debug("Get reward me!");
}

// Left and right turn the pages, Return or Space takes the due day when its page shows. Escape leaves the popup
// alone: closing it uses up the day, which a back key must never do by accident. None acts while a tutorial step
// waits for its touch.
void CheckIn::HandleKeys() {
    if (Services().IsConducting()) return;
    if (Input::GetKeyDown(Key::Left)) SetButton(buBackPage);
    if (Input::GetKeyDown(Key::Right)) SetButton(buNextPage);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space))
        for (int i = 0; i < iTotalTrack; ++i)
            if (LIST_TRACK[static_cast<size_t>(i)].iDay == iCurrentDay) {
                GetReward(i);
                break;
            }
}
