/*
 * Decides each attempt under one mutex: sweep the table if due, drop the key's expired times, then
 * count what is left against the limit.
 */
#include "server/RateLimiter.hpp"

#include <iterator>

namespace accounts {

RateLimiter::RateLimiter(int attemptsPerWindow, Clock clock) : _limit(attemptsPerWindow), _clock(std::move(clock)) {}

bool RateLimiter::Allow(const std::string& key) {
    const auto now = _clock();
    std::lock_guard lock(_mutex);
    if (now >= _nextSweep) {
        std::erase_if(_attempts,
                      [&](const auto& entry) { return entry.second.empty() || entry.second.back() <= now - kWindow; });
        _nextSweep = now + kWindow;
    }
    auto& times = _attempts[key];
    // A time exactly 60 s old has expired: an attempt at 0 s no longer counts at 60 s.
    while (!times.empty() && times.front() <= now - kWindow)
        times.pop_front();
    if (static_cast<int>(times.size()) >= _limit) return false;
    times.push_back(now);
    return true;
}

}  // namespace accounts
