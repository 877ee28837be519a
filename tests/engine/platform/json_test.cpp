/*
 * Follows JSON from raw text to typed values: ParseJson checks depth and syntax, LoadJsonAsset
 * finds the text under the asset folder, and JsonReader takes fields out of the parsed object
 * while collecting errors. The exact wording of messages is part of what is pinned, so several
 * tests set up a LogCapture before the call they check. Kind with kKindTable, and Pair with its
 * JsonField specialisation, play the part of types that callers bring along. The asset folder is
 * process-wide state, so the test that changes it puts the old one back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/EnumTable.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "support/Checked.hpp"
#include "support/TempDir.hpp"

namespace engine {
namespace {

using nlohmann::json;

enum class Kind { NORMAL, FAST, BOSS };
// The table is built over this array, and the static_asserts below run Parse and Name at compile
// time, so a broken entry stops the build instead of failing a test.
constexpr std::pair<Kind, std::string_view> kKindNames[] = {
    {Kind::NORMAL, "NORMAL"}, {Kind::FAST, "FAST"}, {Kind::BOSS, "BOSS"}};
constexpr EnumTable<Kind> kKindTable{kKindNames};
static_assert(kKindTable.IsWellFormed());
static_assert(kKindTable.Parse("BOSS") == Kind::BOSS);
static_assert(kKindTable.Name(Kind::FAST) == "FAST");

// Two enumerators share the name "A", so parsing "A" could not tell them apart; IsWellFormed has
// to turn such a table down.
constexpr std::pair<Kind, std::string_view> kTwice[] = {{Kind::NORMAL, "A"}, {Kind::FAST, "A"}};
static_assert(!EnumTable<Kind>{kTwice}.IsWellFormed());

// The 65 and 64 cases sit on either side of the default limit. The 65 opening braces are malformed
// JSON as well, yet the one expected line is about depth, which shows that the depth check comes
// before the parser can complain.
TEST(PlatformJson, DeepNestingIsRejectedBeforeParsingAndNamesTheFile) {
    struct Case {
        std::string text;
        bool accepted;
    } cases[] = {
        {std::string(100000, '['), false},
        {std::string(100000, '[') + std::string(100000, ']'), false},
        {std::string(65, '{'), false},
        {std::string(64, '[') + std::string(64, ']'), true},
        // brackets inside strings are text, escaped quotes do not end the string
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const Case& c : cases) {
        // The trace holds only the first 20 characters and the size, since the longest case has
        // 200000 characters.
        SCOPED_TRACE(c.text.substr(0, 20) + "... size " + std::to_string(c.text.size()));
        LogCapture log;
        auto parsed = ParseJson(c.text, "Levels/Configs/Level_3.json");
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains({"[Resources]", "Levels/Configs/Level_3.json: nested deeper than 64 levels"}));
            EXPECT_EQ(log.Lines().size(), 1u);
        }
    }
    // The third argument replaces the default limit: three nested arrays exceed 2, while two are
    // exactly at it and pass.
    EXPECT_FALSE(ParseJson("[[[]]]", "f", 2));
    EXPECT_TRUE(ParseJson("[[]]", "f", 2));
}

TEST(PlatformJson, MalformedJsonIsOneLineNamingTheFileAndPlace) {
    // Empty text counts as malformed, not as null, and the case with \xff\xfe is a closed string
    // whose bytes are not valid UTF-8.
    const char* malformed[] = {"", "{", "{\"a\": }", "[1, 2,]", "{\"a\": 1} x", "\"\xff\xfe\"", "nul"};
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(ParseJson(text, "Levels/Configs/Level_9.json"), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains({"[Resources] Levels/Configs/Level_9.json: malformed JSON:", "line 1"}));
        // The JSON library starts its exception texts with a "[json.exception..." tag, which must
        // not end up in the log line.
        EXPECT_FALSE(log.Contains({"json.exception"}));
    }
    EXPECT_EQ(ParseJson(R"({"a": [1, 2.5, "x"]})", "f"), json::parse(R"({"a": [1, 2.5, "x"]})"));
}

TEST(PlatformJson, LoadJsonAssetMapsTheResourcePath) {
    testing::TempDir dir;
    // Kept for the last line of the test. The checks in between are EXPECTs, which do not leave
    // the function, so a failed one still reaches the restore.
    const std::string old = Paths::AssetDir();
    Paths::SetAssetDir(dir.path().string());
    std::filesystem::create_directories(dir.path() / "Levels" / "Configs");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir.File("Levels/Configs/Level_7.json")) << R"({"iWaves": 5})";
    std::ofstream(dir.File("Levels/Configs/Level_8.json")) << R"({"iWaves": )";

    // The resource path has no extension; the loader has to find the .json file itself.
    EXPECT_EQ(LoadJsonAsset("Levels/Configs/Level_7"), json({{"iWaves", 5}}));
    {
        LogCapture log;
        EXPECT_EQ(LoadJsonAsset("Levels/Configs/Level_6"), std::nullopt);  // missing: quiet
        EXPECT_FALSE(log.Contains({"Level_6"}));
    }
    LogCapture log;
    EXPECT_EQ(LoadJsonAsset("Levels/Configs/Level_8"), std::nullopt);
    EXPECT_TRUE(log.Contains({"Levels/Configs/Level_8.json: malformed JSON"}));
    Paths::SetAssetDir(old);
}

TEST(PlatformJson, ReaderReadsTypedFieldsAndKeepsDefaultsOfOptionalOnes) {
    json j = json::parse(R"({"b": true, "i": -3, "u": 7, "f": 2.5, "fi": 4, "s": "x", "v": [1, 2], "e": "FAST"})");
    JsonReader r(j, "t.json");
    bool b = false;
    int i = 0;
    unsigned u = 0;
    float f = 0, fi = 0;
    std::string s;
    std::vector<int> v;
    Kind e = Kind::NORMAL;
    int absent = 42;
    // The && chain stops at the first read that fails, so the later fields would then keep their
    // initial values and fail their own checks below too.
    EXPECT_TRUE(r.Get("b", b) && r.Get("i", i) && r.Get("u", u) && r.Get("f", f) && r.Get("fi", fi) && r.Get("s", s) &&
                r.Get("v", v) && r.GetEnum("e", e, kKindTable));
    // An absent optional field still returns false, so the result means "was read", not "no
    // error"; ok() stays true and the 42 is kept.
    EXPECT_FALSE(r.Get("absent", absent, /*required=*/false));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(fi, 4.0f);  // an integer is a fine float
    EXPECT_EQ(s, "x");
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
    EXPECT_EQ(e, Kind::FAST);
    EXPECT_EQ(absent, 42);
}

