/*
 * Turns the player's record into XML text and back. Write builds a document in memory, with one
 * element per field and one child per list entry, and prints it to a string. Read checks that the
 * text is a player record, then hands each element to a Reader, which converts values and collects
 * what it could not use in the report. The element names are spelled out separately on both sides,
 * so a field added or renamed in Write needs the same change in Read. Bad values do not stop a
 * load: the field keeps its default and the rest is still read.
 */
#include "game/data/PlayerDataXml.hpp"

#include <pugixml.hpp>

#include <charconv>
#include <set>

using E = TheEnumManager;

// ---- writing ----

namespace {

// Lets pugixml print into a string. It appends, since pugixml may deliver the document in several
// chunks, and holds only a reference, so the string must outlive the writer.
class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : _out(out) {}
    void write(const void* data, size_t size) override { _out.append(static_cast<const char*>(data), size); }

private:
    std::string& _out;
};

void AddText(pugi::xml_node parent, const char* name, std::string_view text) {
    // The copy into a std::string supplies the terminating zero that set_value needs and a
    // string_view does not promise. Characters such as & and < are escaped by pugixml when it
    // saves.
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}
void AddInt(pugi::xml_node parent, const char* name, int v) {
    AddText(parent, name, std::to_string(v));
}
void AddBool(pugi::xml_node parent, const char* name, bool v) {
    AddText(parent, name, v ? "true" : "false");
}
// Enumerations are saved by name and read back with FromName, so renaming a value makes older
// saves lose it, while a change of its number does not matter to the file.
template <class T>
void AddEnum(pugi::xml_node parent, const char* name, T v) {
    AddText(parent, name, E::ToName(v));
}

}  // namespace

// Every list entry is dereferenced unchecked, so the record's lists must hold no null pointers.
std::string PlayerDataXml::Write(const ThePlayerData& d) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("ThePlayerData");
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";

    AddEnum(root, "CURRENT_DIFFICUFT", d.CURRENT_DIFFICUFT);
    AddBool(root, "bFirstGame", d.bFirstGame);
    AddInt(root, "iCurrentLevel", d.iCurrentLevel);
    AddInt(root, "iGem", d.iGem);
    // Stars carry no level number: the position in the list is the level's index, so the order
    // must be kept.
    auto stars = root.append_child("LIST_STAR");
    for (int s : d.LIST_STAR)
        AddInt(stars, "int", s);
    auto weapons = root.append_child("LIST_WEAPON");
    for (const auto& w : d.LIST_WEAPON) {
        auto n = weapons.append_child("WeData");
        AddEnum(n, "eWeapon", w->eWeapon);
        AddEnum(n, "eLevel", w->eLevel);
        AddBool(n, "bUnlocked", w->bUnlocked);
        AddBool(n, "bEquiped", w->bEquiped);
        AddInt(n, "iCurrentAmmo", w->iCurrentAmmo);
        AddInt(n, "iCurrentAmmoInMagazin", w->iCurrentAmmoInMagazin);
        AddBool(n, "bIsDefaultGun", w->bIsDefaultGun);
        AddBool(n, "bIsInfiniteAmmo", w->bIsInfiniteAmmo);
    }
    auto defenses = root.append_child("LIST_DEFENSE");
    for (const auto& e : d.LIST_DEFENSE) {
        auto n = defenses.append_child("DeData");
        AddEnum(n, "eDefense", e->eDefense);
        AddEnum(n, "eLevel", e->eLevel);
        AddBool(n, "bDefault", e->bDefault);
        AddBool(n, "bUnlocked", e->bUnlocked);
        AddBool(n, "bEquiped", e->bEquiped);
    }
    auto upgrades = root.append_child("LIST_UPGRADE");
    for (const auto& u : d.LIST_UPGRADE) {
        auto n = upgrades.append_child("Updata");
        AddEnum(n, "eUpgrade", u->eUpgrade);
        AddBool(n, "bEquiped", u->bEquiped);
    }
    auto supports = root.append_child("LIST_SUPPORT");
    for (const auto& s : d.LIST_SUPPORT) {
        auto n = supports.append_child("SuData");
        AddEnum(n, "_support", s->_support);
        AddInt(n, "iCurrentValue", s->iCurrentValue);
    }
    AddInt(root, "iCurrentDay", d.iCurrentDay);
    AddInt(root, "iCheckInDay", d.iCheckInDay);
    AddInt(root, "iCheckInMonth", d.iCheckInMonth);
    AddInt(root, "iCheckInYear", d.iCheckInYear);

    std::string out;
    out.reserve(4096);
    StringWriter writer(out);
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    // Drops the line break pugixml puts after the root's closing tag, so the text ends with the
    // tag itself.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// ---- reading ----

