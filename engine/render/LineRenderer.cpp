/*
 * Queues a strip of points as one Polyline, or nothing when there are fewer than two points or no
 * alpha. Out-of-range indices passed to SetPosition are ignored.
 */
#include "engine/render/LineRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && static_cast<size_t>(index) < points.size()) points[static_cast<size_t>(index)] = p;
}

void LineRenderer::Submit(DrawList& list) {
    if (points.size() < 2 || material.color.a <= 0) return;
    const std::vector<Vector3>* pts = &points;
    if (!useWorldSpace) {
        // The polyline gets a pointer to its points, so transformed ones live in a member that
        // outlasts this call.
        _world.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            _world[i] = transform().TransformPoint(points[i]);
        pts = &_world;
    }
    Polyline line;
    line.points = pts;
    line.width = width;
    line.texture = material.texture;
    line.color = material.color;
    line.sortingOrder = sortingOrder;
    line.z = transform().position().z;
    list.Add(line);
}

}  // namespace engine
