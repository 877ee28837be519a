// A World for the level map and the check-in popup: the content the start-up registers, the persistent managers
// with every popup, a 1920x1080 screen (unless the test sets another), and taps on a button's centre through the
// real pointer path (press, release on the next frame), as a player gives them. The live services answer, except
// the tutorial gate and the online account, which the test sets, and scene changes, which are also recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/ui/Button.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/content/levelselection/LevelSelectionScene.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/screens/ButtonLevel.hpp"
#include "game/screens/MainCode_LevelSelection.hpp"
#include "game/services/PresentationWorld.hpp"
#include "support/UiTaps.hpp"

namespace map_test {

// The live services with the tutorial gate and the account seam answered by the test.
class MapServices : public content::LiveServices {
public:
    bool checkRightInput = true;
    bool conducting = false;
    bool netLive = false;
    bool nftLive = false;
    std::vector<SCENE> scenes;  // every scene change asked for

    bool IsCheckRightInput() override { return checkRightInput; }
    bool IsConducting() override { return conducting; }
    bool isNetLive() override { return netLive; }
    bool isNFTLive() override { return nftLive; }
    void LoadScene(SCENE scene) override {
        scenes.push_back(scene);
        LiveServices::LoadScene(scene);
    }

    MapServices() : _previous(InstallServices(this)) {}
    ~MapServices() override { InstallServices(_previous); }
    MapServices(const MapServices&) = delete;
    MapServices& operator=(const MapServices&) = delete;

private:
    GameServices* _previous;
};

class MapWorld : public presentation_test::PresentationWorld {
protected:
    using POP_UP = TheUiManager::POP_UP;

    void SetUp() override {
        PresentationWorld::SetUp();
        graphics = MakeGraphics();
        graphics->Install(*world);
        engine::Input::SetScreenSize(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
        // What the start-up registers before the first scene: the menu, the map with the check-in popup, the
        // reward popup.
        content::RegisterMenuContent();
        content::RegisterLevelSelectionContent();
        content::RegisterGameplayContent();
        world->BeginBuild();
        content::BuildPersistentManagers(*world);
        world->EndBuild();
        Step();  // the data manager has loaded (here: made) the record
        ui = TheUiManager::Instance();
        data = TheDataManager::Instance();
        upgrades = TheUpgradeManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(data, nullptr);
    }

    void TearDown() override {
        PresentationWorld::TearDown();  // the World first: its renderers go before the Graphics
        graphics.reset();
    }
    // Sprites load through a Graphics; these tests draw nothing (the picture tests give a software one).
    virtual std::unique_ptr<engine::Graphics> MakeGraphics() {
        return std::make_unique<engine::Graphics>(std::make_unique<engine::NullRenderBackend>());
    }

    // Asks for the map as the menu's play button does and steps through the fade until the map has been running
    // for 0.1 s.
    void LoadMap() {
        ui->LoadScene(TheUiManager::SCENE::LevelSelection);
        for (int i = 0; i < 120 && ui->bLoadingScene; ++i)
            Step();
        map = MainCode_LevelSelection::Instance();
        ASSERT_NE(map, nullptr);
    }
    // The map, its board filled and its animation played, so every level spot takes touches. The check-in, when
    // due, shows half a second after the scene started, before this returns.
    MainCode_LevelSelection* OpenMap() {
        LoadMap();
        StepSeconds(1);
        return map;
    }
    // A record whose check-in has been taken today, so the map opens without the check-in popup.
    void CheckedInToday() {
        record().iCurrentDay = 0;
        const CalendarDate today = GameClock::Today();
        record().iCheckInDay = today.day;
        record().iCheckInMonth = today.month;
        record().iCheckInYear = today.year;
    }
    void Won(std::vector<int> stars) { record().LIST_STAR = std::move(stars); }

    // The window pixel at the centre of a UI element, through its canvas's placement.
    static engine::Vector2 ScreenOf(engine::GameObject& obj) { return testing_support::ScreenCentre(obj); }
    void Tap(engine::GameObject& obj) {
        const engine::Vector2 p = ScreenOf(obj);
        input->Press(p);
        Step();
        input->Release(p);
        Step();
    }
    void Tap(engine::Button* b) { Tap(b->gameObject()); }
    void Tap(int slot) { Tap(map->LevelButton(slot)->gameObject()); }
    // A key pressed for one frame and let go in the next (so the same key can follow at once).
    void KeyTap(engine::Key k) {
        input->KeyTap(k);
        Step(2);
    }

    bool Showing(POP_UP p) const { return ui->isShowing(p); }

    engine::Vector2 screenSize{1920, 1080};  // a picture test sets its own before SetUp
    std::unique_ptr<engine::Graphics> graphics;
    MapServices mapServices;  // over the fixture's live services
    MainCode_LevelSelection* map = nullptr;
};

}  // namespace map_test