namespace {

// Returns a view into the node's own text, valid only while the document lives. Text of nothing
// but white space gives an empty view, and " 12\n" gives "12".
std::string_view Trimmed(const char* text) {
    std::string_view s(text);
    const auto ws = " \t\r\n";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

struct Reader {
    PlayerDataXmlReport& report;

    void Bad(const std::string& where, std::string_view text) {
        ++report.badValues;
        std::string shown(text.substr(0, 24));
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
        }
        report.problems.push_back(where + ": not a valid value \"" + shown + "\"");
    }

    void Int(pugi::xml_node n, const std::string& where, int& out) {
        const auto text = Trimmed(n.text().get());
        std::string_view digits = text;
        // from_chars takes a minus sign but no plus, so a leading plus is removed first: "+12"
        // reads as 12.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        int v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The whole text must be one number that fits an int. "12x" and "3.5" stop before the end,
        // and 3000000000 is out of range; each is reported and leaves out as it was.
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
            Bad(where, text);
            return;
        }
        out = v;
    }

    void Bool(pugi::xml_node n, const std::string& where, bool& out) {
        const auto text = Trimmed(n.text().get());
        // The spelling is exact, so "True" is reported as bad and the field keeps its value.
        if (text == "true" || text == "1") {
            out = true;
        } else if (text == "false" || text == "0") {
            out = false;
        } else {
            Bad(where, text);
        }
    }

    template <class T>
    void Enum(pugi::xml_node n, const std::string& where, T& out) {
        const auto text = Trimmed(n.text().get());
        if (auto v = E::FromName<T>(text)) {
            out = *v;
        } else {
            Bad(where, text);
        }
    }

    // An item entry: its key element must name an item this build knows, else the entry is skipped; a
    // second entry for the same item is ignored, also when it sits in a second block of the same list (a
    // hand-edited or merged file), so that what is loaded is what the next save writes and the next start
    // loads. Both are notes, not damage.
    template <class T, class Key, class Fill>
    void Entries(pugi::xml_node list, const char* itemName, const char* keyName, Key T::*key, EntryList<T>& out,
                 Fill fill) {
        // Starts with the items already loaded, which is how a second block of the same list is
        // recognised as repeating them.
        std::set<Key> seen;
        for (const auto& entry : out)
            seen.insert((*entry).*key);
        int index = 0;
        for (auto item : list.children(itemName)) {
            // The index advances for skipped and ignored entries too, so it gives the entry's
            // position within its block, counted from 0.
            const std::string where = std::string(list.name()) + "[" + std::to_string(index++) + "]";
            auto keyNode = item.child(keyName);
            const auto keyText = Trimmed(keyNode.text().get());
            const auto value = E::FromName<Key>(keyText);
            // An entry with no key element also ends here, noted with an empty name.
            if (!keyNode || !value) {
                report.notes.push_back(where + ": skipped, unknown " + keyName + " \"" +
                                       std::string(keyText.substr(0, 32)) + "\"");
                continue;
            }
            if (!seen.insert(*value).second) {
                report.notes.push_back(where + ": ignored, a second entry for " + std::string(keyText));
                continue;
            }
            // Starts from the struct's defaults, so a field the file leaves out keeps its default.
            auto entry = std::make_shared<T>();
            (*entry).*key = *value;
            // The key element passes through here as well. The fill functions have no branch for
            // it, so it is not read twice.
            for (auto field : item.children()) {
                if (field.type() != pugi::node_element) continue;
                fill(*entry, std::string_view(field.name()), field, where + "." + field.name());
            }
            out.push_back(std::move(entry));
        }
    }
};

// Exactly one top-level element may be present. Comments beside it do not count, but top-level
// text or CDATA rejects the document.
bool SingleRoot(const pugi::xml_document& doc) {
    int elements = 0;
    for (auto n : doc.children()) {
        if (n.type() == pugi::node_element) ++elements;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return false;
    }
    return elements == 1;
}

}  // namespace

