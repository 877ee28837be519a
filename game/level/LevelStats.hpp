// What the victory popup tells of the level just played: zombies killed, accuracy (shots that hit at least one
// zombie over shots fired) and the time taken (game time while the level was being played, so a pause or the
// freeze key does not count). One per gameplay scene, on the controller's object, reached through Instance().
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"

class GunData;
class Zombie;

class LevelStats : public engine::Component, public engine::Singleton<LevelStats> {
public:
    int iZombiesKilled = 0;
    int iShotsFired = 0;
    int iShotsHit = 0;
    float fSecondsPlayed = 0;

    // A shot's impact (the serial TheEventManager gave it) struck a zombie; each impact counts once however
    // many zombies it struck.
    void NoteHit(uint64_t impact);
    // 0..100, rounded down; 0 with no shot fired.
    int AccuracyPercent() const;
    // "23 zombies  ·  87% accuracy  ·  2:05"
    std::string ResultsLine() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleZombieDie(Zombie* _zombie);
    void HandleWeaponShot(GunData* _gun);

private:
    uint64_t _lastImpact = 0;
};
