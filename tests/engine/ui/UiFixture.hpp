// A World at 1920x1080 with the UI's event system installed, and helpers that build elements by canvas
// coordinates. At 1080p one canvas unit is one window pixel: canvas (x, y) is window (960 + x, 540 - y).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawContext.hpp"
#include "engine/ui/UiRenderer.hpp"
#include "support/WorldFixture.hpp"

namespace testing_support {

// Records what gameplay code sees of the pointer in each Update.
class PointerProbe : public engine::Component {
public:
    void Update() override {
        if (engine::Input::GetMouseButtonDown()) ++downs;
        if (engine::Input::GetMouseButton()) ++held;
        if (engine::Input::GetMouseButtonUp()) ++ups;
        if (engine::Input::Raw().GetMouseButtonDown()) ++rawDowns;
    }
    int downs = 0, held = 0, ups = 0, rawDowns = 0;
};

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Input::SetScreenSize(1920, 1080);
        engine::EventSystem::Install(*world);
        engine::UiRenderer::ForgetTextures();
        probe = world->CreateObject("probe")->AddComponent<PointerProbe>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::EventSystem::Reset();
    }

    static engine::Vector2 Screen(float x, float y) { return {960 + x, 540 - y}; }

    engine::Canvas* MakeCanvas(int order = 0, const std::string& name = "Canvas") {
        return engine::CreateCanvas(*world, name, order);
    }
    // A centred-anchor element at canvas position `pos` (relative to the parent's centre) of size `size`.
    engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                engine::Vector2 size) {
        engine::GameObject* go = world->CreateObject(name, parent);
        engine::RectOf(*go).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return go;
    }
    engine::Image* ImageAt(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size) {
        return Element(parent, name, pos, size)->AddComponent<engine::Image>();
    }
    engine::Button* ButtonAt(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size, int* clicks) {
        engine::GameObject* go = Element(parent, name, pos, size);
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    std::string HitName(engine::Vector2 canvasPoint) {
        engine::Graphic* g = engine::EventSystem::Raycast(Screen(canvasPoint.x, canvasPoint.y));
        return g ? g->gameObject().name() : "";
    }

    PointerProbe* probe = nullptr;
};

}  // namespace testing_support
