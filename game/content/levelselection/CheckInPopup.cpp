/*
 * Builds the daily reward popup as a tree of UI objects under a given root and hands the parts
 * that change to a CheckIn component on that root. The popup builder makes the panel, then calls
 * the card builder four times; each call creates one card and returns a Track of pointers into it,
 * which joins the component's list. Texts such as "Day 1", "+0" and "1/9" and the empty icon are
 * only starting values. The level selection scene registers the builder for the check_in popup.
 */
#include "game/content/levelselection/CheckInPopup.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/screens/CheckIn.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {

namespace {
// Centre to centre: cards 260 wide leave gaps of 40.
constexpr float kCardSpacing = 300;

// One day card. The slot ("Track_<i>") is what the page animation moves; the button inside it is what the
// popup scales up on the due day.
CheckIn::Track DayCard(GameObject* panel, int i) {
    CheckIn::Track t;
    // Centres the row of four on the panel: i = 0 to 3 gives x = -450, -150, 150, 450.
    const float x = (static_cast<float>(i) - 1.5f) * kCardSpacing;
    GameObject* slot = MakeRect(panel, "Track_" + std::to_string(i), {x, 0}, {260, 330});
    t.objRay =
        &MakePicture(slot, "objRay", "sprites/ui/map/ray", {0, 0}, {460, 460}, Color{1, 1, 1, 0.85f})->gameObject();
    GameObject* card = MakeRect(slot, "buGetReward", {0, 0}, {260, 330});
    t.imaCard = AddSliced(card, "sprites/ui/checkin_card", 30, 70, 30, 70);
    t.buGetReward = card->AddComponent<engine::Button>();
    t.txtDay = MakeLabel(card, "txtDay", "Day 1", 32, {0, 118}, {220, 48});
    t.imaIcon = MakePicture(card, "imaIcon", "", {0, 8}, {150, 150});
    t.imaIcon->preserveAspect = true;
    t.txtValue = MakeLabel(card, "txtValue", "+0", 44, {0, -128}, {220, 56}, kGold);
    // A day already gone: the card's own shape in a dark veil over its picture and numbers.
    GameObject* past = MakeRect(card, "objPast", {0, 0}, {260, 330});
    // Made after the icon and labels so that it covers them; it takes no raycasts because it spans
    // the whole button.
    engine::Image* veil = AddSliced(past, "sprites/ui/checkin_card", 30, 70, 30, 70);
    veil->color = Color{0.106f, 0.106f, 0.133f, 0.6f};
    veil->raycastTarget = false;
    past->SetActive(false);
    t.objPast = past;
    // Centred just inside the card's top-right corner (130, 165), so the mark overhangs it by
    // about 15. Unlike objPast, it is left active here.
    GameObject* note = MakeRect(card, "objNote", {112, 148}, {64, 64});
    MakePicture(note, "Mark", "sprites/ui/icons/alert", {0, 0}, {64, 64});
    // The map's ReminderMark loads the same clips on a holder whose picture is also named "Mark";
    // keep the two alike.
    note->AddComponent<engine::Animator>()->Load("sprites/ui/map/mark_anims");
    t.objNote = note;
    return t;
}
}  // namespace

void BuildCheckInPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "DAILY REWARD", {1480, 800});
    auto* checkIn = root->AddComponent<CheckIn>();
    checkIn->buClose = MakeCloseButton(panel, "buClose");
    MakeLabel(panel, "Hint", "A new reward every day. A day left untaken is gone.", 30, {0, 262}, {1200, 44},
              kBodyText);
    // List order is card order, left to right.
    for (int i = 0; i < 4; ++i)
        checkIn->LIST_TRACK.push_back(DayCard(panel, i));
    // The same sprite the cards are built with, kept so that a card can return from the due look.
    checkIn->sprCard = engine::LoadSprite("sprites/ui/checkin_card");
    checkIn->sprCardDue = engine::LoadSprite("sprites/ui/checkin_card_due");
    checkIn->buBackPage = MakeIconButton(panel, "buBackPage", "sprites/ui/icons/back", {-668, 0}, true, 110);
    checkIn->buNextPage = MakeIconButton(panel, "buNextPage", "sprites/ui/icons/next", {668, 0}, true, 110);
    GameObject* pill = MakeRect(panel, "PageCount", {0, -268}, {170, 62});
    AddSliced(pill, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    checkIn->txtCountPage = MakeLabel(pill, "txtCountPage", "1/9", 34, {0, 0}, {150, 54}, kGold);
    // Sits on the panel because the "Track_<i>" slots are its children.
    checkIn->m_animator = panel->AddComponent<engine::Animator>();
    checkIn->m_animator->Load("sprites/ui/checkin_anims");
}

}  // namespace content
