// Ready-made, inactive copies of the gameplay scene's short-lived objects (bullets, rockets, flames, thrown
// supports, explosions, blood, damage numbers, freeze and fire overlays), so that firing and hitting never
// build objects in the middle of play. A scene component, one per scene, reached through Instance(); it also
// holds the templates of the few effects that are copied directly instead of pooled.
//
// Use: `TheObjectPoolingManager::Instance()->GetObjectPooling(kind)->GetObject()`, then place and configure the
// object, then activate it. There is no release call: an object is free again once it is inactive (each pooled
// object deactivates itself when its job ends).
//
// Pooled copies are built inactive, so a pooled object's Awake and first OnEnable run when it is first
// activated, after the requester has placed and configured it: its Awake must not reset what a requester sets.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Singleton.hpp"
#include "engine/core/World.hpp"
#include "game/core/TheEnumManager.hpp"

class TheObjectPoolingManager : public engine::Component, public engine::Singleton<TheObjectPoolingManager> {
public:
    // Where a waiting object sits: far off screen.
    static constexpr engine::Vector3 kPoolPosition{100, 100, 0};

    // One pooled kind, set in the scene.
    struct PoolingObject {
        TheEnumManager::POOLING_OBJECT ePoollingObject = TheEnumManager::POOLING_OBJECT::bullet;
        engine::Prefab objPrefab;  // the template copied for this kind
        // The scene gives the list its length: that many copies are made at start, replacing whatever the scene
        // put in the slots.
        std::vector<engine::Ref<engine::GameObject>> LIST_POOL;
        int iTotalObject = 0;  // the number of objects in LIST_POOL

        // The scene's way to write one entry: kind, template and initial number of copies.
        static PoolingObject Make(TheEnumManager::POOLING_OBJECT kind, engine::Prefab prefab, int initialCount);

        // The first object of this kind that is not active in the hierarchy (itself or a parent inactive); when
        // all are in use, one new inactive copy is appended and returned. Null only if the template builds nothing.
        engine::GameObject* GetObject();

        // Start-up: fills every slot with a new inactive copy.
        void Init();

    private:
        engine::GameObject* CreateCopy() const;
    };

    std::vector<PoolingObject> LIST_POOLING_OBECJT;
    int iTotalObjectPooling = 0;  // entries of LIST_POOLING_OBECJT, counted at start

    // Effect templates copied directly, set in the scene.
    engine::Prefab prefabBigBlood;       // the big blood splash of a dying boss
    engine::Prefab prefabBloodBoss;      // the boss's blood at the end of its death sequence
    engine::Prefab prefabExplosionBoss;  // the boss's explosion at the end of its death sequence
    engine::Prefab preabFireOfHome_level1;
    engine::Prefab preabFireOfHome_level2;
    engine::Prefab preabFireOfHome_level3;
    engine::Prefab prefabWhiteFlash;  // the white flash of the big bomb

    // The scene's way to add a pooled kind: `count` copies of `prefab` are made at start. A kind is served by one
    // entry: a second one is refused (an error names both templates, the first stays) unless `how` is Replace.
    // True when the entry now serves the kind.
    bool AddPooling(TheEnumManager::POOLING_OBJECT kind, const engine::Prefab& prefab, int count,
                    engine::Registration how = engine::Registration::KeepFirst);

    // The entry serving `kind`, or null when the scene did not configure it.
    PoolingObject* GetObjectPooling(TheEnumManager::POOLING_OBJECT kind);

    void Awake() override;
};
