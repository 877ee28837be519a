// A World with a Graphics on a chosen backend, a main camera at the origin, and helpers to make sprites
// without files. The World goes first at tear-down, so its renderers unregister before the Graphics goes.
#pragma once

#include <cmath>
#include <memory>

#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/WorldFixture.hpp"

namespace testing_support {

class RenderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto rec = std::make_unique<engine::RecordingBackend>(engine::Vector2{1920, 1080}, /*keep=*/true);
        recorder = rec.get();
        graphics = std::make_unique<engine::Graphics>(std::move(rec));
        graphics->Install(*world);
        cameraObject = world->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        graphics.reset();
    }

    // A 100x100 px texture-less sprite: 1x1 world units, centred pivot.
    engine::Sprite MakeSprite(float w = 100, float h = 100) {
        engine::Sprite s;
        s.texture = &fakeTexture;
        s.rect = {0, 0, w, h};
        s.pivot = {w / 2, h / 2};
        return s;
    }

    // A sprite renderer on a new object; `id` goes into the red channel so the recorded quad can be told apart.
    engine::SpriteRenderer* AddSprite(const engine::Sprite* sprite, engine::Vector3 pos, int order, int id) {
        auto* g = world->CreateObject("sprite" + std::to_string(id));
        g->transform().SetPosition(pos);
        auto* r = g->AddComponent<engine::SpriteRenderer>(sprite);
        r->sortingOrder = order;
        r->color = {static_cast<float>(id) / 255.0f, 1, 1, 1};
        return r;
    }
    static int IdOf(const engine::ScreenQuad& q) { return static_cast<int>(std::lround(q.color.r * 255.0f)); }
    std::vector<int> DrawnIds() const {
        std::vector<int> ids;
        ids.reserve(recorder->recorded.size());
        for (const auto& q : recorder->recorded)
            ids.push_back(IdOf(q));
        return ids;
    }

    engine::Texture fakeTexture = [] {
        engine::Texture t;
        t.width = t.height = 100;
        return t;
    }();
    engine::RecordingBackend* recorder = nullptr;
    std::unique_ptr<engine::Graphics> graphics;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace testing_support
