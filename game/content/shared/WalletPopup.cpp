/*
 * Builds the wallet popup's object tree under a given root and hands the parts that change at run
 * time to a WalletConnect component on that root. The component is added before the link-code
 * field is built, because the field helper stores its background image in it as well as returning
 * the input field. Emblem, inset and caption texts are fixed decoration to which no pointer is
 * kept.
 */
#include "game/content/shared/WalletPopup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/online/WalletConnect.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {

namespace {
const Color kErrorText = Color::FromHex("#ff7b6b");
const Color kBusyText = Color::FromHex("#f2c14e");
const Color kPlaceholder = Color::FromHex("#7d7390");

// The link-code field: a dark well the code is typed into, left-aligned, with its placeholder. A long code
// shrinks to fit rather than run out of the well.
engine::InputField* CodeField(GameObject* panel, WalletConnect* popup, Vector2 pos, Vector2 size) {
    GameObject* obj = MakeRect(panel, "WalletAddress", pos, size);
    popup->imaField = AddSliced(obj, "sprites/ui/input_field", 24, 24, 24, 24);
    auto* field = obj->AddComponent<engine::InputField>();
    // Leaves a margin of 32 px left and right and 12 px above and below: a 900x116 field gives its
    // text 836x92.
    const Vector2 inner{size.x - 64, size.y - 24};
    field->textComponent =
        MakeLabel(obj, "Text", "", 44, {0, 0}, inner, kBodyText, engine::TextAnchor::MiddleLeft, false);
    // With wrapping off the code stays on one line, so a long one shrinks from 44 towards the
    // minimum of 18 set below.
    field->textComponent->wrap = false;
    field->textComponent->minFontSize = 18;
    field->placeholder = MakeLabel(obj, "Placeholder", "Enter your link code", 38, {0, 0}, inner, kPlaceholder,
                                   engine::TextAnchor::MiddleLeft, false);
    // Kit labels are bold; the regular face sets the prompt apart from a typed code.
    field->placeholder->fontStyle = engine::FontFace::Regular;
    field->characterLimit = WalletConnect::kCodeLimit;
    return field;
}

// The red mark on the button's top-right corner while no account is linked.
void NoteMark(engine::Button* button) {
    const Vector2 size = engine::RectOf(button->gameObject()).sizeDelta();
    // Centred 12 px in from the corner: on the 440x120 button that is (208, 48), so the 60 px mark
    // sticks out 18 px past both edges.
    GameObject* mark = MakeRect(&button->gameObject(), "NOTE", {size.x / 2 - 12, size.y / 2 - 12}, {60, 60});
    AddImage(mark, "sprites/ui/icons/alert")->raycastTarget = false;
}
}  // namespace

// Call once per root, since each call adds another panel and another WalletConnect.
void BuildWalletPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "WALLET", {1100, 700});
    auto* popup = root->AddComponent<WalletConnect>();

    GameObject* emblem = MakeRect(panel, "Emblem", {-380, 150}, {200, 200});
    AddImage(emblem, "sprites/ui/wallet/emblem")->raycastTarget = false;
    // Spans x -250 to 470, which leaves 30 px between it and the emblem's right edge at -280.
    GameObject* inset = MakeRect(panel, "Inset", {110, 150}, {720, 190});
    AddSliced(inset, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    MakeLabel(panel, "txtAbout", "Link your online account: the NFT weapons it owns unlock in the armory.", 32,
              {110, 178}, {670, 110}, kBodyText);
    MakeLabel(panel, "txtHint", "Get a link code on your account page.", 28, {110, 98}, {670, 44},
              Color::FromHex("#b9aecb"), engine::TextAnchor::MiddleCenter, false);

    popup->WalletAddress = CodeField(panel, popup, {0, -20}, {900, 116});
    popup->errorMsg = MakeLabel(panel, "errorMsg", "", 32, {0, -118}, {900, 56}, kErrorText);
    // Where the error line would be: a link in flight has no error yet.
    popup->objBusy =
        &MakeLabel(panel, "txtConnecting", "CONNECTING...", 32, {0, -118}, {900, 56}, kBusyText)->gameObject();
    // Shares the error line's rect, so it starts inactive to keep the two texts from overlapping.
    popup->objBusy->SetActive(false);
    popup->buCncctWal = MakeButton(panel, "buCncctWal", ButtonStyle::Green, "Connect", {0, -232}, {440, 120});
    NoteMark(popup->buCncctWal);
    popup->buClose = MakeCloseButton(panel, "buClose");
}

}  // namespace content
