// At most N attempts per key (a client address) in any 60 s: a sliding window of each key's last N attempt
// times. Keys whose window has passed are swept out once a minute, so the table holds only the addresses
// seen in the last minute. Safe to call from every HTTP thread.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace accounts {

class RateLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kWindow{60};

    explicit RateLimiter(int attemptsPerWindow, Clock clock = std::chrono::steady_clock::now);

    // Counts an attempt by `key`; false when the key has used up its attempts (a refused attempt is not
    // counted, so a client that waits a minute is let in again however often it knocked).
    bool Allow(const std::string& key);

private:
    int _limit;
    Clock _clock;
    std::mutex _mutex;
    std::unordered_map<std::string, std::deque<std::chrono::steady_clock::time_point>> _attempts;
    std::chrono::steady_clock::time_point _nextSweep{};
};

}  // namespace accounts
