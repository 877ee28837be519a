/*
 * Fills the root objects of the shared popups and builds the gem counter. A typical builder gets a
 * framed panel from MakePopupPanel, puts its screen component on the root, creates the widgets on
 * the panel and stores pointers to them in the component's fields. No click handlers are attached
 * here, so a widget reaches its screen's logic through those fields. The loading cover has no
 * panel, and the gem counter makes its own object under whatever parent it is given.
 */
#include "game/content/shared/SharedPopups.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/screens/AboutUs.hpp"
#include "game/screens/Board.hpp"
#include "game/screens/Loading.hpp"
#include "game/screens/Note.hpp"
#include "game/screens/Pause.hpp"
#include "game/screens/Rate.hpp"
#include "game/screens/Setting.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {

namespace {
const Color kCaption = kGold;

// A round icon button with a caption under it (the settings popup's row of links).
engine::Button* CaptionedIcon(GameObject* panel, std::string name, const char* icon, const char* caption, Vector2 pos) {
    // The caption is a child of the panel, not of the button, so LabelOf does not find it. `name`
    // has been moved from by then, hence the caption's name is built from the button's. The icon
    // reaches 64 px below its centre and the 40-px caption starts at 96 - 20 = 76, which leaves 12
    // px between them.
    engine::Button* b = MakeIconButton(panel, std::move(name), icon, pos, true, 128);
    MakeLabel(panel, b->gameObject().name() + "Caption", caption, 26, {pos.x, pos.y - 96}, {200, 40}, kCaption);
    return b;
}

// A wide switch button: the toggle's glyph on the left, its state label on the right.
engine::Button* SwitchButton(GameObject* panel, std::string name, const char* icon, const char* label, Vector2 pos) {
    engine::Button* b = MakeButton(panel, std::move(name), ButtonStyle::Primary, "", pos, {400, 130});
    engine::Text* text = LabelOf(b);
    text->text = label;
    // Moves the label MakeButton centred over to the right. It now spans x from -85 to 185, and
    // the glyph below spans -172 to -88, so the two stay clear of each other on the 400-px face.
    engine::RectOf(text->gameObject()).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 4}, {270, 90});
    // BuildSettingPopup finds this child by the name "Icon", so the two must be renamed together.
    GameObject* glyph = MakeRect(&b->gameObject(), "Icon", {-130, 6}, {84, 84});
    AddImage(glyph, icon)->raycastTarget = false;
    return b;
}
}  // namespace

// The switch labels and glyphs start in the "on" state; the component gets pointers to the face,
// the label and the glyph of both switches, so it can change each of them.
void BuildSettingPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "SETTINGS", {1040, 720});
    auto* setting = root->AddComponent<Setting>();
    setting->buMusic = SwitchButton(panel, "buMusic", "sprites/ui/icons/music_on", "MUSIC ON", {-225, 150});
    setting->buSound = SwitchButton(panel, "buSound", "sprites/ui/icons/sound_on", "SOUND ON", {225, 150});
    // Asks for the base type Graphic, which finds the image MakeButton put on the button's own
    // object, that is, its face and not the glyph.
    setting->imaMusic = setting->buMusic->gameObject().GetComponent<engine::Graphic>();
    setting->imaSound = setting->buSound->gameObject().GetComponent<engine::Graphic>();
    setting->txtMusic = LabelOf(setting->buMusic);
    setting->txtSound = LabelOf(setting->buSound);
    // The result of Find is used without a check, so this line relies on SwitchButton having made
    // the glyph as a direct child.
    setting->imaMusicIcon =
        setting->buMusic->gameObject().transform().Find("Icon")->gameObject().GetComponent<engine::Image>();
    setting->imaSoundIcon =
        setting->buSound->gameObject().transform().Find("Icon")->gameObject().GetComponent<engine::Image>();
    // Five links centred on the panel, at x = -380, -190, 0, 190 and 380. The outer captions, 200
    // wide, end at 480, inside the panel's half width of 520.
    const float y = -40, step = 190;
    setting->buFacebook = CaptionedIcon(panel, "buFacebook", "sprites/ui/icons/share", "COMMUNITY", {-2 * step, y});
    setting->buLikeUs = CaptionedIcon(panel, "buLikeUs", "sprites/ui/icons/like", "RATE US", {-step, y});
    setting->buReport = CaptionedIcon(panel, "buReport", "sprites/ui/icons/mail", "REPORT", {0, y});
    setting->buAbout = CaptionedIcon(panel, "buAbout", "sprites/ui/icons/info", "ABOUT", {step, y});
    // Field names and captions differ in this row: buMoregame is the QUIT button here, while the
    // field of the same name in the about popup reads MORE GAMES.
    setting->buMoregame = CaptionedIcon(panel, "buMoregame", "sprites/ui/icons/quit", "QUIT", {2 * step, y});
    setting->buBack = MakeButton(panel, "buBack", ButtonStyle::Secondary, "BACK", {0, -260}, {320, 110});
}

void BuildPausePopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "PAUSED", {720, 660});
    auto* pause = root->AddComponent<Pause>();
    // RESUME is stored as buBack, so the back key resumes the level too. The three buttons are 120
    // high and 150 apart, which leaves gaps of 30 px.
    pause->buBack = MakeButton(panel, "buBack", ButtonStyle::Green, "RESUME", {0, 125}, {440, 120});
    pause->buReplay = MakeButton(panel, "buReplay", ButtonStyle::Primary, "REPLAY", {0, -25}, {440, 120});
    pause->buLevelSelection =
        MakeButton(panel, "buLevelSelection", ButtonStyle::Secondary, "LEVEL MAP", {0, -175}, {440, 120});
}

void BuildNotePopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "NOTE", {960, 560});
    // Created before the text so that it lies behind it. The text box, 760x200, is centred on the
    // same point and keeps 30 px clear at the sides and 15 px above and below.
    GameObject* inset = MakeRect(panel, "Inset", {0, 50}, {820, 230});
    AddSliced(inset, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    auto* note = root->AddComponent<Note>();
    note->txtContent = MakeLabel(panel, "txtContent", "", 40, {0, 50}, {760, 200}, kBodyText);
    note->buBack = MakeButton(panel, "buBack", ButtonStyle::Secondary, "BACK", {-180, -170}, {300, 110});
    note->buDone = MakeButton(panel, "buDone", ButtonStyle::Green, "OK", {180, -170}, {300, 110});
}

void BuildAboutPopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "ABOUT", {1240, 800});
    auto* about = root->AddComponent<AboutUs>();
    GameObject* logo = MakeRect(panel, "imaLogo", {0, 175}, {550, 210});
    about->imaLogo = AddImage(logo, "sprites/ui/logo");
    about->imaLogo->raycastTarget = false;
    GameObject* inset = MakeRect(panel, "Inset", {0, -55}, {1080, 170});
    AddSliced(inset, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    about->txtContent = MakeLabel(panel, "txtContent", "", 32, {0, -55}, {1030, 150}, kBodyText);
    // Three buttons 360 wide at steps of 390 leave 30 px between them and end at 570, inside the
    // half width of 620.
    about->buBack = MakeButton(panel, "buBack", ButtonStyle::Secondary, "BACK", {-390, -275}, {360, 110});
    about->buResetGame = MakeButton(panel, "buResetGame", ButtonStyle::Red, "RESET GAME", {0, -275}, {360, 110});
    about->buMoregame = MakeButton(panel, "buMoregame", ButtonStyle::Primary, "MORE GAMES", {390, -275}, {360, 110});
}

void BuildRatePopup(GameObject* root) {
    GameObject* panel = MakePopupPanel(root, "RATE US", {960, 580});
    GameObject* heart = MakeRect(panel, "Heart", {0, 130}, {120, 120});
    AddImage(heart, "sprites/ui/icons/rate")->raycastTarget = false;
    auto* rate = root->AddComponent<Rate>();
    rate->txtContent = MakeLabel(panel, "txtContent", "", 42, {0, -10}, {820, 110}, kBodyText);
    rate->buNot = MakeButton(panel, "buNot", ButtonStyle::Secondary, "NOT REALLY", {-190, -180}, {340, 110});
    rate->buYes = MakeButton(panel, "buYes", ButtonStyle::Green, "YES", {190, -180}, {340, 110});
    // Rate also gets the two label texts, so it can reword the buttons without looking them up.
    rate->txtYes = LabelOf(rate->buYes);
    rate->txtNot = LabelOf(rate->buNot);
}

void BuildLoadingCover(GameObject* root) {
    auto* cover = root->AddComponent<Loading>();
    // Transparent once faded out and left active: it must never take a tap from what lies below.
    cover->imaLoading = AddImage(root, "", Color{0, 0, 0, 0});
    cover->imaLoading->raycastTarget = false;
}

GameObject* BuildGemBoard(GameObject* parent, Vector2 pos) {
    GameObject* board = MakeRect(parent, "BoardGem", pos, {260, 84});
    AddSliced(board, "sprites/ui/panel_inset", 24, 24, 24, 24)->raycastTarget = false;
    GameObject* icon = MakeRect(board, "Icon", {-95, 0}, {76, 76});
    AddImage(icon, "sprites/ui/icons/gem")->raycastTarget = false;
    // Right-aligned, so the last digit stays at x = 115 while a longer number grows to the left,
    // towards the icon; MakeLabel's best fit shrinks what would not fit in 170 px.
    MakeLabel(board, "txtValue", "0", 40, {30, 0}, {170, 70}, Color::white(), engine::TextAnchor::MiddleRight);
    // Added last, when the value label already exists under the board.
    board->AddComponent<Board>();
    return board;
}

}  // namespace content
