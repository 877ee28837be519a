// The player's whole progress record: gems, stars per level, the item entries and the check-in state.
// TheDataManager owns the one live record and saves it whole; everyone else changes it in place.
// The public fields, in this order and with these names, are the elements of the save file.
//
// Item entries are held through shared pointers: the catalogue's assets hold the very same entry
// object (a change through either is one change), an append never moves an entry, and an asset
// that outlives a record being replaced (reset, load) never points at freed memory.
#pragma once

#include <memory>
#include <vector>

#include "game/data/GameClock.hpp"
#include "game/data/ItemEntries.hpp"

template <class T>
using EntryList = std::vector<std::shared_ptr<T>>;

class ThePlayerData {
public:
    TheEnumManager::DIFFICUFT CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::easy;
    bool bFirstGame = false;  // travels to the file and back; nothing reads it
    int iCurrentLevel = 0;    // zero-based index of the level chosen on the map
    int iGem = 200;
    std::vector<int> LIST_STAR;  // best stars per level index; its length is the number of levels won
    EntryList<WeData> LIST_WEAPON;
    EntryList<DeData> LIST_DEFENSE;
    EntryList<Updata> LIST_UPGRADE;
    EntryList<SuData> LIST_SUPPORT;
    int iCurrentDay = -1;  // index of the check-in reward that is due; −1 before the first check-in
    int iCheckInDay = 0;
    int iCheckInMonth = 0;
    int iCheckInYear = 0;

    ThePlayerData() = default;
    // A copy is a copy: it gets entries of its own, so changing it never changes the live record.
    ThePlayerData(const ThePlayerData& other);
    ThePlayerData& operator=(const ThePlayerData& other);
    ThePlayerData(ThePlayerData&&) noexcept = default;
    ThePlayerData& operator=(ThePlayerData&&) noexcept = default;

    // Field-for-field equality, entries compared by value.
    bool operator==(const ThePlayerData& other) const;

    // Stars of a level index; −1 when the level has not been won yet.
    int GetStar(int _level) const;
    // Records a win: a level's stars never go down; a level won for the first time is appended.
    void SetStar(int _level, int _star);
    int GetTotalStar() const;
    int GetTotalPlayerLevel() const;

    // The entry of an item, or none.
    WeData* GetWeapon(TheEnumManager::WEAPON eWeapon) const;
    DeData* GetDefense(TheEnumManager::DEFENSE eDefense) const;
    Updata* GetUpgarde(TheEnumManager::KIND_OF_UPGRADE eUpgrade) const;
    SuData* GetSupport(TheEnumManager::SUPPORT eSupport) const;

    // Whether a daily check-in is due today; when it is, moves the check-in state on (without saving).
    bool IsReadyToGetCheckIn();
    // Whether a daily check-in is due on `today`; when it is, moves the check-in state on (without saving).
    // Check-ins never run out: past the last daily reward the check-in popup starts the rewards again.
    bool IsReadyToGetCheckIn(CalendarDate today);

    // The level chosen in a record (1-based), or 1 without one; the record's difficulty, or easy without one.
    static int LevelNumberOf(const ThePlayerData* record) { return record ? record->iCurrentLevel + 1 : 1; }
    static TheEnumManager::DIFFICUFT DifficultyOf(const ThePlayerData* record) {
        return record ? record->CURRENT_DIFFICUFT : TheEnumManager::DIFFICUFT::easy;
    }

    static int GetCurrentDay();
    static int GetCurrentMonth();
    static int GetCurrentYear();
};
