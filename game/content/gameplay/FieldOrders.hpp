// The sorting orders of the gameplay field, back to front, in one place so the scene's parts stack as the art
// guide lays them out: the battlefield behind everything, the home's wall, fires and defense lines, blood on the
// ground, the characters, effects, shots and projectiles, the damage numbers, the foreground frame, the flash.
#pragma once

namespace content {

inline constexpr int kOrderBackground = -100;
inline constexpr int kOrderHomeWall = -55;
inline constexpr int kOrderDefense = -54;  // the thorn line one above the metal plates
inline constexpr int kOrderHomeFire = -50;
inline constexpr int kOrderGroundEffects = 8;  // blood on the ground, the freeze area
inline constexpr int kOrderZombies = 10;
inline constexpr int kOrderSoldier = 10;
inline constexpr int kOrderEffects = 20;  // bursts, flames, ice, explosions, falling items
inline constexpr int kOrderShots = 25;    // the zombies' and bosses' shots
inline constexpr int kOrderNumbers = 30;
inline constexpr int kOrderGun = 30;
inline constexpr int kOrderProjectiles = 40;  // the player's bullets, rockets, thrown supports, the target marker
inline constexpr int kOrderFrame = 70;        // the foreground frame over the lane's edges
inline constexpr int kOrderFlash = 90;

}  // namespace content
