/*
 * Shows a bolt between two points by enabling a line renderer, and hides it again through a
 * delayed call. Each showing swaps the material, so one bolt looks different from the next. The
 * renderer is switched off whenever the object is enabled, so a bolt becomes visible only through
 * ShowThunder.
 */
#include "game/arsenal/ElectricLine.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/BulletFire.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using engine::Vector2;
using engine::Vector3;

void ElectricLine::OnEnable() {
    if (!line_renderer) line_renderer = gameObject().GetComponent<engine::LineRenderer>();
    if (line_renderer) line_renderer->SetEnabled(false);
}

void ElectricLine::Shot(Vector3 _start, Vector3 _target) {
    ShowThunder();
    if (line_renderer) line_renderer->points.assign({_start, _target});  // in place: a bolt a shot, no new list
    Invoke(&ElectricLine::HideThunder, kVisibleSeconds);
}

void ElectricLine::ShowThunder() {
    // The lookup is repeated here for a bolt shown before OnEnable has found the renderer; with no
    // renderer the calls change nothing on screen.
    if (!line_renderer) line_renderer = gameObject().GetComponent<engine::LineRenderer>();
    if (iIndexOfMaterial == 1) {
        if (line_renderer) line_renderer->material = maThunder1;
        iIndexOfMaterial = 2;
    } else {
        if (line_renderer) line_renderer->material = maThunder2;
        iIndexOfMaterial = 1;
    }
    if (line_renderer) line_renderer->SetEnabled(true);
}

void ElectricLine::HideThunder() {
    if (line_renderer) line_renderer->SetEnabled(false);
}
