// The HUD of the real Gameplay scene as widgets: the wave bar, the boss's HP bar, the last-wave banner and the
// test-mode label follow what the controller keeps, and show or hide as a player sees them.
#include "game/content/gameplay/Hud.hpp"

#include <gtest/gtest.h>

#include <string>

#include <memory>

#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/content/RealGameplayScene.hpp"
#include "game/content/gameplay/FieldHints.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/Zombie.hpp"

namespace {

class HudTest : public content_test::RealGameplayScene {
protected:
    engine::GameObject* Widget(const std::string& path) {
        engine::GameObject* hud = engine::FindObject("ArsenalHud");
        engine::Transform* t = hud ? hud->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    engine::Image* ImageOf(const std::string& path) {
        engine::GameObject* obj = Widget(path);
        return obj ? obj->GetComponent<engine::Image>() : nullptr;
    }
    // A level of one wave of ordinary zombies: its first wave is its last.
    static LevelData OneWave() {
        LevelData d;
        d.iTotalWave = 1;
        d.iConfigSpecialStatus = -1;
        LevelData::Zombie z;
        z.ZOMBIE = TheEnumManager::ZOMBIE::zombie_1;
        d.LIST_ZOMBIE_IN_LEVEL.push_back(z);
        return d;
    }
};

TEST_F(HudTest, TheWaveBarFillsAndItsKnobRidesTheEnd) {
    LoadTheRealScene();
    engine::Image* fill = ImageOf("WaveBar/Fill");
    engine::GameObject* knob = Widget("WaveBar/Knob");
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(Widget("WaveBar")->activeInHierarchy());
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    const float left = engine::RectOf(*knob).anchoredPosition().x;
    Controller().m_ZombieWaveBar.UpdateBar(0.5f);
    Step();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    const float middle = engine::RectOf(*knob).anchoredPosition().x;
    Controller().m_ZombieWaveBar.UpdateBar(1.0f);
    Step();
    const float right = engine::RectOf(*knob).anchoredPosition().x;
    EXPECT_GT(middle, left);
    EXPECT_NEAR(middle - left, right - middle, 0.01f) << "the knob moves with the fill";
    EXPECT_NEAR(right - left, 464, 0.01f) << "across the whole fill";
}

TEST_F(HudTest, TheBossBarShowsWhileABossLivesAndFollowsItsHp) {
    LoadTheRealScene();
    engine::GameObject* bar = Widget("BossBar");
    engine::Image* fill = ImageOf("BossBar/imaBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(bar->activeSelf()) << "no boss yet";
    engine::GameObject* bossObj = engine::Instantiate(*engine::World::FindPrefab("Zombie_boss_frog"), {7, -1, 0});
    Zombie* boss = bossObj->GetComponent<Zombie>();
    ASSERT_TRUE(boss && boss->IsBoss());
    TheEventManager::ZombieEvent_Born(boss);
    EXPECT_TRUE(bar->activeSelf());
    Controller().m_BossHpBar.ShowBar(0.25f);
    Step();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    TheEventManager::ZombieEvent_Die(boss);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(HudTest, TheLastWaveBannerAnnouncesTheLastWaveThenGoes) {
    engine::Graphics graphics(std::make_unique<engine::NullRenderBackend>());  // so that sprites load
    LevelData config = OneWave();
    LoadTheRealScene(&config);
    engine::GameObject* banner = Widget("objLastWave");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeSelf());
    // The first wave of a one-wave level is its last: it begins 2 s after a shot strikes the start target.
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::colt_python,
                                                 {content::kStartTargetPosition.x, content::kStartTargetPosition.y},
                                                 0.5f, 20);
    StepSeconds(2.1f);
    ASSERT_TRUE(Controller().objLastWaveVisible);
    EXPECT_TRUE(banner->activeSelf());
    ASSERT_NE(ImageOf("objLastWave")->sprite, nullptr);
    EXPECT_EQ(ImageOf("objLastWave")->sprite->name, "sprites/ui/hud/last_wave_banner");
    StepSeconds(3.0f);
    EXPECT_FALSE(banner->activeSelf()) << "it leaves the top of the field clear again";
    EXPECT_TRUE(Controller().objLastWaveVisible);
}

TEST_F(HudTest, TheTestModeLabelShowsOnlyInDebugMode) {
    struct Case {
        TheDataManager::MODE mode;
        bool shown;
    };
    for (const Case& c : {Case{TheDataManager::MODE::Release, false}, Case{TheDataManager::MODE::Debug, true}}) {
        SCOPED_TRACE(c.shown ? "debug" : "release");
        data->eMode = c.mode;
        LoadTheRealScene();
        engine::GameObject* label = Widget("txtTestMode");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->activeSelf(), c.shown);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, "TEST MODE");
    }
}

