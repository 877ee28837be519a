/*
 * Grows and spins a flame through its transform. Awake cuts _scale to a twentieth once, so the
 * default adds 0.05 per physics step and a flame enabled at size 1 reaches 1.5 after ten.
 */
#include "game/arsenal/BulletFire.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using engine::Vector2;
using engine::Vector3;

void BulletFire::Awake() {
    m_tranform = &transform();
    _scale = _scale * 0.05f;
}

// Undoes the growth of the previous use; _euler is kept, so the spin carries on from its old
// angle.
void BulletFire::OnEnable() {
    m_tranform->SetLocalScale(Vector3(1, 1, 1));
}

void BulletFire::FixedUpdate() {
    if (!MainCode_Gameplay::IsPlayingAtFullSpeed()) return;
    _euler.z += _angle;
    m_tranform->SetLocalScale(m_tranform->localScale() + _scale);
    m_tranform->SetRotation(_euler.z);
}
