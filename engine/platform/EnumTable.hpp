// One checked name table per enumeration, shared by the JSON assets and the XML save file. An unknown name is
// an error reported as "<file>: <field>: unknown value", never silently the first value.
//
//   inline constexpr std::pair<WEAPON, std::string_view> kWeaponNames[] = {{WEAPON::PISTOL, "PISTOL"}, ...};
//   inline constexpr EnumTable<WEAPON> kWeaponTable{kWeaponNames};
//   static_assert(kWeaponTable.IsWellFormed());
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/Log.hpp"

namespace engine {

template <class E>
struct EnumTable {
    std::span<const std::pair<E, std::string_view>> entries;

    constexpr std::optional<E> Parse(std::string_view name) const {
        for (const auto& [value, text] : entries)
            if (text == name) return value;
        return std::nullopt;
    }
    // The value's name, or "" for a value the table does not list.
    constexpr std::string_view Name(E value) const {
        for (const auto& [v, text] : entries)
            if (v == value) return text;
        return {};
    }
    // No empty names, no name or value listed twice; meant for static_assert next to the table.
    constexpr bool IsWellFormed() const {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].second.empty()) return false;
            for (size_t j = i + 1; j < entries.size(); ++j)
                if (entries[i].first == entries[j].first || entries[i].second == entries[j].second) return false;
        }
        return true;
    }

    // Parses `name`; on an unknown name logs "<file>: <field>: unknown value" under `module` and returns none.
    std::optional<E> ParseOrReport(std::string_view name, std::string_view file, std::string_view field,
                                   std::string_view module = "Resources") const {
        std::optional<E> value = Parse(name);
        if (!value) Log(module).error("{}: {}: unknown value", file, field);
        return value;
    }
};

// Reads object[field] as a name of `table` into `out`. A missing field is an error only when required ("missing");
// a value that is not a string or names nothing in the table is an error ("unknown value"). Errors are logged as
// "<file>: <field>: <problem>" under `module`; `out` is untouched unless the read succeeds.
template <class E>
bool ReadEnumField(const nlohmann::json& object, std::string_view field, const EnumTable<E>& table, E& out,
                   std::string_view file, bool required = true, std::string_view module = "Resources") {
    auto it = object.is_object() ? object.find(field) : object.end();
    if (it == object.end()) {
        if (required) Log(module).error("{}: {}: missing", file, field);
        return false;
    }
    std::optional<E> value = it->is_string() ? table.Parse(it->template get_ref<const std::string&>()) : std::nullopt;
    if (!value) {
        Log(module).error("{}: {}: unknown value", file, field);
        return false;
    }
    out = *value;
    return true;
}

}  // namespace engine
