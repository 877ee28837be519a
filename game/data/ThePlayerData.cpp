#include "game/data/ThePlayerData.hpp"

#include <algorithm>

namespace {
template <class T>
EntryList<T> CloneEntries(const EntryList<T>& from) {
    EntryList<T> out;
    out.reserve(from.size());
    for (const auto& e : from)
        out.push_back(std::make_shared<T>(*e));
    return out;
}

template <class T>
bool SameEntries(const EntryList<T>& a, const EntryList<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::shared_ptr<T>& x, const std::shared_ptr<T>& y) { return *x == *y; });
}

template <class T, class Key, class Field>
T* FindEntry(const EntryList<T>& list, Key key, Field field) {
    for (const auto& e : list) {
        if ((*e).*field == key) return e.get();
    }
    return nullptr;
}
}  // namespace

ThePlayerData::ThePlayerData(const ThePlayerData& other)
    : CURRENT_DIFFICUFT(other.CURRENT_DIFFICUFT),
      bFirstGame(other.bFirstGame),
      iCurrentLevel(other.iCurrentLevel),
      iGem(other.iGem),
      LIST_STAR(other.LIST_STAR),
      LIST_WEAPON(CloneEntries(other.LIST_WEAPON)),
      LIST_DEFENSE(CloneEntries(other.LIST_DEFENSE)),
      LIST_UPGRADE(CloneEntries(other.LIST_UPGRADE)),
      LIST_SUPPORT(CloneEntries(other.LIST_SUPPORT)),
      iCurrentDay(other.iCurrentDay),
      iCheckInDay(other.iCheckInDay),
      iCheckInMonth(other.iCheckInMonth),
      iCheckInYear(other.iCheckInYear) {}

ThePlayerData& ThePlayerData::operator=(const ThePlayerData& other) {
    if (this != &other) *this = ThePlayerData(other);
    return *this;
}

bool ThePlayerData::operator==(const ThePlayerData& o) const {
    return CURRENT_DIFFICUFT == o.CURRENT_DIFFICUFT && bFirstGame == o.bFirstGame && iCurrentLevel == o.iCurrentLevel &&
           iGem == o.iGem && LIST_STAR == o.LIST_STAR && SameEntries(LIST_WEAPON, o.LIST_WEAPON) &&
           SameEntries(LIST_DEFENSE, o.LIST_DEFENSE) && SameEntries(LIST_UPGRADE, o.LIST_UPGRADE) &&
           SameEntries(LIST_SUPPORT, o.LIST_SUPPORT) && iCurrentDay == o.iCurrentDay && iCheckInDay == o.iCheckInDay &&
           iCheckInMonth == o.iCheckInMonth && iCheckInYear == o.iCheckInYear;
}

int ThePlayerData::GetStar(int _level) const {
    if (_level < 0 || _level >= static_cast<int>(LIST_STAR.size())) return -1;
    return LIST_STAR[static_cast<std::size_t>(_level)];
}

void ThePlayerData::SetStar(int _level, int _star) {
    if (_level >= 0 && _level < static_cast<int>(LIST_STAR.size())) {
        if (_star > GetStar(_level)) LIST_STAR[static_cast<std::size_t>(_level)] = _star;
        return;
    }
    // Levels open one after another, so a first win is always the next index.
    LIST_STAR.push_back(_star);
}

int ThePlayerData::GetTotalStar() const {
    int total = 0;
    for (int s : LIST_STAR) {
        if (s > 0) total += s;
    }
    return total;
}

int ThePlayerData::GetTotalPlayerLevel() const {
    return static_cast<int>(LIST_STAR.size());
}

WeData* ThePlayerData::GetWeapon(TheEnumManager::WEAPON eWeapon) const {
    return FindEntry(LIST_WEAPON, eWeapon, &WeData::eWeapon);
}
DeData* ThePlayerData::GetDefense(TheEnumManager::DEFENSE eDefense) const {
    return FindEntry(LIST_DEFENSE, eDefense, &DeData::eDefense);
}
Updata* ThePlayerData::GetUpgarde(TheEnumManager::KIND_OF_UPGRADE eUpgrade) const {
    return FindEntry(LIST_UPGRADE, eUpgrade, &Updata::eUpgrade);
}
SuData* ThePlayerData::GetSupport(TheEnumManager::SUPPORT eSupport) const {
    return FindEntry(LIST_SUPPORT, eSupport, &SuData::_support);
}

bool ThePlayerData::IsReadyToGetCheckIn(CalendarDate today) {
    // No end: the check-in popup goes round its daily rewards again after the last one (day 37 takes the reward
    // of day 1), so a player keeps a daily reward for as long as they play. Comparing the due day with the size
    // of the whole reward table, as this once did, ended check-ins for good after day 58.
    // Year, month and day are compared each on its own: any later calendar day is due, and so is a
    // date whose day (or month) is greater even when the whole date is earlier. A wound-back clock can
    // therefore give an extra check-in; that is the game's long-standing rule and players rely on it.
    if (today.year > iCheckInYear || today.month > iCheckInMonth || today.day > iCheckInDay) {
        ++iCurrentDay;
        iCheckInDay = today.day;
        iCheckInMonth = today.month;
        iCheckInYear = today.year;
        return true;
    }
    return false;
}

bool ThePlayerData::IsReadyToGetCheckIn() {
    return IsReadyToGetCheckIn(GameClock::Today());
}

int ThePlayerData::GetCurrentDay() {
    return GameClock::Today().day;
}
int ThePlayerData::GetCurrentMonth() {
    return GameClock::Today().month;
}
int ThePlayerData::GetCurrentYear() {
    return GameClock::Today().year;
}
