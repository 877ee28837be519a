// The victory, reward and game-over popups in the shared popup style.
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/PresentationContent.hpp"
#include "game/content/UiKit.hpp"
#include "game/content/arsenal_Content.hpp"
#include "game/screens/GameOver.hpp"
#include "game/screens/Victory.hpp"
#include "game/screens/VictoryReward.hpp"
#include "game/services/TheUiManager.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui_kit::ButtonStyle;

namespace {

const Color kBodyText = Color::FromHex("#f4ecd8");

// The ray is decoration, so it is taken out of raycasts and cannot catch a press meant for a
// button. The object is returned because the victory and reward screens keep its transform.
GameObject* Ray(GameObject* panel, Vector2 pos, float size) {
    GameObject* ray = ui_kit::MakeRect(panel, "Ray", pos, {size, size});
    ui_kit::AddImage(ray, "sprites/ui/map/ray", Color{1, 1, 1, 0.8f})->raycastTarget = false;
    return ray;
}

// Lays out the panel and hands the parts that change to the Victory component on the root: the
// ray, the level label, the stars and the buttons. The label starts blank because the level is not
// known when the popup is built.
void BuildVictoryPopup(GameObject* root) {
    GameObject* panel = ui_kit::MakePopupPanel(root, "LEVEL CLEARED", {1040, 760});
    auto* victory = root->AddComponent<Victory>();
    victory->m_tranOfRay = &Ray(panel, {0, 90}, 520)->transform();
    GameObject* title = ui_kit::MakeRect(panel, "Title", {0, 250}, {700, 163});
    ui_kit::AddImage(title, "sprites/ui/title_victory")->raycastTarget = false;
    victory->labelLevel = ui_kit::MakeLabel(panel, "txtLevel", "", 44, {0, 150}, {600, 60}, kBodyText);
    for (int i = 0; i < 3; ++i) {
        // Spreads three stars 200 apart with the middle one raised by 30: (-200, -20), (0, 10) and
        // (200, -20).
        const Vector2 pos{-200.0f + 200.0f * static_cast<float>(i), i == 1 ? 10.0f : -20.0f};
        GameObject* empty = ui_kit::MakeRect(panel, "StarSlot" + std::to_string(i), pos, {170, 170});
        ui_kit::AddImage(empty, "sprites/ui/icons/star_empty")->raycastTarget = false;
        // Same position and size as its empty slot, so switching the star on fills the slot
        // without moving anything.
        GameObject* star = ui_kit::MakeRect(panel, "Star" + std::to_string(i), pos, {170, 170});
        ui_kit::AddImage(star, "sprites/ui/icons/star_filled")->raycastTarget = false;
        // Stars start hidden and are listed from left to right, so switching on the first two
        // entries of LIST_STAR shows two stars out of three.
        star->SetActive(false);
        victory->LIST_STAR.push_back(star);
    }
    engine::Button* rate = ui_kit::MakeButton(panel, "buRate", ButtonStyle::Secondary, "RATE US", {-200, -260});
    engine::Button* next = ui_kit::MakeButton(panel, "buContinue", ButtonStyle::Green, "CONTINUE", {200, -260});
    victory->buRate = &rate->gameObject();
    victory->buContinue = &next->gameObject();
    victory->imaContinue = next->gameObject().GetComponent<engine::Image>();
    // SetButton is told which button was pressed by its object, so the listener passes the same
    // object that was stored in buRate above. The captured pointer is to a component on the
    // popup's root, which is also the ancestor of the button.
    rate->onClick.AddListener([victory] { victory->SetButton(victory->buRate); });
    next->onClick.AddListener([victory] { victory->SetButton(victory->buContinue); });
}

// An image that draws nothing until it has a picture (an empty Image draws a plain white quad).
class HiddenWhileEmpty : public engine::Component {
public:
    // Set by the builder right after the component is added; until then it is null and Update does
    // nothing.
    engine::Image* image = nullptr;
    void Update() override {
        // Checked on every update because the picture can be set or cleared at any time. This
        // overwrites the alpha each time, so a fade applied to this image from elsewhere would not
        // last.
        if (image) image->color.a = image->sprite ? 1.0f : 0.0f;
    }
};

// Only the frame of the popup is fixed here; the icon and the text stay blank for VictoryReward to
// fill in through imageIcon and labelContent.
void BuildRewardPopup(GameObject* root) {
    GameObject* panel = ui_kit::MakePopupPanel(root, "REWARD", {900, 700});
    auto* reward = root->AddComponent<VictoryReward>();
    reward->m_tranOfRay = &Ray(panel, {0, 90}, 460)->transform();
    // Wide enough for a gun's icon; a reward's icon keeps its shape, and none shows nothing (not a white box).
    GameObject* icon = ui_kit::MakeRect(panel, "imaIcon", {0, 90}, {400, 220});
    reward->imageIcon = ui_kit::AddImage(icon, "");
    reward->imageIcon->raycastTarget = false;
    // The 400 by 220 box is a limit rather than a shape: a square picture is drawn at most 220 by
    // 220 instead of being stretched.
    reward->imageIcon->preserveAspect = true;
    icon->AddComponent<HiddenWhileEmpty>()->image = reward->imageIcon;
    reward->labelContent = ui_kit::MakeLabel(panel, "txtContent", "", 42, {0, -90}, {780, 110}, kBodyText);
    engine::Button* take = ui_kit::MakeButton(panel, "buReceive", ButtonStyle::Green, "TAKE", {0, -240}, {360, 120});
    reward->buReceive = &take->gameObject();
    take->onClick.AddListener([reward] { reward->Receive(); });
}

// Unlike the other two popups this one shows fixed text, so Gameover is given nothing but the
// three buttons.
void BuildGameoverPopup(GameObject* root) {
    GameObject* panel = ui_kit::MakePopupPanel(root, "DEFEAT", {1000, 660});
    auto* gameover = root->AddComponent<Gameover>();
    GameObject* title = ui_kit::MakeRect(panel, "Title", {0, 170}, {800, 160});
    ui_kit::AddImage(title, "sprites/ui/title_gameover")->raycastTarget = false;
    ui_kit::MakeLabel(panel, "txtContent", "The line has fallen.", 40, {0, 40}, {800, 60}, kBodyText);
    engine::Button* replay = ui_kit::MakeButton(panel, "buReplay", ButtonStyle::Green, "REPLAY", {-300, -180});
    engine::Button* map = ui_kit::MakeButton(panel, "buLevelSelection", ButtonStyle::Primary, "LEVEL MAP", {0, -180});
    engine::Button* shop = ui_kit::MakeButton(panel, "buShop", ButtonStyle::Secondary, "MARKET", {300, -180});
    gameover->buReplay = &replay->gameObject();
    gameover->buLevelSelection = &map->gameObject();
    gameover->buShop = &shop->gameObject();
    // The button pointer is captured by value, so each listener keeps its own button after the
    // loop variable is gone. Capturing it by reference would leave the listeners with a dangling
    // reference.
    for (engine::Button* b : {replay, map, shop})
        b->onClick.AddListener([gameover, b] { gameover->SetButton(&b->gameObject()); });
}

}  // namespace

namespace arsenal_content {

void RegisterArsenalContent() {
    // Only registers: the popup builders run later, when the popup canvas is made, so a builder
    // registered after that would come too late for its popup.
    RegisterTemplates();
    content::RegisterPopupBuilder(TheUiManager::POP_UP::victory, BuildVictoryPopup);
    content::RegisterPopupBuilder(TheUiManager::POP_UP::reward, BuildRewardPopup);
    content::RegisterPopupBuilder(TheUiManager::POP_UP::gameover, BuildGameoverPopup);
}

}  // namespace arsenal_content
