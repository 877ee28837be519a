// JSON reading for assets and records: a depth-limited parse that never throws and names the file on failure,
// and JsonReader, the checked field reader loaders use so that every problem reads "<file>: <field>: <problem>".
//
//   JsonReader r(json, "Levels/Configs/Level_7.json");
//   r.Get("iWaves", data.iWaves);
//   r.GetInRange("fSpeed", data.fSpeed, 0.0f, 50.0f);
//   r.Get("strName", data.strName, /*required=*/false);
//   for (JsonReader& wave : r.Array("waves")) wave.Get("iCount", ...);   // errors name "waves[2].iCount"
//   if (!r.ok()) return std::nullopt;
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/EnumTable.hpp"

namespace engine {

// The longest list an asset may hold (zombie kinds of a level, parts of a rig, keys of a track...). The real
// ones hold tens; a longer list is damage or hostile, and everything built from one entry per element (pools,
// objects) would make loading crawl. Loaders refuse it with "<file>: <field>: more than 4096 entries".
inline constexpr size_t kMaxJsonListLength = 4096;

// Parses `text`, first rejecting input whose arrays and objects nest deeper than `maxDepth` (the parser and,
// worse, copying and dumping the result recurse once per level, so hostile or damaged input could overflow the
// stack). On failure logs one line "<fileForErrors>: <problem>" under "Resources" and returns none.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileForErrors, int maxDepth = 64);

// Maps a resource path to its asset ("Levels/Configs/Level_7" -> "Levels/Configs/Level_7.json" under the asset
// folder) and parses it. None when the asset is missing (not logged: callers decide whether that is an error)
// or malformed (logged by ParseJson).
std::optional<nlohmann::json> LoadJsonAsset(std::string_view resourcePath);

// The deepest nesting of arrays and objects in `text`, counting brackets outside strings; stops counting
// (and returns a value above `limit`) as soon as `limit` is passed.
int JsonNestingDepth(std::string_view text, int limit = std::numeric_limits<int>::max());

// How JsonReader reads a value type of a higher layer (a vector, a colour): specialise with
//   static const char* Read(const nlohmann::json& j, T& out);
// returning nullptr on success or the problem ("expected [x, y]"), leaving `out` untouched on failure.
template <class T>
struct JsonField;

// Checked reads of one JSON object's fields. Every failed read logs "<file>: <field>: <problem>" and marks the
// reader (and the reader it came from) as not ok; `out` is left untouched, so defaults set beforehand survive
// optional fields. Readers made by Object() and Array() share the parent's error list and name their fields
// with the path ("waves[2].iCount").
class JsonReader {
public:
    JsonReader(const nlohmann::json& node, std::string file, std::string module = "Resources");

    // T: bool, any integer type (range-checked), float or double (finite), std::string, a type with a JsonField
    // specialisation, or std::vector of those.
    template <class T>
    bool Get(const char* field, T& out, bool required = true);
    // Like Get, then the value must lie in [lo, hi] ("out of range").
    template <class T>
    bool GetInRange(const char* field, T& out, T lo, T hi, bool required = true);
    // A name from the enumeration's table ("unknown value" otherwise).
    template <class E>
    bool GetEnum(const char* field, E& out, const EnumTable<E>& table, bool required = true);

    // The reader of a nested object; none when missing or not an object.
    std::optional<JsonReader> Object(const char* field, bool required = true);
    // One reader per element of a list of objects; empty when missing, not a list or longer than
    // kMaxJsonListLength (an element that is not an object is reported and skipped).
    std::vector<JsonReader> Array(const char* field, bool required = true);

    // Reports a problem a loader found itself (a cross-field rule).
    void Fail(std::string_view field, std::string_view problem);

    bool ok() const { return _state->errors.empty(); }
    const std::vector<std::string>& errors() const { return _state->errors; }
    const nlohmann::json& node() const { return *_node; }
    const std::string& file() const { return _state->file; }
    bool Has(const char* field) const { return _node->is_object() && _node->contains(field); }

private:
    struct State {
        std::string file;
        std::string module;
        std::vector<std::string> errors;
    };
    JsonReader(const nlohmann::json& node, std::shared_ptr<State> state, std::string path);
    std::string FieldName(std::string_view field) const;
    const nlohmann::json* Find(const char* field, bool required);

    template <class T>
    static const char* Convert(const nlohmann::json& j, T& out);
    template <class T>
    bool ConvertNamed(const nlohmann::json& j, T& out, const std::string& name);

    const nlohmann::json* _node;
    std::shared_ptr<State> _state;
    std::string _path;  // "" at the root, "waves[2]" below it
};

// ---- implementation of the templates ----

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
const char* JsonReader::Convert(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return "out of range";
            out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (!std::in_range<T>(v)) return "out of range";
            out = static_cast<T>(v);
        } else {
            return "expected an integer";
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return "expected a number";
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return "out of range";
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
    } else if constexpr (requires { JsonField<T>::Read(j, out); }) {
        return JsonField<T>::Read(j, out);
    } else {
        static_assert(sizeof(T) == 0, "JsonReader::Get: unsupported field type (specialise engine::JsonField)");
    }
    return nullptr;
}

template <class T>
bool JsonReader::ConvertNamed(const nlohmann::json& j, T& out, const std::string& name) {
    if constexpr (IsStdVector<T>::value) {
        if (!j.is_array()) {
            Fail(name, "expected a list");
            return false;
        }
        if (j.size() > kMaxJsonListLength) {
            Fail(name, "more than " + std::to_string(kMaxJsonListLength) + " entries");
            return false;
        }
        T values;
        values.reserve(j.size());
        bool good = true;
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type v{};
            if (ConvertNamed(j[i], v, name + "[" + std::to_string(i) + "]"))
                values.push_back(std::move(v));
            else
                good = false;
        }
        if (good) out = std::move(values);
        return good;
    } else {
        if (const char* problem = Convert(j, out)) {
            Fail(name, problem);
            return false;
        }
        return true;
    }
}

template <class T>
bool JsonReader::Get(const char* field, T& out, bool required) {
    const nlohmann::json* j = Find(field, required);
    return j && ConvertNamed(*j, out, FieldName(field));
}

template <class T>
bool JsonReader::GetInRange(const char* field, T& out, T lo, T hi, bool required) {
    T value = out;
    if (!Get(field, value, required)) return false;
    if (value < lo || value > hi) {
        Fail(FieldName(field), "out of range");
        return false;
    }
    out = value;
    return true;
}

template <class E>
bool JsonReader::GetEnum(const char* field, E& out, const EnumTable<E>& table, bool required) {
    const nlohmann::json* j = Find(field, required);
    if (!j) return false;
    std::optional<E> value = j->is_string() ? table.Parse(j->get_ref<const std::string&>()) : std::nullopt;
    if (!value) {
        Fail(FieldName(field), "unknown value");
        return false;
    }
    out = *value;
    return true;
}

}  // namespace engine
