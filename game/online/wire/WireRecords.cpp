/*
 * Turns the web API's records into JSON text and back, driven by one table of fields per record.
 * Write has Encode walk the table into an ordered object and dumps it; Read parses under a depth
 * limit, insists on an object at the top and lets Decode fill a default record field by field.
 * Both walkers call themselves for nested records and lists. The templates are defined here and
 * not in the header, so other translation units link to the explicit instantiations at the end.
 */
#include "game/online/wire/WireRecords.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace wire {
namespace {

// Each record's fields, in wire order, as (key, member) pairs: the writer and the reader walk the same list,
// so the order and the key of a field are written down once.
template <class R, class M>
struct Field {
    const char* key;
    // A pointer to member, not a value, so one compile-time table serves any instance: the writer
    // reads through it, the reader assigns through it.
    M R::*member;
};
template <class R, class M>
Field(const char*, M R::*) -> Field<R, M>;

// Left undefined on purpose of the lookup: a type admitted by Record but without a specialization
// below fails to compile once it is encoded or decoded, instead of losing its fields silently.
template <class R>
struct Layout;

template <>
struct Layout<reqBody> {
    static constexpr auto fields = std::make_tuple(Field{"code", &reqBody::code});
};
template <>
struct Layout<walletResponse> {
    // Nothing checks a table against its struct: a member added there but not here is neither
    // written nor read.
    static constexpr auto fields =
        std::make_tuple(Field{"success", &walletResponse::success}, Field{"accountId", &walletResponse::accountId},
                        Field{"token", &walletResponse::token}, Field{"message", &walletResponse::message});
};
template <>
struct Layout<marketLinkResponse> {
    // The link precedes `success`, the reverse of AccountResponse; the tuple's order is the order
    // in the text.
    static constexpr auto fields =
        std::make_tuple(Field{"link", &marketLinkResponse::link}, Field{"success", &marketLinkResponse::success});
};
template <>
struct Layout<WeaponNFT> {
    static constexpr auto fields = std::make_tuple(
        Field{"name", &WeaponNFT::name}, Field{"level", &WeaponNFT::level}, Field{"strength", &WeaponNFT::strength},
        Field{"damage", &WeaponNFT::damage}, Field{"infiniteAmmo", &WeaponNFT::infiniteAmmo});
};
template <>
struct Layout<NFTs> {
    static constexpr auto fields = std::make_tuple(Field{"weapons", &NFTs::weapons});
};
template <>
struct Layout<reqBodyInGameItems> {
    static constexpr auto fields = std::make_tuple(Field{"weapons", &reqBodyInGameItems::weapons});
};
template <>
struct Layout<reqBodyEquippedItems> {
    static constexpr auto fields = std::make_tuple(Field{"weapon", &reqBodyEquippedItems::weapon});
};
template <>
struct Layout<reqBodySpendCoins> {
    static constexpr auto fields = std::make_tuple(Field{"baseCoins", &reqBodySpendCoins::baseCoins},
                                                   Field{"leaderboardCoins", &reqBodySpendCoins::leaderboardCoins});
};
template <>
struct Layout<AccountData> {
    // The first three members and `coins` are records themselves, so each becomes a nested object
    // through its own Layout.
    static constexpr auto fields =
        std::make_tuple(Field{"nfts", &AccountData::nfts}, Field{"inGameItems", &AccountData::inGameItems},
                        Field{"currentlyEquippedItems", &AccountData::currentlyEquippedItems},
                        Field{"accountId", &AccountData::accountId}, Field{"email", &AccountData::email},
                        Field{"coins", &AccountData::coins});
};
template <>
struct Layout<AccountResponse> {
    static constexpr auto fields =
        std::make_tuple(Field{"success", &AccountResponse::success}, Field{"user", &AccountResponse::user});
};
template <>
struct Layout<baseResponse> {
    static constexpr auto fields = std::make_tuple(Field{"success", &baseResponse::success});
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// ---- writing: an ordered object keeps the fields in declaration order ----

using OrderedJson = nlohmann::ordered_json;

// Picks the JSON shape at compile time. A list of WeaponNFT takes the first branch, each element
// the second, and a name inside it the last.
template <class T>
OrderedJson Encode(const T& value) {
    if constexpr (IsVector<T>::value) {
        OrderedJson list = OrderedJson::array();  // an empty list is [] rather than null
        for (const auto& element : value)
            list.push_back(Encode(element));
        return list;
    } else if constexpr (Record<T>) {
        OrderedJson object = OrderedJson::object();
        // The comma fold runs left to right and an ordered object appends new keys at its end,
        // which together keep the table's order in the text.
        std::apply([&](const auto&... field) { ((object[field.key] = Encode(value.*(field.member))), ...); },
                   Layout<T>::fields);
        return object;
    } else {
        // Strings, ints and bools end here. The parentheses matter: braces could select the
        // library's initializer-list constructor and yield a one-element array.
        return OrderedJson(value);
    }
}

// ---- reading: each decoder leaves `out` alone unless the JSON value has the field's type ----

bool Decode(const nlohmann::json& j, bool& out) {
    // No conversion from 0, 1 or "true": those leave the field as it was.
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool Decode(const nlohmann::json& j, int& out) {
    // Asked before is_number_integer(), which is also true for unsigned values. Read as a signed
    // 64-bit number, 18446744073709551615 would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (!std::in_range<int>(v)) return false;
        out = static_cast<int>(v);
    } else if (j.is_number_float()) {
        // Truncation precedes the range check, so 5.9 gives 5, -0.5 gives 0 and 2147483647.9 still
        // fits.
        double v = std::trunc(j.get<double>());
        // Must come before the cast: converting a double outside the int range is undefined
        // behaviour.
        if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
    } else {
        return false;
    }
    return true;
}

bool Decode(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// Declared ahead for the list decoder below, whose elements may be records. The record types live
// in the global namespace, so argument-dependent lookup would not find an overload in this one.
template <Record T>
bool Decode(const nlohmann::json& j, T& out);

template <class T>
bool Decode(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    // Collected aside, then moved over `out`, so the old contents are replaced rather than
    // appended to. ["a",5,"b"] gives two entries, with no gap for the 5.
    std::vector<T> values;
    values.reserve(j.size());
    for (const nlohmann::json& element : j) {
        // A fresh value for each element, so nothing carries over from the one before. An empty
        // object still counts as a record and adds one with default fields.
        T value{};
        if (Decode(element, value)) values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
}

template <Record T>
bool Decode(const nlohmann::json& j, T& out) {
    if (!j.is_object()) return false;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // The result of the inner Decode is dropped deliberately: one unusable field
                    // keeps its value and the remaining fields are still read.
                    auto it = j.find(field.key);
                    if (it != j.end()) Decode(*it, out.*(field.member));
                }(),
                ...);
        },
        Layout<T>::fields);
    // True for any object, even one with none of the expected keys.
    return true;
}

