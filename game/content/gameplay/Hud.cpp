// The gameplay HUD the arsenal and the controller share, on one canvas: the defense HP bar, the wave label and
// the wave bar, the boss's HP bar, the last-wave banner, the test-mode label, the magazine display with the
// reload button, pause, the weapon bar (five ButtonChooseWeapon slots) and the support panel (four support
// buttons) with the toggle between them. Layout in 1920x1080 reference pixels, as the art guide's HUD mock-up
// places it. The view component copies the controller's HUD records into the widgets each frame; the controller
// shows and hides the boss bar and the banner itself; the buttons call the same handlers as the keyboard
// shortcuts.
#include "game/content/gameplay/Hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/arsenal/ButtonChooseWeapon.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/arsenal/TheSupportManager.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/Zombie.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {
namespace {

const Color kTestModeInk = Color::FromHex("#f2c14e");

// A rect given by its top-left corner in window-style reference pixels (y down from the top).
GameObject* Place(GameObject* parent, const std::string& name, float left, float top, Vector2 size) {
    return MakeRect(parent, name, {left + size.x / 2 - 960, 540 - top - size.y / 2}, size);
}

engine::Image* Picture(GameObject* obj, const char* path, bool blocks = false) {
    engine::Image* img = AddImage(obj, path);
    img->raycastTarget = blocks;
    return img;
}

// A banner (the last wave, a wave's start, a boss): pops in, holds and fades out, so it announces without
// covering the top of the lane for the rest of the level. Real time: it plays out the same under a popup as over
// the running field.
class BannerPopIn : public engine::Component {
public:
    static constexpr float kPopIn = 0.25f;  // from 60 % to full size
    static constexpr float kFade = 0.5f;    // the last part of kShown
    float kShown = 2.5f;                    // seconds on screen
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;  // a banner whose words are a label over its plate
    float _age = 0;

    void OnEnable() override {
        _age = 0;
        Pose();
    }
    void Update() override {
        _age += engine::Time::unscaledDeltaTime();
        if (_age >= kShown) {
            gameObject().SetActive(false);
            return;
        }
        Pose();
    }

private:
    void Pose() {
        const float grow = _age < kPopIn ? 0.6f + 0.4f * (_age / kPopIn) : 1.0f;
        transform().SetLocalScale({grow, grow, 1});
        const float a = _age > kShown - kFade ? (kShown - _age) / kFade : 1.0f;
        if (image) image->color.a = a;
        if (text) text->color.a = a;
    }
};

// Copies what the controller and the arsenal hold into the widgets.
class ArsenalHudView : public engine::Component {
public:
    engine::Image* hpFill = nullptr;
    engine::Text* hpText = nullptr;
    engine::Text* waveText = nullptr;
    engine::Image* waveFill = nullptr;
    engine::RectTransform* waveKnob = nullptr;
    float waveKnobLeft = 0, waveKnobRight = 0;  // the knob's x at the fill's two ends
    engine::Image* bossFill = nullptr;
    engine::GameObject* testMode = nullptr;
    engine::Image* shellDark = nullptr;
    engine::Image* shellFill = nullptr;
    engine::Text* toggleLabel = nullptr;
    engine::Image* toggleGun = nullptr;  // the two panels' icons beside the toggle: the shown one bright
    engine::Image* toggleSupport = nullptr;
    engine::Text* magazine = nullptr;        // rounds left / magazine size
    std::vector<engine::Image*> reloadDots;  // the reload ring, filling clockwise from the top over the 2 s
    engine::GameObject* reloadRing = nullptr;
    engine::GameObject* frozen = nullptr;  // the freeze key's line
    engine::GameObject* waveBanner = nullptr;
    engine::GameObject* lastWave = nullptr;  // the last-wave banner, which a boss's banner goes under
    Vector2 bannerAt;                        // the banners' place
    engine::Text* waveBannerText = nullptr;
    engine::Image* waveBannerPlate = nullptr;
    std::string _shell;
    int _shownRounds = -1, _shownSize = -1;
    char _magazineText[24] = {};

    void OnEnable() override {
        TheEventManager::OnStartNewWave.Subscribe(this, &ArsenalHudView::HandleStartNewWave);
        TheEventManager::OnZombieBorn.Subscribe(this, &ArsenalHudView::HandleZombieBorn);
    }
    void OnDisable() override {
        TheEventManager::OnStartNewWave.Unsubscribe(this, &ArsenalHudView::HandleStartNewWave);
        TheEventManager::OnZombieBorn.Unsubscribe(this, &ArsenalHudView::HandleZombieBorn);
    }

