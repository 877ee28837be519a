// The real Gameplay scene as the game builds it, with the data managers of a new save: every template and pool
// entry of its parts registered once, and the smoke the rockets and the bosses' shells leave.
#include "game/content/gameplay/GameplayScene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/content/RealGameplayScene.hpp"

namespace {

using PO = TheEnumManager::POOLING_OBJECT;

class GameplaySceneTest : public content_test::RealGameplayScene {};

// A second registration of a template name or a second pool entry of a kind would mean one of them is dead
// scene data: the scene refuses it with an error, and the game's own content has none.
TEST_F(GameplaySceneTest, EveryTemplateAndPoolEntryIsRegisteredOnce) {
    engine::LogCapture log;
    LoadTheRealScene();
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

// The rocket's and the boss shells' smoke is one pool whose puffs carry SmockOfBazoka: each frame at full speed
// a puff fades by 0.008 and rises by 0.01 units, and it is gone after about 125 frames.
TEST_F(GameplaySceneTest, TheSmokePoolServesFadingPuffs) {
    LoadTheRealScene();
    TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
    int smokeEntries = 0;
    for (const auto& entry : pools->LIST_POOLING_OBECJT)
        smokeEntries += entry.ePoollingObject == PO::smock_of_bazoka;
    EXPECT_EQ(smokeEntries, 1);
    auto* pool = pools->GetObjectPooling(PO::smock_of_bazoka);
    ASSERT_NE(pool, nullptr);
    engine::GameObject* obj = pool->GetObject();
    ASSERT_NE(obj, nullptr);
    obj->transform().SetPosition({1, 2, 0});
    obj->SetActive(true);
    auto* puff = obj->GetComponent<SmockOfBazoka>();
    ASSERT_NE(puff, nullptr) << "the smoke pool copies " << pool->objPrefab.name;
    ASSERT_EQ(MainCode_Gameplay::Instance()->eGameStatus, MainCode_Gameplay::GAME_STATUS::playing);
    Step();
    EXPECT_NEAR(puff->m_Color.a, 1 - 0.008f, 1e-5f);
    EXPECT_NEAR(obj->transform().position().y, 2.01f, 1e-5f);
    Step(125);
    EXPECT_FALSE(obj->activeSelf());
}

}  // namespace
