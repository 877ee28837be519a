/*
 * Counts kills and shots from game events, adds up playing time each frame, and formats the totals
 * for display. Hits do not come from an event here: the code that lands a shot reports them
 * through NoteHit.
 */
#include "game/level/LevelStats.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"

void LevelStats::Awake() {
    RegisterInstanceIfNone(this);
}

void LevelStats::OnEnable() {
    TheEventManager::OnZombieDie.Subscribe(this, &LevelStats::HandleZombieDie);
    TheEventManager::OnWeaponShot.Subscribe(this, &LevelStats::HandleWeaponShot);
}

void LevelStats::OnDisable() {
    TheEventManager::OnZombieDie.Unsubscribe(this, &LevelStats::HandleZombieDie);
    TheEventManager::OnWeaponShot.Unsubscribe(this, &LevelStats::HandleWeaponShot);
}

void LevelStats::Update() {
    const MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (g && g->eGameStatus == MainCode_Gameplay::GAME_STATUS::playing) fSecondsPlayed += engine::Time::deltaTime();
}

void LevelStats::HandleZombieDie(Zombie* /*_zombie*/) {
    ++iZombiesKilled;
}

void LevelStats::HandleWeaponShot(GunData* /*_gun*/) {
    ++iShotsFired;
}

void LevelStats::NoteHit(uint64_t impact) {
    // Only the latest serial is remembered, so the strikes of one impact must arrive together: 5,
    // 5, 6 counts two hits. Serial 0 equals the starting value and does not count at first.
    if (impact == _lastImpact) return;
    _lastImpact = impact;
    ++iShotsHit;
}

int LevelStats::AccuracyPercent() const {
    // Also keeps the division below from dividing by zero. 7 hits in 8 shots give 700 / 8 = 87.
    if (iShotsFired <= 0) return 0;
    // A rocket's blast or a shot landing as a level ends may count a hit without its shot: never above 100.
    return std::min(100, iShotsHit * 100 / iShotsFired);
}

std::string LevelStats::ResultsLine() const {
    // Fractions are cut off: 125.9 seconds become 125 and print as 2:05.
    const int seconds = static_cast<int>(fSecondsPlayed);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d %s  \u00b7  %d%% accuracy  \u00b7  %d:%02d", iZombiesKilled,
                  iZombiesKilled == 1 ? "zombie" : "zombies", AccuracyPercent(), seconds / 60, seconds % 60);
    return buf;
}
