/*
 * Each activation restores the puff to full size and opacity at a random angle; Update then fades,
 * lifts and shrinks it by fixed amounts per frame. Since the steps ignore the frame's length, the
 * pace follows the frame rate.
 */
#include "game/arsenal/SmockOfBazoka.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/Bullet.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/BulletFire.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using engine::Vector2;
using engine::Vector3;

void SmockOfBazoka::Awake() {
    m_gameobject = &gameObject();
    m_tranform = &transform();
    m_SpriteRenderder = gameObject().GetComponent<engine::SpriteRenderer>();
    // Kept once as the size to restore: Update shrinks the live scale, and a reused puff would
    // otherwise start at the size it last ended with.
    vOriginalScale = m_tranform->localScale();
}

void SmockOfBazoka::OnEnable() {
    m_tranform->SetRotation(static_cast<float>(engine::Random::Range(0, 360)));
    vCurrentScale = vOriginalScale;
    m_tranform->SetLocalScale(vCurrentScale);
    // The spawner must place the object before activating it, because Update writes positions from
    // this copy.
    vCurrentPos = Vector2(m_tranform->position());
    m_Color = engine::Color{1, 1, 1, 1};
    if (m_SpriteRenderder) m_SpriteRenderder->color = m_Color;
}

void SmockOfBazoka::Update() {
    // Slow or fast motion freezes the puff just as a pause does.
    if (engine::Time::timeScale() != 1.0f) return;
    m_Color.a -= 0.008f;
    if (m_SpriteRenderder) m_SpriteRenderder->color = m_Color;
    if (m_Color.a <= 0) {
        gameObject().SetActive(false);
        return;
    }
    vCurrentPos.y += 0.01f;
    m_tranform->SetPosition(Vector3(vCurrentPos.x, vCurrentPos.y, 0));
    vCurrentScale -= _temp;
    m_tranform->SetLocalScale(vCurrentScale);
}
