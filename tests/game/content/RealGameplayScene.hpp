// The real Gameplay scene as the game builds it, over the data managers of a new save (the arsenal's world):
// the menu's and the gameplay's content registered, the scene loaded and its first frames run.
#pragma once

#include <gtest/gtest.h>

#include "game/arsenal/ArsenalWorld.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace content_test {

class RealGameplayScene : public arsenal_test::ArsenalWorld {
protected:
    void TearDown() override {
        TheLevel::configOverride = nullptr;
        ArsenalWorld::TearDown();
    }
    // `config` replaces the level's configuration file (none: the record's level as authored).
    void LoadTheRealScene(LevelData* config = nullptr) {
        TheLevel::configOverride = config;
        content::RegisterMenuContent();
        content::RegisterGameplayContent();
        ASSERT_TRUE(world->LoadSceneNow("Gameplay"));
        Step(2);
        ASSERT_NE(TheObjectPoolingManager::Instance(), nullptr);
        ASSERT_NE(MainCode_Gameplay::Instance(), nullptr);
    }
    MainCode_Gameplay& Controller() { return *MainCode_Gameplay::Instance(); }
};

}  // namespace content_test
