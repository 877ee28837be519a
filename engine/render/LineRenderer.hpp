// A strip of straight segments through world points (a laser, a lightning arc, an aim guide). Its material is a
// texture and a colour, swappable at any time (the stun gun changes its beam). Points are world positions
// unless useWorldSpace is false, in which case they are relative to the object's transform.
#pragma once

#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

struct LineMaterial {
    const Texture* texture = nullptr;  // stretched along each segment; null: flat colour
    Color color = Color::white();
};

class LineRenderer : public Renderer2D {
public:
    std::vector<Vector3> points;
    float width = 0.1f;
    LineMaterial material;
    bool useWorldSpace = true;

    void SetPositions(std::vector<Vector3> p) { points = std::move(p); }
    void SetPosition(int index, Vector3 p);
    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int n) { points.resize(n > 0 ? static_cast<size_t>(n) : 0); }

    void Submit(DrawList& list) override;

private:
    std::vector<Vector3> _world;
};

}  // namespace engine
