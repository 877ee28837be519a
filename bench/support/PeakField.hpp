#pragma once
// The level's peak field for benchmarks: a gameplay scene's zombie manager filled with walkers and flyers of
// seven kinds that cannot die, spread over the lane, and a way to send the walkers that reached the wall back
// to the right so the field stays full for the whole run.
#include <vector>

class Zombie;

namespace bench_support {
std::vector<Zombie*> FillPeakField(int count);
void KeepFieldFull(const std::vector<Zombie*>& alive, const Zombie* except = nullptr);
}  // namespace bench_support