    // "WAVE 2" as each wave begins; the last one has its own banner.
    void HandleStartNewWave() {
        const TheLevel* level = TheLevel::Instance();
        if (!level || !level->LEVEL_DATA || level->iCurrentWave < 0) return;
        if (level->iCurrentWave == level->LEVEL_DATA->iTotalWave - 1) return;
        ShowBanner("WAVE " + std::to_string(level->iCurrentWave + 1), "sprites/ui/hud/wave_banner",
                   Color::FromHex("#f2c14e"));
    }
    void HandleZombieBorn(Zombie* z) {
        if (z && z->IsBoss()) ShowBanner("BOSS INCOMING", "sprites/ui/hud/boss_banner", Color::FromHex("#fff0f0"));
    }

    void Update() override {
        MainCode_Gameplay* g = MainCode_Gameplay::Instance();
        if (!g) return;
        ShowArsenal(*g);
        if (hpFill) hpFill->fillAmount = g->imaHpBar;
        if (hpText) hpText->text = g->txtHp;
        if (waveText) waveText->text = g->txtWave;
        const float wave = g->m_ZombieWaveBar.value;
        if (waveFill) waveFill->fillAmount = wave;
        if (waveKnob) waveKnob->SetAnchoredPosition({waveKnobLeft + (waveKnobRight - waveKnobLeft) * wave, 0});
        if (bossFill) bossFill->fillAmount = g->m_BossHpBar.fill;
        if (testMode) testMode->SetActive(g->txtTestModeVisible);
        if (toggleLabel) toggleLabel->text = g->txtCallSupport;
        if (shellFill) shellFill->fillAmount = g->m_WeaponShell.fill;
        if (g->m_WeaponShell.sprShell != _shell) {
            _shell = g->m_WeaponShell.sprShell;
            const engine::Sprite* s = engine::LoadSprite(_shell);
            if (shellDark) shellDark->sprite = s;
            if (shellFill) shellFill->sprite = s;
        }
    }

private:
    void ShowBanner(const std::string& words, const char* plate, Color ink) {
        if (!waveBanner) return;
        if (waveBannerText) {
            waveBannerText->text = words;
            waveBannerText->color = ink;
        }
        if (waveBannerPlate) waveBannerPlate->sprite = engine::LoadSprite(plate);
        // A boss comes with the last wave: under the last-wave banner while that shows, so both are read.
        const bool underLastWave = lastWave && lastWave->activeSelf();
        engine::RectOf(*waveBanner).SetAnchoredPosition({bannerAt.x, underLastWave ? bannerAt.y - 180 : bannerAt.y});
        // Shown again from the start, also when a boss arrives while the wave's banner still shows.
        waveBanner->SetActive(false);
        waveBanner->SetActive(true);
    }

    void ShowArsenal(const MainCode_Gameplay& g) {
        const bool supportShown = g.PANEL_SUPPORT && g.PANEL_SUPPORT->activeSelf();
        if (toggleGun) toggleGun->color.a = supportShown ? 0.4f : 1.0f;
        if (toggleSupport) toggleSupport->color.a = supportShown ? 1.0f : 0.4f;
        // The freeze key stops time with no popup up; a popup's own pause says enough by itself.
        if (frozen) {
            const bool on = engine::Time::timeScale() == 0 && g.eGameStatus == MainCode_Gameplay::GAME_STATUS::playing;
            if (frozen->activeSelf() != on) frozen->SetActive(on);
        }
        const Soldier* soldier = Soldier::Instance();
        const HandOfWeapon* hand = soldier ? soldier->WEAPON_MANAGER.CURRENT_WEAPON : nullptr;
        const bool reloading = hand && hand->bLOADING_MAGAZINE();
        if (reloadRing && reloadRing->activeSelf() != reloading) reloadRing->SetActive(reloading);
        if (reloading) {
            const float done =
                1.0f - std::clamp(hand->_fTimeWaitToReloadMagazine / HandOfWeapon::kReloadSeconds, 0.0f, 1.0f);
            const auto lit = static_cast<size_t>(std::lround(done * static_cast<float>(reloadDots.size())));
            for (size_t i = 0; i < reloadDots.size(); ++i)
                reloadDots[i]->color.a = i < lit ? 1.0f : 0.22f;
        }
        if (!magazine) return;
        const int rounds = hand ? hand->iAmmoInMagazine : 0;
        const int size = hand ? hand->MagazineSize() : 0;
        if (rounds == _shownRounds && size == _shownSize) return;
        _shownRounds = rounds;
        _shownSize = size;
        if (size > 0)
            std::snprintf(_magazineText, sizeof _magazineText, "%d/%d", rounds, size);
        else
            _magazineText[0] = 0;
        magazine->text = _magazineText;
        magazine->color = rounds > 0 ? Color::white() : Color::FromHex("#ff4d4d");
    }
};

}  // namespace

