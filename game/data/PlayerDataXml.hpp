// The player record's XML form: the plain text inside the save file's cipher.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <ThePlayerData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
//     <CURRENT_DIFFICUFT>easy</CURRENT_DIFFICUFT>
//     ...
//     <LIST_STAR />
//     <LIST_WEAPON>
//       <WeData>
//         <eWeapon>colt_python</eWeapon>
//   ...
//
// One element per field in declaration order, enumerations by name, empty lists as empty elements,
// two-space indentation, "\n" line ends and no line end after the root. The writer's bytes are pinned
// by a golden test: older builds and the openssl command line read exactly this.
//
// Reading is forgiving where a newer or older build could differ and strict where only damage could
// explain what it sees: missing and unknown elements are fine (missing fields keep their starting
// values), an item entry naming an item this build does not know is skipped, a second entry for the
// same item is ignored. A number, boolean or enumeration element that holds no valid value means the
// text was garbled, so the report calls the file damaged; the record still comes back, with such
// values at their starting values, for when nothing better is left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/ThePlayerData.hpp"

struct PlayerDataXmlReport {
    bool parsed = false;                // well-formed XML whose one root element is ThePlayerData
    int badValues = 0;                  // value elements that held no valid value
    std::vector<std::string> problems;  // one line per bad value or parse failure
    std::vector<std::string> notes;     // skipped and ignored entries: worth a log line, not damage
    bool damaged() const { return !parsed || badValues > 0; }
};

class PlayerDataXml {
public:
    static std::string Write(const ThePlayerData& data);
    // The record read from `xml` (UTF-8 or UTF-16, with or without a byte-order mark); `report`, when
    // given, tells whether the text was damaged.
    static ThePlayerData Read(std::string_view xml, PlayerDataXmlReport* report = nullptr);
};