// Parses with a depth limit. The callback sees every array and object as it opens, with its depth (0 for the
// top), and discards the deep ones, so a hostile answer of a million '[' is neither built nor walked
// recursively later (copying, comparing and dumping a value recurse once per level).
std::optional<nlohmann::json> ParseLimited(std::string_view text) {
    // Stays set once raised, so the callback refuses everything after that point too. With a limit
    // of 64, depths 0 to 63 pass and the 65th nested bracket raises it.
    bool tooDeep = false;
    auto limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
    // Both tests are needed: a value dropped by the callback is not a syntax error, so
    // is_discarded() alone does not reveal text that nests too deep.
    if (tooDeep || parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace

template <Record T>
std::string Write(const T& record) {
    return Encode(record).dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

template <Record T>
std::optional<T> Read(std::string_view text) {
    std::optional<nlohmann::json> parsed = ParseLimited(text);
    // The top is checked here because Decode's result is ignored below; otherwise "[]" would come
    // back as a default record instead of none.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    T record{};
    Decode(*parsed, record);
    return record;
}

// Needs one line for each type in the Record concept: a type missing from the list compiles in its
// callers and then fails to link.
#define LASTLINE_WIRE_RECORD(T)                     \
    template std::string Write<T>(const T& record); \
    template std::optional<T> Read<T>(std::string_view text);
LASTLINE_WIRE_RECORD(reqBody)
LASTLINE_WIRE_RECORD(walletResponse)
LASTLINE_WIRE_RECORD(marketLinkResponse)
LASTLINE_WIRE_RECORD(WeaponNFT)
LASTLINE_WIRE_RECORD(NFTs)
LASTLINE_WIRE_RECORD(reqBodyInGameItems)
LASTLINE_WIRE_RECORD(reqBodyEquippedItems)
LASTLINE_WIRE_RECORD(reqBodySpendCoins)
LASTLINE_WIRE_RECORD(AccountData)
LASTLINE_WIRE_RECORD(AccountResponse)
LASTLINE_WIRE_RECORD(baseResponse)
#undef LASTLINE_WIRE_RECORD

}  // namespace wire