Hud BuildHud(engine::World& world, TheSupportManager* supports) {
    Hud hud;
    // Drawn through the field's camera, like the popups, and below them: a popup's dimmer then covers the HUD
    // too, instead of the HUD shining over every popup from the overlay pass.
    engine::Camera* camera = nullptr;
    if (GameObject* cam = engine::FindObject("Main Camera")) camera = cam->GetComponent<engine::Camera>();
    engine::Canvas* canvas =
        camera ? engine::CreateCanvas(world, "ArsenalHud", 100, engine::Canvas::RenderMode::CameraSpace, camera)
               : engine::CreateCanvas(world, "ArsenalHud", 100);
    GameObject* root = &canvas->gameObject();
    auto* view = root->AddComponent<ArsenalHudView>();
    GameObject* controllerObj = engine::FindObject("MainCode_Gameplay");
    MainCode_Gameplay* controller = controllerObj ? controllerObj->GetComponent<MainCode_Gameplay>() : nullptr;

    // Defense HP bar and wave label.
    GameObject* hp = Place(root, "HpBar", 20, 16, {560, 72});
    Picture(hp, "sprites/ui/hud/hp_bar_frame");
    GameObject* fill = MakeRect(hp, "imaHpBar", {24, 0}, {504, 40});
    view->hpFill = Picture(fill, "sprites/ui/hud/hp_bar_fill");
    view->hpFill->type = engine::Image::Type::Filled;
    view->hpText = MakeLabel(hp, "txtHp", "", 26, {24, 0}, {504, 40});
    view->waveText = MakeLabel(root, "txtWave", "", 40, {0, 506}, {600, 60});

    // The wave bar under the label: how much of the level's horde has come, a zombie head riding its end.
    GameObject* waveBar = Place(root, "WaveBar", 700, 64, {520, 44});
    Picture(waveBar, "sprites/ui/hud/wave_bar_track");
    GameObject* waveFill = MakeRect(waveBar, "Fill", {-20, 0}, {464, 16});
    view->waveFill = Picture(waveFill, "sprites/ui/hud/wave_bar_fill");
    view->waveFill->type = engine::Image::Type::Filled;
    view->waveFill->fillAmount = 0;
    view->waveKnobLeft = -20 - 232;
    view->waveKnobRight = -20 + 232;
    GameObject* knob = MakeRect(waveBar, "Knob", {view->waveKnobLeft, 0}, {56, 56});
    Picture(knob, "sprites/ui/hud/wave_bar_knob");
    view->waveKnob = &engine::RectOf(*knob);

    // The boss's HP, only while a boss is on the field (the controller shows and hides it). Bottom right, where
    // the lane's near edge runs under the HUD anyway: below the wave bar it hid the heads and HP bars of the top
    // row of a big wave for the whole boss fight.
    GameObject* bossBar = Place(root, "BossBar", 1360, 990, {540, 72});
    AddSliced(bossBar, "sprites/ui/hud/boss_bar_frame", 100, 0, 32, 0)->raycastTarget = false;
    GameObject* bossFill = MakeRect(bossBar, "imaBar", {20, 0}, {484, 40});
    view->bossFill = Picture(bossFill, "sprites/ui/hud/boss_bar_fill");
    view->bossFill->type = engine::Image::Type::Filled;

    // The last-wave banner over the top of the field, and the test-mode marker of a debug run.
    GameObject* banner = Place(root, "objLastWave", 510, 215, {900, 170});
    banner->AddComponent<BannerPopIn>()->image = Picture(banner, "sprites/ui/hud/last_wave_banner");
    banner->SetActive(false);
    // The wave's and the boss's banner, in the same place and manner: one plate, its words a label over it.
    GameObject* waveBanner = Place(root, "objWaveBanner", 510, 215, {900, 170});
    auto* pop = waveBanner->AddComponent<BannerPopIn>();
    pop->kShown = 1.8f;
    pop->image = view->waveBannerPlate = Picture(waveBanner, "sprites/ui/hud/wave_banner");
    pop->text = view->waveBannerText = MakeLabel(waveBanner, "txtBanner", "", 76, {0, 2}, {700, 110}, kTestModeInk);
    view->waveBanner = waveBanner;
    view->lastWave = banner;
    view->bannerAt = engine::RectOf(*waveBanner).anchoredPosition();
    waveBanner->SetActive(false);
    // The freeze key's line, under the banners' place.
    view->frozen =
        &MakeLabel(root, "txtFrozen", "FROZEN \u2014 press Space", 40, {0, 130}, {900, 64}, Color::FromHex("#bfe6ff"))
             ->gameObject();
    view->frozen->SetActive(false);
    bossBar->SetActive(false);
    view->testMode =
        &MakeLabel(root, "txtTestMode", "TEST MODE", 34, {450, 454}, {320, 56}, kTestModeInk)->gameObject();
    view->testMode->SetActive(false);

    // Magazine display and reload.
    GameObject* mag = Place(root, "WeaponShell", 20, 104, {260, 120});
    Picture(mag, "sprites/ui/hud/magazine_frame");
    GameObject* dark = MakeRect(mag, "imaShellBlack", {0, 4}, {192, 96});
    view->shellDark = Picture(dark, "");
    view->shellDark->color = Color{0.1f, 0.1f, 0.12f, 0.8f};
    GameObject* shellFill = MakeRect(mag, "imaBar", {0, 4}, {192, 96});
    view->shellFill = Picture(shellFill, "");
    view->shellFill->type = engine::Image::Type::Filled;
    // Rounds left over the magazine size, on the magazine's lower edge where the eye already looks.
    view->magazine = MakeLabel(mag, "txtMagazine", "", 34, {0, -44}, {220, 44});
    engine::Button* reload =
        MakeIconButton(root, "buResetGun", "sprites/ui/icons/reload", {-960 + 290 + 50, 540 - 100 - 50}, false, 100);
    // The reload ring round the button: 20 dots that light clockwise from the top over the reload's 2 s.
    GameObject* ring = MakeRect(&reload->gameObject(), "ReloadRing", {0, 0}, {140, 140});
    constexpr int kDots = 20;
    for (int i = 0; i < kDots; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kDots;
        view->reloadDots.push_back(MakePicture(ring, "Dot" + std::to_string(i), "sprites/ui/hud/reload_dot",
                                               {62 * std::sin(a), 62 * std::cos(a)}, {20, 20}));
    }
    view->reloadRing = ring;
    ring->SetActive(false);
    engine::Button* pause =
        MakeIconButton(root, "buPause", "sprites/ui/icons/pause", {-960 + 1776 + 64, 540 - 16 - 64});

    // The weapon bar: five slots from the bottom left, ending 20 px short of the "1/2" toggle so the fifth gun
    // and the toggle read as two buttons.
    GameObject* weapons = Place(root, "PANEL_WEAPON", 20, 950, {1020, 120});
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = MakeRect(weapons, "Slot" + std::to_string(i), {-412.0f + 206.0f * static_cast<float>(i), 0}, {196, 120});
        AddImage(slot, "sprites/ui/hud/weapon_slot");
        GameObject* icon = MakeRect(slot, "imaIcon", {0, 6}, {168, 84});
        engine::Image* iconImage = Picture(icon, "");
        engine::Text* ammo =
            MakeLabel(slot, "txtAmmo", "", 43, {36, -36}, {110, 50}, Color::white(), engine::TextAnchor::MiddleRight);
        auto* chooser = slot->AddComponent<ButtonChooseWeapon>();
        chooser->iIndexOfWeapon = i;
        chooser->buChoose = slot;
        chooser->onChanged = [iconImage, ammo](const ButtonChooseWeapon& b) {
            iconImage->sprite = engine::LoadSprite(b.imaIcon);
            ammo->text = b.txtAmmo.text;
            ammo->fontSize = b.txtAmmo.fontSize;
            ammo->fontStyle = b.txtAmmo.bold ? engine::FontFace::Bold : engine::FontFace::Regular;
        };
        engine::Button* button = slot->AddComponent<engine::Button>();
        button->onClick.AddListener([chooser] { chooser->Choose(); });
        hud.slots.push_back(chooser);
    }

    // The support panel, hidden until the toggle shows it.
    GameObject* panel = Place(root, "PANEL_SUPPORT", 20, 946, {600, 128});
    static const char* const kIcons[] = {"sprites/supports/icon_grenade", "sprites/supports/icon_freeze",
                                         "sprites/supports/icon_poison", "sprites/supports/icon_big_bomb"};
    if (supports) {
        for (size_t i = 0; i < supports->SUPPORT_UI.LIST_UI_SUPPORT.size() && i < 4; ++i) {
            TheSupportManager::SupportUI::Unit& unit = supports->SUPPORT_UI.LIST_UI_SUPPORT[i];
            GameObject* b = MakeRect(panel, "buUse" + std::to_string(i), {-225.0f + 150.0f * static_cast<float>(i), 0}, {128, 128});
            engine::Image* face = AddImage(b, "sprites/ui/hud/support_button");
            GameObject* icon = MakeRect(b, "Icon", {0, 4}, {96, 96});
            engine::Image* iconImage = Picture(icon, kIcons[static_cast<int>(unit.eSupport)]);
            GameObject* badge = MakeRect(b, "Badge", {46, 46}, {52, 52});
            Picture(badge, "sprites/ui/hud/count_badge");
            engine::Text* count = MakeLabel(badge, "txtValue", "", 26, {0, 0}, {52, 52});
            unit.buUse = b;
            unit.onChanged = [face, iconImage, count](const TheSupportManager::SupportUI::Unit& u) {
                face->color = u.colorOfButton;
                iconImage->color = u.colorOfButton;
                count->text = u.txtValue;
            };
            engine::Button* button = b->AddComponent<engine::Button>();
            const TheEnumManager::SUPPORT kind = unit.eSupport;
            button->onClick.AddListener([supports, kind] {
                switch (kind) {
                    case TheEnumManager::SUPPORT::grenade:
                        supports->UseSupport_Grenade();
                        break;
                    case TheEnumManager::SUPPORT::freeze:
                        supports->UseSupport_Freeze();
                        break;
                    case TheEnumManager::SUPPORT::poison:
                        supports->UseSupport_Poison();
                        break;
                    case TheEnumManager::SUPPORT::big_bomb:
                        supports->UseSupport_Bigbomb();
                        break;
                }
            });
        }
    }
    panel->SetActive(false);
    engine::Button* toggle = MakeIconButton(root, "buCallSupport", "", {-960 + 620 + 64 + 440, 540 - 946 - 64}, true);
    view->toggleLabel = MakeLabel(&toggle->gameObject(), "Label", "1/2", 40, {0, 4}, {120, 60});
    // The two panels' icons beside the toggle, in its "1/2" order: the gun for the weapon bar, the grenade for
    // the supports; the one on screen bright. To its right, as the weapon bar comes up close to its left edge.
    const Vector2 at = engine::RectOf(toggle->gameObject()).anchoredPosition();
    view->toggleGun = MakePicture(root, "imaPanelWeapon", "sprites/ui/hud/panel_gun", {at.x + 112, at.y}, {76, 76});
    view->toggleSupport =
        MakePicture(root, "imaPanelSupport", "sprites/supports/icon_grenade", {at.x + 192, at.y}, {76, 76});

    hud.weaponPanel = weapons;
    hud.supportPanel = panel;
    hud.reload = &reload->gameObject();
    hud.pause = &pause->gameObject();
    hud.toggle = &toggle->gameObject();
    if (controller) {
        controller->m_BossHpBar.objBarObject = bossBar;
        controller->objLastWave = banner;
        controller->PANEL_WEAPON = weapons;
        controller->PANEL_SUPPORT = panel;
        controller->buResetGun = hud.reload;
        controller->buPause = hud.pause;
        controller->buCallSupport = hud.toggle;
        for (engine::Button* b : {reload, pause, toggle})
            b->onClick.AddListener([controller, b] { controller->SetButtonUI(&b->gameObject()); });
    }
    return hud;
}

}  // namespace content