TEST(PlatformJson, ReaderReportsFileFieldAndProblem) {
    json j = json::parse(R"({
        "i": 1.5, "big": 3000000000, "neg": -1, "f": "fast", "b": 1, "s": 3, "v": [1, "two"],
        "e": "SLOW", "en": 2, "r": 11,
        "waves": [{"iCount": 3}, {"iCount": "x"}, 5], "boss": {"fHp": null}
    })");
    LogCapture log;
    JsonReader r(j, "Levels/Configs/Level_2.json");
    // Each destination starts with a known value so that a stray write can be seen. 3000000000 is
    // above the int maximum of 2147483647, hence "out of range" and not a wrong type.
    int i = 9, big = 0, missing = 0, r10 = 0;
    unsigned neg = 0;
    float f = 0;
    bool b = false;
    std::string s;
    // Starts as {0} because the JSON list [1, "two"] fails only at its second element; a reader
    // that filled the vector as it went would leave the 1 behind.
    std::vector<int> v{0};
    Kind e = Kind::BOSS, en = Kind::BOSS;
    EXPECT_FALSE(r.Get("i", i));
    EXPECT_FALSE(r.Get("big", big));
    EXPECT_FALSE(r.Get("neg", neg));
    EXPECT_FALSE(r.Get("f", f));
    EXPECT_FALSE(r.Get("b", b));
    EXPECT_FALSE(r.Get("s", s));
    EXPECT_FALSE(r.Get("v", v));
    EXPECT_FALSE(r.GetEnum("e", e, kKindTable));
    EXPECT_FALSE(r.GetEnum("en", en, kKindTable));
    EXPECT_FALSE(r.GetInRange("r", r10, 0, 10));
    EXPECT_FALSE(r.Get("missing", missing));
    // Array gives one reader for each element that is an object. The 5 at index 2 is reported and
    // left out, so two readers remain.
    auto waves = r.Array("waves");
    ASSERT_EQ(waves.size(), 2u);
    int count = 0;
    EXPECT_TRUE(waves[0].Get("iCount", count));
    EXPECT_EQ(count, 3);
    // The element readers report into the parent's list with their full path, which is why
    // waves[1].iCount appears in r.errors() below.
    EXPECT_FALSE(waves[1].Get("iCount", count));
    float hp = 0;
    auto boss = r.Object("boss");
    ASSERT_HAS_VALUE(boss);
    EXPECT_FALSE(boss->Get("fHp", hp));

    // The order is that of the calls: waves[2] precedes waves[1].iCount because Array reports the
    // bad element before any element is read.
    const std::vector<std::string> expected = {
        "Levels/Configs/Level_2.json: i: expected an integer",
        "Levels/Configs/Level_2.json: big: out of range",
        "Levels/Configs/Level_2.json: neg: out of range",
        "Levels/Configs/Level_2.json: f: expected a number",
        "Levels/Configs/Level_2.json: b: expected true or false",
        "Levels/Configs/Level_2.json: s: expected a string",
        "Levels/Configs/Level_2.json: v[1]: expected an integer",
        "Levels/Configs/Level_2.json: e: unknown value",
        "Levels/Configs/Level_2.json: en: unknown value",
        "Levels/Configs/Level_2.json: r: out of range",
        "Levels/Configs/Level_2.json: missing: missing",
        "Levels/Configs/Level_2.json: waves[2]: expected an object",
        "Levels/Configs/Level_2.json: waves[1].iCount: expected an integer",
        "Levels/Configs/Level_2.json: boss.fHp: expected a number",
    };
    EXPECT_EQ(r.errors(), expected);
    EXPECT_FALSE(r.ok());
    // failed reads leave the destination as it was
    EXPECT_EQ(i, 9);
    EXPECT_EQ(v, std::vector<int>{0});
    EXPECT_EQ(e, Kind::BOSS);
    for (const std::string& line : expected)
        EXPECT_TRUE(log.Contains({"[Resources] " + line}));
}

