// A World drawn by SDL's software renderer into a surface, for tests that look at real pixels: the sprites come
// from a chosen asset folder (the old one is put back afterwards), rasters go to a disk cache of the test's
// own, and Open makes the Graphics and a main camera at the origin that clears to a chosen colour. The World
// goes first at tear-down, so its renderers unregister before the Graphics goes.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

namespace testing_support {

class SurfaceTest : public WorldTest {
protected:
    // `assetDir` is a whole path; `background` a "#rrggbb" colour.
    SurfaceTest(std::string assetDir, std::string background)
        : _assetDir(std::move(assetDir)), _background(std::move(background)) {}

    void SetUp() override {
        WorldTest::SetUp();
        _oldAssets = engine::Paths::AssetDir();
        engine::Paths::SetAssetDir(_assetDir);
    }
    void TearDown() override {
        WorldTest::TearDown();
        graphics.reset();
        engine::Paths::SetAssetDir(_oldAssets);
    }
    // A w x h surface to draw into, with the main camera.
    void Open(int w, int h) {
        graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(w, h));
        graphics->textures().SetDiskCacheDir(disk.path().string());
        graphics->Install(*world);
        auto* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::FromHex(_background.c_str());
    }

    engine::testing::TempDir disk;
    std::unique_ptr<engine::Graphics> graphics;

private:
    std::string _assetDir;
    std::string _background;
    std::string _oldAssets;
};

}  // namespace testing_support