// The support buttons show the stock from the first frame. Straight into a level the record is loaded in the
// data manager's Start, after the scene's Awakes: a stand-in fills the stock in its Start, as that load does.
class FillsStockInStart : public engine::Component {
public:
    void Start() override {
        for (int i = 0; i < 4; ++i)
            TheWeaponManager::Instance()->GetSupport(static_cast<TheEnumManager::SUPPORT>(i))->m_data->iCurrentValue =
                i + 1;
    }
};

TEST_F(HudTest, TheSupportCountsShowFromTheFirstFrame) {
    content::RegisterMenuContent();
    content::RegisterGameplayContent();
    engine::World::RegisterScene("GameplayAfterTheLoad", [](engine::World& w) {
        w.CreateObject("RecordLoad")->AddComponent<FillsStockInStart>();
        content::BuildGameplayScene(w);
    });
    ASSERT_TRUE(world->LoadSceneNow("GameplayAfterTheLoad"));
    Step();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* label = Widget("PANEL_SUPPORT/buUse" + std::to_string(i) + "/Badge/txtValue");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, std::to_string(i + 1));
        EXPECT_FLOAT_EQ(ImageOf("PANEL_SUPPORT/buUse" + std::to_string(i))->color.r, 1.0f) << "not greyed";
    }
}

// The magazine's number counts the rounds left over its size; a reload fills the ring round the reload button
// over its 2 s and then takes the ring away again.
TEST_F(HudTest, TheMagazineNumberAndTheReloadRingFollowTheGun) {
    LoadTheRealScene();
    StepSeconds(0.3f);  // the first gun is taken 0.2 s in
    HandOfWeapon* hand = Soldier::Instance()->WEAPON_MANAGER.CURRENT_WEAPON;
    ASSERT_NE(hand, nullptr);
    engine::Text* number = Widget("WeaponShell/txtMagazine")->GetComponent<engine::Text>();
    const int size = hand->MagazineSize();
    ASSERT_GT(size, 1);
    EXPECT_EQ(number->text, std::to_string(size) + "/" + std::to_string(size));
    hand->iAmmoInMagazine = size - 1;
    Step();
    EXPECT_EQ(number->text, std::to_string(size - 1) + "/" + std::to_string(size));

    engine::GameObject* ring = Widget("buResetGun/ReloadRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf()) << "no ring while no reload runs";
    auto lit = [&] {
        int n = 0;
        for (int i = 0; i < ring->transform().childCount(); ++i)
            n += ring->transform().GetChild(i)->gameObject().GetComponent<engine::Image>()->color.a == 1.0f;
        return n;
    };
    TheEventManager::PostEvent_OnResetMagazinBullet();
    Step();
    ASSERT_TRUE(hand->bLOADING_MAGAZINE());
    EXPECT_TRUE(ring->activeSelf());
    const int early = lit();
    StepSeconds(1.0f);
    const int half = lit();
    EXPECT_GT(half, early);
    EXPECT_NEAR(half, ring->transform().childCount() / 2.0, 2) << "half way through the 2 s";
    StepSeconds(1.1f);
    EXPECT_FALSE(hand->bLOADING_MAGAZINE());
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(number->text, std::to_string(size) + "/" + std::to_string(size));
}

// A wave's start shows "WAVE n" (the last wave keeps its own banner); a boss's arrival shows "BOSS INCOMING".
TEST_F(HudTest, BannersAnnounceEachWaveAndTheBoss) {
    LevelData config = OneWave();
    config.iTotalWave = 3;
    LoadTheRealScene(&config);
    engine::GameObject* banner = Widget("objWaveBanner");
    ASSERT_NE(banner, nullptr);
    engine::Text* words = Widget("objWaveBanner/txtBanner")->GetComponent<engine::Text>();
    EXPECT_FALSE(banner->activeSelf());
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::colt_python,
                                                 {content::kStartTargetPosition.x, content::kStartTargetPosition.y},
                                                 0.5f, 20);
    StepSeconds(2.1f);
    ASSERT_EQ(TheLevel::Instance()->iCurrentWave, 0);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(words->text, "WAVE 1");
    StepSeconds(2.0f);
    EXPECT_FALSE(banner->activeSelf()) << "it goes again";
    // The next wave's banner by the event alone (the waves' own pacing is tested with the level).
    TheLevel::Instance()->iCurrentWave = 1;
    TheEventManager::PostEvent_OnStartNewWave();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(words->text, "WAVE 2");
    TheLevel::Instance()->iCurrentWave = 2;  // the last: its own banner, not this one
    banner->SetActive(false);
    TheEventManager::PostEvent_OnStartNewWave();
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_TRUE(Widget("objLastWave")->activeSelf());

    engine::GameObject* bossObj = engine::Instantiate(*engine::World::FindPrefab("Zombie_boss_frog"), {7, -1, 0});
    TheEventManager::ZombieEvent_Born(bossObj->GetComponent<Zombie>());
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(words->text, "BOSS INCOMING");
}

