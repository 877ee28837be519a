/*
 * Runs the victory popup: enabling it starts IeCountStars, which records the result, lights the
 * stars one by one and hands over to the reward popup. The routine and the clicks work on plain
 * fields, and Update copies those to the widgets each frame. colorOfContinue is both the button's
 * tint and the lock that Continue checks. Disabling the popup saves the player data.
 */
#include "game/screens/Victory.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/VictoryReward.hpp"

using E = TheEnumManager;

void Victory::OnEnable() {
    _keys.Opened();
    Services().PlaySound("ui_wood_board");
    Services().PlayMusic("victory");
    StartRoutine(IeCountStars());
}

// Hiding the popup ends the count-up wherever it is (the routine goes with the object); the stars were
// recorded before the first pause.
void Victory::OnDisable() {
    // A routine cut short never reaches its own reset, so counting() would go on reporting true.
    _counting = false;
    if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
}

void Victory::Update() {
    vEuler.z -= 0.2f;
    if (m_tranOfRay) m_tranOfRay->SetLocalRotation(vEuler.z);
    // The widgets are optional; the fields hold the real state and work without them.
    if (imaContinue) imaContinue->color = colorOfContinue;
    if (labelLevel) labelLevel->text = txtLevel;
    using engine::Key;
    if (_keys.Pressed(GameServices::POP_UP::victory, Key::Return) ||
        _keys.Pressed(GameServices::POP_UP::victory, Key::Space))
        PopupKeys::Act(*this, [this] { Continue(); });
}

engine::Routine Victory::IeCountStars() {
    _counting = true;
    colorOfContinue = kGrey;
    TheDataManager* data = TheDataManager::Instance();
    // Without a data manager the count is -1, which lies outside the 1 to 3 range below, so no
    // star lights up.
    const int stars = data ? data->CalculateStar() : -1;
    const int level = data ? data->thisPlayerData.iCurrentLevel : 0;
    // Levels count from 0 inside, so level 0 reads "LEVEL 1".
    txtLevel = "LEVEL " + std::to_string(level + 1);
    // Stars are stored only in Release mode; in other modes the count-up plays without recording.
    if (data && data->eMode == TheDataManager::MODE::Release) data->thisPlayerData.SetStar(level, stars);
    for (engine::GameObject* star : LIST_STAR)
        if (star) star->SetActive(false);
    RewardData* reward = nullptr;
    if (data) {
        const int difficulty = static_cast<int>(data->thisPlayerData.CURRENT_DIFFICUFT);
        // Adds the difficulty to the easy reward: 0 gives victory_gem_easy and 2 the value two
        // places after it. The enum must therefore keep the victory rewards consecutive and in
        // order of difficulty. Other difficulties leave reward null.
        if (difficulty >= 0 && difficulty <= 2)
            reward =
                data->GetReward(static_cast<E::REWARD>(static_cast<int>(E::REWARD::victory_gem_easy) + difficulty));
    }

    // Two pauses before the first star and one after each: three stars take 5 x 0.5 = 2.5 seconds.
    co_await engine::WaitRealtime{kPause};
    co_await engine::WaitRealtime{kPause};
    if (stars >= 1 && stars <= 3) {
        static const char* const kSounds[] = {"sfx_gun_ak", "sfx_gun_ar15", "sfx_gun_shotgun"};
        for (int i = 0; i < stars; ++i) {
            if (i < static_cast<int>(LIST_STAR.size()) && LIST_STAR[static_cast<size_t>(i)])
                LIST_STAR[static_cast<size_t>(i)]->SetActive(true);
            Services().PlaySound(kSounds[i]);
            co_await engine::WaitRealtime{kPause};
        }
    }

    colorOfContinue = engine::Color{1, 1, 1, 1};
    _counting = false;
    Services().PlaySound("ui_wood_board");
    Services().ShowPopup(GameServices::POP_UP::reward);
    // Comes after ShowPopup because SetReward fills the popup through its registered instance,
    // which that popup sets in its Awake. A null reward is ignored there.
    VictoryReward::SetReward(reward);
}

void Victory::SetButton(engine::GameObject* _bu) {
    // The null test matters because buContinue and buRate are null until set, and a null click
    // would otherwise match them.
    if (_bu && _bu == buContinue) Continue();
    if (_bu && _bu == buRate) Rate();
}

void Victory::Continue() {
    // Tinted means the count-up still runs: the button is dead until it ends.
    if (colorOfContinue == kGrey) return;
    Services().PlayMusic("shop");
    Services().PlaySound("ui_click_next");
    Services().LoadScene(GameServices::SCENE::LevelSelection);
}

void Victory::Rate() {
    Services().PlaySound("ui_click_next");
    TheDataManager* data = TheDataManager::Instance();
    if (data && data->GAME_INFO()) Services().OpenLink(data->GAME_INFO()->strLinkLike);
}
