/*
 * Answers what today's date is, from the installed source if there is one and otherwise from the
 * device's local calendar.
 */
#include "game/data/GameClock.hpp"

#include <ctime>

namespace {
std::function<CalendarDate()>& Source() {
    static std::function<CalendarDate()> source;
    return source;
}
}  // namespace

CalendarDate GameClock::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDate GameClock::Today() {
    auto& source = Source();
    return source ? source() : LocalToday();
}

void GameClock::SetSource(std::function<CalendarDate()> source) {
    Source() = std::move(source);
}
