// A World for the tutorial: the persistent managers with the live services (the data fixture's folder and
// assets), a screen of one camera with two gated buttons A and B on a camera-space canvas, and helpers to build a
// tutorial system from steps of the test's own and to touch things where a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/content/shared/UiKit.hpp"
#include "game/content/tutorial/TutorialSystem.hpp"
#include "game/core/GameServices.hpp"
#include "game/services/PresentationWorld.hpp"
#include "game/services/StepTutorial.hpp"
#include "game/services/TheTutorialManager.hpp"
#include "support/UiTaps.hpp"

namespace tutorial_test {

using T = tutorial_kinds::TUTORIAL;
using POP_UP = TheUiManager::POP_UP;
using SCENE = TheUiManager::SCENE;

class TutorialWorld : public presentation_test::PresentationWorld {
protected:
    void SetUp() override {
        PresentationWorld::SetUp();
        engine::EventSystem::Reset();
        StartManagersWithStandInScenes();
        ASSERT_NE(ui, nullptr);
        // The data manager gives a new player the game's own tutorial system when its template is registered
        // (by an earlier test of this program); these tests build the systems they need.
        if (TheTutorialManager* m = TheTutorialManager::Instance()) engine::Destroy(&m->gameObject());
        engine::World::RegisterScene("TutorialScreen", [this](engine::World& w) { BuildScreen(w); });
        world->LoadSceneNow("TutorialScreen");
        Step();
    }

    // A camera and a canvas with the buttons A (left) and B (right), each counting its clicks behind the gate.
    void BuildScreen(engine::World& w) {
        engine::GameObject* camObj = w.CreateObject("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetLocalPosition({0, 0, -10});
        auto* camera = camObj->AddComponent<engine::Camera>();
        engine::Canvas* canvas =
            engine::CreateCanvas(w, "ScreenCanvas", 10, engine::Canvas::RenderMode::CameraSpace, camera);
        clicksA = clicksB = 0;
        a = content::MakeButton(&canvas->gameObject(), "A", content::ButtonStyle::Primary, "A", {-400, 0});
        b = content::MakeButton(&canvas->gameObject(), "B", content::ButtonStyle::Primary, "B", {400, 0});
        a->onClick.AddListener([this] {
            if (Services().IsCheckRightInput()) ++clicksA;
        });
        b->onClick.AddListener([this] {
            if (Services().IsCheckRightInput()) ++clicksB;
        });
    }

    // A tutorial system made of these steps (each tutorial of the game's order, most of them empty), woken.
    TheTutorialManager* Build(const std::vector<content::TutorialStep>& steps) {
        world->BeginBuild();
        engine::GameObject* root = content::BuildTutorialSystem(*world, steps, content::TutorialOrder());
        root->transform().SetPosition({0, 0, -2});
        world->EndBuild();
        return TheTutorialManager::Instance();
    }
    static content::TutorialStep StepOn(T tutorial, engine::Button*& button, float delay = 0.2f) {
        return {tutorial, delay, "Tap here.", [&button] { return button ? &button->gameObject() : nullptr; }};
    }

    engine::Vector2 At(engine::Button* button) { return testing_support::ScreenCentre(button->gameObject()); }
    void Tap(engine::Vector2 p) {
        input->Tap(p);
        Step(2);
    }
    TheTutorialManager::Tutorial& Tut(T t) { return *TheTutorialManager::Instance()->GetTutorial(t); }
    ThePlayerData& record() { return TheDataManager::Instance()->thisPlayerData; }

    engine::Button* a = nullptr;
    engine::Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
};

}  // namespace tutorial_test
