/*
 * Asks in two steps whether the player likes the game and, after a yes, whether they will rate it.
 * eTyle holds the current step: SetTexts picks the wording from it, and SetButton uses it to
 * decide whether a yes moves on to the second question or opens the link and closes the popup. A
 * no closes it at either step.
 */
#include "game/screens/Rate.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"
#include "game/services/TheUiManager.hpp"

void Rate::Awake() {
    for (engine::Button* b : {buYes, buNot})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Rate::OnEnable() {
    // eTyle outlives a hide, so without this a popup closed at the second question would reopen
    // there.
    eTyle = TYLE::EnjoyingThisGame;
    SetTexts();
}

void Rate::SetTexts() {
    const bool first = eTyle == TYLE::EnjoyingThisGame;
    label_text::Set(txtContent, first ? "Enjoying this game?" : "How about a rating on store, then?");
    label_text::Set(txtYes, first ? "YES" : "OK, SURE");
    label_text::Set(txtNot, first ? "NOT REALLY" : "NO, THANKS");
}

void Rate::SetButton(engine::Button* button) {
    if (button == buYes) {
        Services().PlaySound("ui_click_next");
        if (eTyle == TYLE::EnjoyingThisGame) {
            eTyle = TYLE::HowAboutARating;
            SetTexts();
            return;
        }
        const InfoGame* info = TheDataManager::Instance() ? TheDataManager::Instance()->GAME_INFO() : nullptr;
        if (info) Services().OpenLink(info->strLinkLike);
        Services().HidePopup(TheUiManager::POP_UP::rate);
    } else if (button == buNot) {
        Services().PlaySound("ui_click_back");
        Services().HidePopup(TheUiManager::POP_UP::rate);
    }
}
