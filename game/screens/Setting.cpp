/*
 * Turns clicks on the settings popup into calls on the music, sound and UI managers and the game
 * services. Awake sends the buttons to SetButton, which compares pointers to find the action. The
 * mute state lives in the managers and is not copied here, so UpdateState has to run on opening
 * and after each toggle to bring the switches in line with it.
 */
#include "game/screens/Setting.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"
#include "game/services/MusicManager.hpp"
#include "game/services/TheSoundManager.hpp"
#include "game/services/TheUiManager.hpp"

namespace {
const engine::Color kOff{0.5f, 0.5f, 0.5f, 1};
const engine::Color kOn{1, 1, 1, 1};

// Paints one switch from a single muted flag, so that tint, label and glyph cannot disagree. The
// picture and the glyph are optional and skipped when null.
void ShowSwitch(engine::Graphic* image, engine::Text* text, bool muted, const char* on, const char* off,
                engine::Image* icon, const char* iconOn, const char* iconOff) {
    if (image) image->color = muted ? kOff : kOn;
    label_text::Set(text, muted ? off : on);
    if (icon) icon->sprite = engine::LoadSprite(muted ? iconOff : iconOn);
}
}  // namespace

void Setting::Awake() {
    for (engine::Button* b : {buMusic, buSound, buFacebook, buLikeUs, buReport, buAbout, buMoregame, buBack})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Setting::OnEnable() {
    UpdateState();
}

void Setting::UpdateState() {
    const MusicManager* music = MusicManager::Instance();
    const TheSoundManager* sound = TheSoundManager::Instance();
    // A missing manager counts as not muted, so its switch reads ON. With a manager whose Mute()
    // returns true, the row turns grey and shows "MUSIC OFF" with the music_off glyph.
    ShowSwitch(imaMusic, txtMusic, music && music->Mute(), "MUSIC ON", "MUSIC OFF", imaMusicIcon,
               "sprites/ui/icons/music_on", "sprites/ui/icons/music_off");
    ShowSwitch(imaSound, txtSound, sound && sound->Mute(), "SOUND ON", "SOUND OFF", imaSoundIcon,
               "sprites/ui/icons/sound_on", "sprites/ui/icons/sound_off");
}

void Setting::SetButton(engine::Button* button) {
    TheUiManager* ui = TheUiManager::Instance();
    // Stays null without a data manager; the two link buttons then only make the click sound.
    const InfoGame* info = TheDataManager::Instance() ? TheDataManager::Instance()->GAME_INFO() : nullptr;
    if (button == buBack) {
        Services().PlaySound("ui_click_back");
        Services().HidePopup(TheUiManager::POP_UP::setting);
        // Returns before the shared click below, so that going back plays its own sound alone.
        return;
    }
    Services().PlaySound("ui_click_next");
    if (button == buMusic) {
        if (MusicManager* music = MusicManager::Instance()) music->Mute(!music->Mute());
        // Reads the state back from the manager instead of assuming the flip took place, which
        // also covers the case where there is no manager.
        UpdateState();
    } else if (button == buSound) {
        if (TheSoundManager* sound = TheSoundManager::Instance()) sound->Mute(!sound->Mute());
        UpdateState();
    } else if (button == buFacebook) {
        if (info) Services().OpenLink(info->strFacebook);
    } else if (button == buLikeUs) {
        if (info) Services().OpenLink(info->strLinkLike);
    } else if (button == buReport) {
        if (ui) ui->ReportEmail();
    } else if (button == buAbout) {
        Services().ShowPopup(TheUiManager::POP_UP::about_us);
    } else if (button == buMoregame) {
        engine::Platform::Quit();
    }
}
