/*
 * Builds the widget trees of three popups and ties each to the component that drives it. A builder
 * gets the popup's root, hangs a panel on it, adds the driving component to the root, and fills
 * that component's public fields with the objects it makes. Clicks travel the other way: the
 * listeners hold a pointer to the component and call it, in the victory and defeat popups with the
 * clicked button's own object. That object must be the one stored in the matching field, as
 * SetButton is given nothing else to tell the buttons apart.
 */
#include "game/content/gameplay/EndOfLevelPopups.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/level/LevelStats.hpp"
#include "game/screens/GameOver.hpp"
#include "game/screens/Victory.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/TheUiManager.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {
namespace {

// The picture is taken out of raycasts because it is decoration and spreads behind the panel's
// content. The caller keeps the address of its transform in the popup's component, so the ray must
// live as long as that component.
GameObject* Ray(GameObject* panel, Vector2 pos, float size) {
    GameObject* ray = MakeRect(panel, "Ray", pos, {size, size});
    AddImage(ray, "sprites/ui/map/ray", Color{1, 1, 1, 0.8f})->raycastTarget = false;
    return ray;
}

// The results line under the stars: how the level went, read from the level's tally when the popup shows.
class VictoryResults : public engine::Component {
public:
    // Assigned only after AddComponent has returned, so an OnEnable that runs before then finds
    // null; the check there covers it.
    engine::Text* label = nullptr;
    void OnEnable() override {
        const LevelStats* stats = LevelStats::Instance();
        // Without a tally the line is set to empty text, so results from an earlier showing don't
        // stay on the label.
        if (label) label->text = stats ? stats->ResultsLine() : std::string();
    }
};

void BuildVictoryPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "LEVEL CLEARED", {1040, 760});
    auto* victory = root->AddComponent<Victory>();
    victory->m_tranOfRay = &Ray(panel, {0, 90}, 520)->transform();
    GameObject* title = MakeRect(panel, "Title", {0, 250}, {700, 163});
    AddImage(title, "sprites/ui/title_victory")->raycastTarget = false;
    victory->labelLevel = MakeLabel(panel, "txtLevel", "", 44, {0, 150}, {600, 60}, kBodyText);
    for (int i = 0; i < 3; ++i) {
        // The centres come out at (-200, -20), (0, 10) and (200, -20): a shallow arch with the
        // middle star 30 units higher.
        const Vector2 pos{-200.0f + 200.0f * static_cast<float>(i), i == 1 ? 10.0f : -20.0f};
        GameObject* empty = MakeRect(panel, "StarSlot" + std::to_string(i), pos, {170, 170});
        AddImage(empty, "sprites/ui/icons/star_empty")->raycastTarget = false;
        GameObject* star = MakeRect(panel, "Star" + std::to_string(i), pos, {170, 170});
        AddImage(star, "sprites/ui/icons/star_filled")->raycastTarget = false;
        // The filled star has the same place and size as its empty slot and starts inactive, so a
        // fresh popup shows three empty slots. The list runs from left to right, and its index
        // matches the number in the object's name.
        star->SetActive(false);
        victory->LIST_STAR.push_back(star);
    }
    root->AddComponent<VictoryResults>()->label = MakeLabel(panel, "txtResults", "", 36, {0, -155}, {900, 54}, kGold);
    engine::Button* rate = MakeButton(panel, "buRate", ButtonStyle::Secondary, "RATE US", {-200, -260});
    engine::Button* next = MakeButton(panel, "buContinue", ButtonStyle::Green, "CONTINUE", {200, -260});
    // The fields are filled before any click can come. The listeners below read them at the moment
    // of the click, so a field that is changed later also changes what SetButton receives.
    victory->buRate = &rate->gameObject();
    victory->buContinue = &next->gameObject();
    victory->imaContinue = next->gameObject().GetComponent<engine::Image>();
    rate->onClick.AddListener([victory] { victory->SetButton(victory->buRate); });
    next->onClick.AddListener([victory] { victory->SetButton(victory->buContinue); });
}

// An image that draws nothing until it has a picture (an empty Image draws a plain white quad).
class HiddenWhileEmpty : public engine::Component {
public:
    engine::Image* image = nullptr;
    void Update() override {
        // Alpha is rewritten on every update because the picture can be swapped at any time. Red,
        // green and blue are left alone, but a fade set on this image from elsewhere would be
        // overwritten.
        if (image) image->color.a = image->sprite ? 1.0f : 0.0f;
    }
};

void BuildRewardPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "REWARD", {900, 700});
    auto* reward = root->AddComponent<VictoryReward>();
    reward->m_tranOfRay = &Ray(panel, {0, 90}, 460)->transform();
    // Wide enough for a gun's icon; a reward's icon keeps its shape, and none shows nothing (not a white box).
    GameObject* icon = MakeRect(panel, "imaIcon", {0, 90}, {400, 220});
    reward->imageIcon = AddImage(icon, "");
    reward->imageIcon->raycastTarget = false;
    reward->imageIcon->preserveAspect = true;
    icon->AddComponent<HiddenWhileEmpty>()->image = reward->imageIcon;
    reward->labelContent = MakeLabel(panel, "txtContent", "", 42, {0, -90}, {780, 110}, kBodyText);
    engine::Button* take = MakeButton(panel, "buReceive", ButtonStyle::Green, "TAKE", {0, -240}, {360, 120});
    reward->buReceive = &take->gameObject();
    // With a single button there is nothing to tell apart, so the click calls Receive directly.
    take->onClick.AddListener([reward] { reward->Receive(); });
}

void BuildGameoverPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "DEFEAT", {1000, 660});
    auto* gameover = root->AddComponent<Gameover>();
    GameObject* title = MakeRect(panel, "Title", {0, 170}, {800, 160});
    AddImage(title, "sprites/ui/title_gameover")->raycastTarget = false;
    MakeLabel(panel, "txtContent", "The line has fallen.", 40, {0, 40}, {800, 60}, kBodyText);
    engine::Button* replay = MakeButton(panel, "buReplay", ButtonStyle::Green, "REPLAY", {-300, -180});
    engine::Button* map = MakeButton(panel, "buLevelSelection", ButtonStyle::Primary, "LEVEL MAP", {0, -180});
    engine::Button* shop = MakeButton(panel, "buShop", ButtonStyle::Secondary, "MARKET", {300, -180});
    gameover->buReplay = &replay->gameObject();
    gameover->buLevelSelection = &map->gameObject();
    gameover->buShop = &shop->gameObject();
    // Each listener copies its own button pointer. Capturing the loop variable by reference would
    // leave it dangling once the loop ends. The address passed on is the same one stored in the
    // fields above.
    for (engine::Button* b : {replay, map, shop})
        b->onClick.AddListener([gameover, b] { gameover->SetButton(&b->gameObject()); });
}

}  // namespace

// The builders are passed here, not called; each needs a root object before it can make anything.
void RegisterEndOfLevelPopups() {
    RegisterPopupBuilder(TheUiManager::POP_UP::victory, BuildVictoryPopup);
    RegisterPopupBuilder(TheUiManager::POP_UP::reward, BuildRewardPopup);
    RegisterPopupBuilder(TheUiManager::POP_UP::gameover, BuildGameoverPopup);
}

}  // namespace content