// Returns a record in every case. If the text is not XML or has another root, the record is all
// defaults and report.parsed is not set, so a caller must look there to tell a failed load from a
// new player's record.
ThePlayerData PlayerDataXml::Read(std::string_view xml, PlayerDataXmlReport* reportOut) {
    PlayerDataXmlReport local;
    PlayerDataXmlReport& report = reportOut ? *reportOut : local;
    // Clears what an earlier Read left in a report the caller uses again.
    report = {};
    ThePlayerData d;

    pugi::xml_document doc;
    const auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        report.problems.push_back(std::string("not XML: ") + result.description() + " at offset " +
                                  std::to_string(result.offset));
        return d;
    }
    auto root = doc.document_element();
    if (!SingleRoot(doc) || std::string_view(root.name()) != "ThePlayerData") {
        report.problems.push_back("not a player record: the root element is not ThePlayerData");
        return d;
    }
    report.parsed = true;
    Reader r{report};

    // Elements may come in any order. When a single value appears twice, the later valid one wins:
    // iGem 5 followed by iGem 7 loads 7. Lists instead keep the first entry and add to it.
    for (auto n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        const std::string_view name = n.name();
        const std::string where(name);
        if (name == "CURRENT_DIFFICUFT") {
            r.Enum(n, where, d.CURRENT_DIFFICUFT);
        } else if (name == "bFirstGame") {
            r.Bool(n, where, d.bFirstGame);
        } else if (name == "iCurrentLevel") {
            r.Int(n, where, d.iCurrentLevel);
        } else if (name == "iGem") {
            r.Int(n, where, d.iGem);
        } else if (name == "LIST_STAR") {
            // The i-th star is level i's, in whichever block it comes: a second block only adds the levels the
            // first did not reach, as a second entry for an item is ignored.
            size_t i = 0;
            for (auto item : n.children("int")) {
                int star = 0;  // a garbled star keeps its place so later levels keep their index
                const std::string at = "LIST_STAR[" + std::to_string(i) + "]";
                // With three stars loaded, a second block of five has its entries 0 to 2 ignored
                // and 3 and 4 added. Within the first block i equals the list's size at each step,
                // so nothing is ignored.
                if (i++ < d.LIST_STAR.size()) {
                    report.notes.push_back(at + ": ignored, a second entry for that level");
                    continue;
                }
                r.Int(item, at, star);
                d.LIST_STAR.push_back(star);
            }
        } else if (name == "LIST_WEAPON") {
            // Field names without a branch are passed over silently, so an entry with extra fields
            // still loads.
            r.Entries(n, "WeData", "eWeapon", &WeData::eWeapon, d.LIST_WEAPON,
                      [&](WeData& w, std::string_view f, pugi::xml_node v, const std::string& at) {
                          if (f == "eLevel")
                              r.Enum(v, at, w.eLevel);
                          else if (f == "bUnlocked")
                              r.Bool(v, at, w.bUnlocked);
                          else if (f == "bEquiped")
                              r.Bool(v, at, w.bEquiped);
                          else if (f == "iCurrentAmmo")
                              r.Int(v, at, w.iCurrentAmmo);
                          else if (f == "iCurrentAmmoInMagazin")
                              r.Int(v, at, w.iCurrentAmmoInMagazin);
                          else if (f == "bIsDefaultGun")
                              r.Bool(v, at, w.bIsDefaultGun);
                          else if (f == "bIsInfiniteAmmo")
                              r.Bool(v, at, w.bIsInfiniteAmmo);
                      });
        } else if (name == "LIST_DEFENSE") {
            r.Entries(n, "DeData", "eDefense", &DeData::eDefense, d.LIST_DEFENSE,
                      [&](DeData& e, std::string_view f, pugi::xml_node v, const std::string& at) {
                          if (f == "eLevel")
                              r.Enum(v, at, e.eLevel);
                          else if (f == "bDefault")
                              r.Bool(v, at, e.bDefault);
                          else if (f == "bUnlocked")
                              r.Bool(v, at, e.bUnlocked);
                          else if (f == "bEquiped")
                              r.Bool(v, at, e.bEquiped);
                      });
        } else if (name == "LIST_UPGRADE") {
            // An entry without a readable bEquiped loads as not bought.
            r.Entries(n, "Updata", "eUpgrade", &Updata::eUpgrade, d.LIST_UPGRADE,
                      [&](Updata& u, std::string_view f, pugi::xml_node v, const std::string& at) {
                          if (f == "bEquiped") r.Bool(v, at, u.bEquiped);
                      });
        } else if (name == "LIST_SUPPORT") {
            // A garbled count is reported and leaves the support at 0; the entry itself stays.
            r.Entries(n, "SuData", "_support", &SuData::_support, d.LIST_SUPPORT,
                      [&](SuData& s, std::string_view f, pugi::xml_node v, const std::string& at) {
                          if (f == "iCurrentValue") r.Int(v, at, s.iCurrentValue);
                      });
        } else if (name == "iCurrentDay") {
            r.Int(n, where, d.iCurrentDay);
        } else if (name == "iCheckInDay") {
            r.Int(n, where, d.iCheckInDay);
        } else if (name == "iCheckInMonth") {
            r.Int(n, where, d.iCheckInMonth);
        } else if (name == "iCheckInYear") {
            r.Int(n, where, d.iCheckInYear);
        }
        // Anything else comes from another build: ignored.
    }
    // The lists hold only what the file named. Guns and defenses it lacks are added by
    // GunData::Init and DefenseData::Init.
    return d;
}
