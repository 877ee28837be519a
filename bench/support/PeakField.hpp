#pragma once
// The level's peak field for benchmarks: a gameplay scene's zombie manager filled with walkers and flyers of
// seven kinds spread over the lane, and a way to keep it full for the whole run: walkers that reached the wall
// go back to the right, and (on a mortal field) the dead come back at the right edge with a fresh health, as
// the waves would send new ones.
#include <vector>

class Zombie;

namespace bench_support {
// Mortal zombies have the health the level gives them; the others cannot die.
std::vector<Zombie*> FillPeakField(int count, bool mortal = false);
void KeepFieldFull(const std::vector<Zombie*>& alive, const Zombie* except = nullptr);
}  // namespace bench_support
