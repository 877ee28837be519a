// Draws a sprite at its object's transform: the sprite's pivot at the object's position, turned by its world
// rotation, scaled by its lossy scale; tinted by `color`, mirrored by flipX/flipY. Within a sorting order,
// objects with larger z are drawn first (z = y puts lower zombies in front).
#pragma once

#include "engine/render/DrawList.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class SpriteRenderer : public Renderer2D {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* s) : sprite(s) {}

    const Sprite* sprite = nullptr;  // not owned (the texture cache or Resources keep it)
    Color color = Color::white();
    bool flipX = false, flipY = false;
    int subOrder = 0;  // a rig part's order within its character (same sorting order and z)

    // Unity-style spelling for code ported from the game's description.
    void SetSprite(const Sprite* s) { sprite = s; }
    // Loads and sets a sprite by resource path; false (and no change) when it cannot be loaded.
    bool SetSprite(std::string_view resourcePath);
    // The world bounds (x/y bottom-left) of the drawn sprite, for hit boxes and tests.
    RectF bounds() const;

    void Submit(DrawList& list) override;
};

}  // namespace engine
