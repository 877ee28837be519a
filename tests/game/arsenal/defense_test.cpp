// The defense lines: one pool of hit points, spill-over from unit to unit, the bar, the home fires, game over.
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/ArsenalWorld.hpp"
#include "game/data/DefenseData.hpp"

namespace arsenal_test {
namespace {

using D = TheEnumManager::DEFENSE;

class DefenseTest : public ArsenalWorld {
protected:
    DefenseSystems& Defense() { return arsenal.soldier->DEFENSE_MANAGER; }
    // Units of exactly these HPs, in order, as the level would have made them.
    void SetUnits(const std::vector<std::pair<D, float>>& units) {
        DefenseSystems& d = Defense();
        d.LIST_DEFENSE.clear();
        for (auto [kind, hp] : units)
            d.LIST_DEFENSE.push_back({kind, hp, {}});
        d.iTotalDefenseUnit = static_cast<int>(units.size());
        d.fTotalDefense = d.GetCurrentDefense();
        d.iIndexOfFireOfHome = 1;
    }
    int Fires() const {
        int n = 0;
        for (const char* name : {"FireOfHome_1", "FireOfHome_2", "FireOfHome_3"})
            n += engine::FindObject(name) != nullptr;
        return n;
    }
};

TEST_F(DefenseTest, TheEquippedDefensesMakeOnePoolAndOnlyTheirOwnObjects) {
    DefenseData* metal = weapons->GetDefense(D::metal);
    metal->m_Data->bUnlocked = metal->m_Data->bEquiped = true;
    BuildScene();
    DefenseSystems& d = Defense();
    ASSERT_EQ(d.iTotalDefenseUnit, 2);
    EXPECT_EQ(d.LIST_DEFENSE[0]._defense, D::home);
    EXPECT_FALSE(d.LIST_DEFENSE[0].objDefense);  // the home is drawn by the battlefield
    ASSERT_TRUE(d.LIST_DEFENSE[1].objDefense);
    const float total =
        static_cast<float>(weapons->GetDefense(D::home)->GetDefense(TheEnumManager::ITEM_LEVEL::level_1) +
                           metal->GetDefense(TheEnumManager::ITEM_LEVEL::level_1));
    EXPECT_FLOAT_EQ(d.fTotalDefense, total);
    EXPECT_FLOAT_EQ(gameplay->imaHpBar, 1.0f);
    const std::string whole = std::to_string(static_cast<int>(total));
    EXPECT_EQ(gameplay->txtHp, whole + "/" + whole);
    // A zombie's blow arrives through the bus.
    TheEventManager::ZombieEvent_OnZombieAttack(10);
    EXPECT_FLOAT_EQ(d.fCurrentDefense, total - 10);
}

TEST_F(DefenseTest, DamageSpillsOverInListOrderAndLightsTheFires) {
    struct Case {
        std::vector<float> hits;
        float home, metal;
        std::string bar;
        int fires;
    };
    const Case cases[] = {
        {{350}, 0, 150, "150/500", 2},        // ratio 0.3 is not below 0.3
        {{100}, 200, 200, "400/500", 0},      // the first unit takes it all
        {{250}, 50, 200, "250/500", 1},       // 0.5
        {{300, 60}, 0, 140, "140/500", 3},    // 0.28: the third fire too
        {{0.5f}, 299.5f, 200, "499/500", 0},  // fractions truncate in the text
        {{450}, 0, 50, "50/500", 3},          // one heavy hit lights all three at once
    };
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        for (const char* name : {"FireOfHome_1", "FireOfHome_2", "FireOfHome_3"})
            while (engine::GameObject* f = engine::FindObject(name))
                engine::Destroy(f);
        SetUnits({{D::home, 300}, {D::metal, 200}});
        for (float h : c.hits)
            Defense().Reduce(h);
        EXPECT_FLOAT_EQ(Defense().LIST_DEFENSE[0].fDefenseValue, c.home);
        EXPECT_FLOAT_EQ(Defense().LIST_DEFENSE[1].fDefenseValue, c.metal);
        EXPECT_EQ(gameplay->txtHp, c.bar);
        EXPECT_EQ(Fires(), c.fires);
        EXPECT_EQ(gameplay->eGameStatus, MainCode_Gameplay::GAME_STATUS::playing);
        Step();  // removes the fires of this case
    }
}

TEST_F(DefenseTest, EachDefenseShowsItsDamage) {
    engine::Graphics graphics(std::make_unique<engine::NullRenderBackend>());  // so that sprites load
    for (D kind : {D::metal, D::thorn}) {
        DefenseData* d = weapons->GetDefense(kind);
        d->m_Data->bUnlocked = d->m_Data->bEquiped = true;
    }
    BuildScene();
    DefenseSystems& d = Defense();
    ASSERT_EQ(d.iTotalDefenseUnit, 3);
    auto shown = [](engine::GameObject* obj) {
        auto* r = obj ? obj->GetComponent<engine::SpriteRenderer>() : nullptr;
        std::string name = r && r->sprite ? r->sprite->name : "";
        return name.substr(name.rfind('/') + 1);
    };
    // Full: home 300, metal 200, thorn 100 (600 in all). The home wall follows the whole line, at the
    // thresholds where the home's fires light; the plates and the thorns follow their own unit.
    struct Case {
        float home, metal, thorn;
        const char *wall, *plates, *thorns;
    };
    const Case cases[] = {
        {300, 200, 100, "home_wall", "metal", "thorn"},
        {300, 101, 50, "home_wall", "metal", "thorn"},  // a unit at exactly half is not yet damaged
        {300, 99, 49, "home_wall", "metal_damaged", "thorn_damaged"},
        {60, 200, 100, "home_wall", "metal", "thorn"},  // the line at exactly 60 %
        {59, 200, 100, "home_wall_damaged1", "metal", "thorn"},
        {0, 140, 100, "home_wall_damaged1", "metal", "thorn"},  // 40 %
        {0, 139, 100, "home_wall_damaged2", "metal", "thorn"},
        {0, 80, 100, "home_wall_damaged2", "metal_damaged", "thorn"},     // 30 %
        {0, 0.01f, 100, "home_wall_damaged3", "metal_damaged", "thorn"},  // a sliver still stands
        {0, 0, 100, "home_wall_damaged3", "metal_wrecked", "thorn"},
        {0, 0, 0, "home_wall_damaged3", "metal_wrecked", "thorn_wrecked"},
        {300, 200, 100, "home_wall", "metal", "thorn"},  // the looks follow the numbers back up too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.home) + " " + std::to_string(c.metal) + " " + std::to_string(c.thorn));
        const float hp[] = {c.home, c.metal, c.thorn}, full[] = {300, 200, 100};
        for (int i = 0; i < 3; ++i) {
            d.LIST_DEFENSE[static_cast<size_t>(i)].fDefenseValue = hp[i];
            d.LIST_DEFENSE[static_cast<size_t>(i)].fFullValue = full[i];
        }
        d.fTotalDefense = 600;
        d.Reduce(0);
        EXPECT_EQ(shown(d.objHomeWall.get()), c.wall);
        EXPECT_EQ(shown(d.GetDefense(D::metal)->objDefense.get()), c.plates);
        EXPECT_EQ(shown(d.GetDefense(D::thorn)->objDefense.get()), c.thorns);
    }
}

TEST_F(DefenseTest, WithNoDefenseTheHomeWallStandsAsDrawn) {
    engine::Graphics graphics(std::make_unique<engine::NullRenderBackend>());
    weapons->GetDefense(D::home)->m_Data->bEquiped = false;
    BuildScene();
    const engine::SpriteRenderer* wall = Defense().objHomeWall->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(wall->sprite);
    EXPECT_EQ(wall->sprite->name, "sprites/world/defense/home_wall");
}

TEST_F(DefenseTest, ABreachEndsTheLevelOnceAndLaterHitsChangeNothing) {
    BuildScene();
    SetUnits({{D::home, 100}});
    Defense().Reduce(250);
    EXPECT_FLOAT_EQ(Defense().fCurrentDefense, 0);
    EXPECT_EQ(gameplay->txtHp, "0/100");
    EXPECT_FLOAT_EQ(gameplay->imaHpBar, 0);
    EXPECT_EQ(gameplay->eGameStatus, MainCode_Gameplay::GAME_STATUS::gameover);
    Defense().Reduce(5);
    EXPECT_FLOAT_EQ(Defense().fCurrentDefense, 0);
    EXPECT_FLOAT_EQ(Defense().GetFactorDefense(), 0);
    EXPECT_EQ(gameplay->eGameStatus, MainCode_Gameplay::GAME_STATUS::gameover);
}

TEST_F(DefenseTest, WithNoDefenseTheBarReadsZeroOfZeroAndTheFirstBlowEndsTheLevel) {
    weapons->GetDefense(D::home)->m_Data->bEquiped = false;
    BuildScene();
    EXPECT_EQ(Defense().iTotalDefenseUnit, 0);
    EXPECT_EQ(gameplay->txtHp, "0/0");
    EXPECT_FLOAT_EQ(Defense().GetFactorDefense(), 0);  // never a division by zero
    TheEventManager::ZombieEvent_OnZombieAttack(1);
    EXPECT_EQ(gameplay->eGameStatus, MainCode_Gameplay::GAME_STATUS::gameover);
}

}  // namespace
}  // namespace arsenal_test
