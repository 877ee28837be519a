// The HUD of the real Gameplay scene as widgets: the wave bar, the boss's HP bar, the last-wave banner and the
// test-mode label follow what the controller keeps, and show or hide as a player sees them.
#include "game/content/gameplay/Hud.hpp"

#include <gtest/gtest.h>

#include <string>

#include <memory>

#include "engine/core/Resources.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/RealGameplayScene.hpp"
#include "game/core/TheEventManager.hpp"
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

}  // namespace