// Space freezes the field with no popup up: a line says so, and goes with the second press.
TEST_F(HudTest, TheFreezeKeyShowsItsLine) {
    LoadTheRealScene();
    engine::GameObject* line = Widget("txtFrozen");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->activeSelf());
    input->KeyTap(engine::Key::Space);
    Step(2);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(line->GetComponent<engine::Text>()->text, "FROZEN \u2014 press Space");
    input->KeyTap(engine::Key::Space);
    Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(line->activeSelf());
}

// The toggle keeps its "1/2" label and lights the icon of the panel on screen.
TEST_F(HudTest, TheToggleLightsThePanelOnScreen) {
    LoadTheRealScene();
    engine::Image* gun = ImageOf("imaPanelWeapon");
    engine::Image* grenade = ImageOf("imaPanelSupport");
    ASSERT_TRUE(gun && grenade);
    EXPECT_GT(gun->color.a, grenade->color.a);
    Controller().SetButtonUI(Controller().buCallSupport);
    Step();
    EXPECT_EQ(Widget("buCallSupport/Label")->GetComponent<engine::Text>()->text, "2/2");
    EXPECT_GT(grenade->color.a, gun->color.a);
}

// Until the barrel is shot the level says how to start; the hint waits while a tutorial step shows.
TEST_F(HudTest, TheStartHintShowsUntilTheBarrelIsShotAndWaitsForATutorialStep) {
    LoadTheRealScene();
    engine::GameObject* hintObj = engine::FindObject("StartHint");
    ASSERT_NE(hintObj, nullptr);
    auto* hint = hintObj->GetComponent<content::StartHint>();
    EXPECT_TRUE(hint->IsShown());
    EXPECT_EQ(hint->line->text, "Shoot the barrel to start!");
    const float before = hint->ring->transform().localScale().x;
    StepSeconds(content::StartHint::kPulsePeriod / 4);
    EXPECT_NE(hint->ring->transform().localScale().x, before) << "it breathes";
    services.conducting = true;
    Step();
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FALSE(hint->line->enabled());
    services.conducting = false;
    Step();
    EXPECT_TRUE(hint->IsShown());
    TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::colt_python,
                                                 {content::kStartTargetPosition.x, content::kStartTargetPosition.y},
                                                 0.5f, 20);
    Step();
    EXPECT_FALSE(hintObj->activeInHierarchy()) << "it goes with the barrel";
}

// A mouse shows the reticle at the pointer, its ring the gun's spread; a touch shows a marker for a moment; a
// support being aimed, or a popup's pause, hides both.
TEST_F(HudTest, TheReticleRingIsTheSpreadAndATouchLeavesAShortMarker) {
    LoadTheRealScene();
    auto* reticle = engine::FindObject("AimReticle")->GetComponent<content::AimReticle>();
    ASSERT_NE(reticle, nullptr);
    engine::Camera* cam = engine::Camera::main();
    auto screen = [cam](engine::Vector2 w) {
        const engine::Vector3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
        return engine::Vector2{s.x, s.y};
    };
    input->Move(screen({3, 1}));
    Step(2);
    ASSERT_TRUE(reticle->IsRingShown());
    EXPECT_FLOAT_EQ(reticle->RingRadius(), HandOfWeapon::kSpreadRadius);
    EXPECT_NEAR(reticle->ring->transform().position().x, 3, 0.02f);
    EXPECT_NEAR(reticle->ring->transform().position().y, 1, 0.02f);
    EXPECT_FALSE(reticle->IsTouchMarkerShown());
    input->Move(screen({-8, 0}));  // over the home strip, where nothing aims
    Step(2);
    EXPECT_FALSE(reticle->IsRingShown());
    Controller().eInputType = MainCode_Gameplay::INPUT_TYPE::using_support;
    input->Move(screen({3, 1}));
    Step(2);
    EXPECT_FALSE(reticle->IsRingShown()) << "the support's marker shows instead";
    Controller().eInputType = MainCode_Gameplay::INPUT_TYPE::shooting;

    input->Press(screen({4, -2}), 0);
    Step();
    EXPECT_TRUE(reticle->IsTouchMarkerShown());
    EXPECT_FALSE(reticle->IsRingShown()) << "a finger hides a reticle under it";
    EXPECT_NEAR(reticle->touch->transform().position().x, 4, 0.02f);
    input->Release(0);
    StepSeconds(content::AimReticle::kTouchMarkerSeconds + 0.05f);
    EXPECT_FALSE(reticle->IsTouchMarkerShown());
}

}  // namespace