struct Pair {
    float a = 0, b = 0;
    bool operator==(const Pair&) const = default;
};

}  // namespace

// A specialisation has to be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. It must also come before the first Get
// of a Pair.
template <>
struct JsonField<Pair> {
    // Returns null on success, otherwise the problem text that the reader puts after the file and
    // field. The output is assigned only once everything has been checked, so a failed read leaves
    // it alone.
    static const char* Read(const nlohmann::json& j, Pair& out) {
        // The order of the conditions matters: indexing is valid only once the value is known to
        // be an array of two elements.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return "expected [a, b]";
        out = {j[0].get<float>(), j[1].get<float>()};
        return nullptr;
    }
};

namespace {

TEST(PlatformJson, ReaderReadsTypesOfHigherLayersThroughJsonField) {
    json j = json::parse(R"({"p": [1, 2], "bad": [1], "list": [[0, 1], [2, 3]]})");
    JsonReader r(j, "f.json");
    Pair p, bad{9, 9};
    std::vector<Pair> list;
    EXPECT_TRUE(r.Get("p", p));
    EXPECT_EQ(p, (Pair{1, 2}));
    // A vector of Pair needs no code of its own; the elements are read through the same
    // specialisation.
    EXPECT_TRUE(r.Get("list", list));
    EXPECT_EQ(list, (std::vector<Pair>{{0, 1}, {2, 3}}));
    EXPECT_FALSE(r.Get("bad", bad));
    EXPECT_EQ(bad, (Pair{9, 9}));
    EXPECT_EQ(r.errors(), std::vector<std::string>{"f.json: bad: expected [a, b]"});
}

// The document itself is an array, so the problem is placed at "(top level)" and no "x: missing"
// line is added.
TEST(PlatformJson, ReaderOfANonObjectReportsItOnce) {
    json j = json::array({1, 2});
    JsonReader r(j, "a.json");
    int x = 0;
    EXPECT_FALSE(r.Get("x", x));
    EXPECT_EQ(r.errors(), std::vector<std::string>{"a.json: (top level): expected an object"});
}

TEST(PlatformEnumTable, UnknownNameIsRejectedWithTheExactMessage) {
    json j = json::parse(R"({"eKind": "BOSS", "bad": "Boss", "num": 0, "empty": ""})");
    struct Case {
        const char* field;
        bool ok;
        const char* message;
    } cases[] = {
        {"eKind", true, nullptr},
        {"bad", false, "[Resources] zombies.json: bad: unknown value"},  // names are case-sensitive
        {"num", false, "[Resources] zombies.json: num: unknown value"},  // never an index
        {"empty", false, "[Resources] zombies.json: empty: unknown value"},
        {"absent", false, "[Resources] zombies.json: absent: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        LogCapture log;
        // FAST is neither the expected BOSS nor the first enumerator, so a fallback to a zero
        // value would show.
        Kind out = Kind::FAST;
        EXPECT_EQ(ReadEnumField(j, c.field, kKindTable, out, "zombies.json"), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, Kind::BOSS);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(out, Kind::FAST) << "never falls back to a value";
            EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
        }
    }
    Kind out = Kind::FAST;
    EXPECT_FALSE(ReadEnumField(j, "absent", kKindTable, out, "zombies.json", /*required=*/false));
    EXPECT_EQ(kKindTable.Parse("NOPE"), std::nullopt);
    EXPECT_EQ(kKindTable.Name(static_cast<Kind>(99)), "");
    LogCapture log;
    // The last argument is the module shown in brackets; file and field come before it and form
    // the rest of the prefix.
    EXPECT_EQ(kKindTable.ParseOrReport("X", "PlayerData.xml", "eWeapon", "Save"), std::nullopt);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Save] PlayerData.xml: eWeapon: unknown value"});
}

}  // namespace
}  // namespace engine
