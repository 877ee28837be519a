// Today's date for the daily check-in. Game code never reads the system clock directly: tests and the
// replay tools set a source, the game uses the device's local calendar.
#pragma once

#include <functional>

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1–12
    int day = 0;    // 1–31
    bool operator==(const CalendarDate&) const = default;
};

class GameClock {
public:
    // Today in the device's local time zone, or whatever the installed source says.
    static CalendarDate Today();
    // Replaces the source; an empty function restores the local calendar.
    static void SetSource(std::function<CalendarDate()> source);
    // The local calendar, whatever source is installed.
    static CalendarDate LocalToday();
};
