// The defense lines: one pool of hit points, spill-over from unit to unit, the bar, the home fires, game over.
#include "ArsenalWorld.hpp"
#include "game/data/DefenseData.hpp"

namespace arsenal_test {
namespace {

using D = TheEnumManager::DEFENSE;

class DefenseTest : public ArsenalWorld {
protected:
    DefenseSystems& Defense() { return arsenal.soldier->DEFENSE_MANAGER; }
    // Units of exactly these HPs, in order, as the level would have made them.
    void SetUnits(std::vector<std::pair<D, float>> units) {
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
