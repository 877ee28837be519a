// The exact text of every record on the wire, and the lenient reading both sides rely on.
#include "game/online/wire/WireRecords.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every member gets a value, mostly different from its default, so a key that is dropped or
// swapped shows in the exact text and in the round trip: baseCoins is 7 and leaderboardCoins 9,
// for example.
AccountResponse FullAccount() {
    AccountResponse answer;
    answer.success = true;
    // The braces fill by position: name, level, strength, damage, infiniteAmmo. Reordering the
    // members of WeaponNFT would silently change what these numbers mean.
    answer.user.nfts.weapons = {{"Bazooka", 5, 3, 120, true}, {"Stun Gun", 2, 0, 40, false}};
    answer.user.inGameItems.weapons = {"Pistol", "M16"};
    answer.user.currentlyEquippedItems.weapon = "Pistol";
    answer.user.accountId = "a1";
    answer.user.email = "soldier@example.org";
    answer.user.coins = {7, 9};
    return answer;
}

TEST(WireWrite, EveryRecordInFieldOrderWithoutWhiteSpace) {
    // Whole strings are compared, so a reordered key, an added space or an omitted empty field
    // fails.
    EXPECT_EQ(wire::Write(reqBody{"AB12CD34"}), R"({"code":"AB12CD34"})");
    EXPECT_EQ(wire::Write(reqBody{}), R"({"code":""})");
    EXPECT_EQ(wire::Write(walletResponse{true, "a1", "t0k", ""}),
              R"({"success":true,"accountId":"a1","token":"t0k","message":""})");
    // Here link comes before success, while the other answers begin with success; the order
    // belongs to each record.
    EXPECT_EQ(wire::Write(marketLinkResponse{"https://market.example.org/x", true}),
              R"({"link":"https://market.example.org/x","success":true})");
    EXPECT_EQ(wire::Write(reqBodyInGameItems{}), R"({"weapons":[]})");
    EXPECT_EQ(wire::Write(reqBodyInGameItems{{"Pistol", "M16"}}), R"({"weapons":["Pistol","M16"]})");
    EXPECT_EQ(wire::Write(baseResponse{true}), R"({"success":true})");
    EXPECT_EQ(wire::Write(FullAccount()),
              R"({"success":true,"user":{"nfts":{"weapons":[)"
              R"({"name":"Bazooka","level":5,"strength":3,"damage":120,"infiniteAmmo":true},)"
              R"({"name":"Stun Gun","level":2,"strength":0,"damage":40,"infiniteAmmo":false}]},)"
              R"("inGameItems":{"weapons":["Pistol","M16"]},"currentlyEquippedItems":{"weapon":"Pistol"},)"
              R"("accountId":"a1","email":"soldier@example.org","coins":{"baseCoins":7,"leaderboardCoins":9}}})");
    // Nothing is left out of an empty account: nested records are objects, lists [], strings "".
    EXPECT_EQ(wire::Write(AccountResponse{}),
              R"({"success":false,"user":{"nfts":{"weapons":[]},"inGameItems":{"weapons":[]},)"
              R"("currentlyEquippedItems":{"weapon":""},"accountId":"","email":"",)"
              R"("coins":{"baseCoins":0,"leaderboardCoins":0}}})");
}

TEST(WireWrite, StringsAreEscapedAndKeptAsUtf8) {
    EXPECT_EQ(wire::Write(reqBody{"say \"hi\"\\\n\t\x01"}), R"({"code":"say \"hi\"\\\n\t\u0001"})");
    EXPECT_EQ(wire::Write(reqBody{"Grüße 🧟"}), "{\"code\":\"Grüße 🧟\"}");
    // A stray byte that is not UTF-8 (typed text is, but a command line may not be) becomes U+FFFD.
    EXPECT_EQ(wire::Write(reqBody{"ab\xff"}), "{\"code\":\"ab\xEF\xBF\xBD\"}");
}

TEST(WireRead, WhatIsWrittenReadsBackTheSame) {
    // Read gives an optional, and an empty optional never equals a record, so a refused read fails
    // here just as a changed field does.
    EXPECT_EQ(wire::Read<AccountResponse>(wire::Write(FullAccount())), FullAccount());
    walletResponse link{true, "a1", "t0k", "welcome"};
    EXPECT_EQ(wire::Read<walletResponse>(wire::Write(link)), link);
    EXPECT_EQ(wire::Read<reqBody>(wire::Write(reqBody{"Grüße \"x\""})), reqBody{"Grüße \"x\""});
}

// Each case compares the complete record, so fields its JSON leaves out or gives wrongly must
// still hold their defaults. A bad field costs only itself; the rest of the answer is still read.
TEST(WireRead, LenientAccountAnswers) {
    struct Case {
        const char* what = "";
        const char* json = "";
        AccountResponse expected;
    };
    AccountResponse onlySuccess;
    onlySuccess.success = true;
    AccountResponse oneNft = onlySuccess;
    // Strength and damage are 0 because both JSON texts that expect this record leave them out.
    oneNft.user.nfts.weapons = {{"Bazooka", 5, 0, 0, true}};
    AccountResponse truncated = onlySuccess;
    // 5.9 becomes 5 and -2.5 becomes -2; rounding down would have given -3.
    truncated.user.nfts.weapons = {{"Bazooka", 5, 0, 0, false}, {"Stun Gun", -2, 0, 0, false}};
    AccountResponse names = onlySuccess;
    names.user.inGameItems.weapons = {"Pistol", "M16"};
    // In the range case, 2147483648 is one past the largest 32-bit int, and baseCoins stays 0
    // instead of wrapping or being clamped.
    const Case cases[] = {
        {"missing user keeps an empty account", R"({"success":true})", onlySuccess},
        {"missing nfts and inGameItems", R"({"success":true,"user":{}})", onlySuccess},
        {"unknown keys, also nested and deep, are ignored",
         R"({"extra":{"a":[[[1]]]},"success":true,"user":{"nfts":{"weapons":[{"name":"Bazooka","level":5,)"
         R"("infiniteAmmo":true,"rarity":"epic"}],"armour":[]},"vip":true}})",
         oneNft},
        {"keys in any order",
         R"({"user":{"nfts":{"weapons":[{"infiniteAmmo":true,"level":5,"name":"Bazooka"}]}},)"
         R"("success":true})",
         oneNft},
        {"wrong types and null keep the default",
         R"({"success":"yes","user":{"nfts":{"weapons":{}},"inGameItems":null,"accountId":7,"email":false}})",
         AccountResponse{}},
        {"numbers for ints are truncated toward zero",
         R"({"success":true,"user":{"nfts":{"weapons":[{"name":"Bazooka","level":5.9},)"
         R"({"name":"Stun Gun","level":-2.5}]}}})",
         truncated},
        {"ints out of range, booleans given as numbers and numbers as text keep the default",
         R"({"success":1,"user":{"coins":{"baseCoins":2147483648,"leaderboardCoins":-3e10},)"
         R"("nfts":{"weapons":[]},"email":"","accountId":""}})",
         AccountResponse{}},
        {"list elements of the wrong type are skipped",
         R"({"success":true,"user":{"inGameItems":{"weapons":["Pistol",3,null,{"n":1},"M16"]}}})", names},
    };
    for (const Case& c : cases) {
        std::optional<AccountResponse> read = wire::Read<AccountResponse>(c.json);
        // The assertion guards the dereference below and ends the test at an unreadable case,
        // whereas a mere mismatch lets the remaining cases run.
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(*read, c.expected) << c.what;
    }
    // An element of a list of records that is not an object is dropped rather than read as an empty NFT.
    std::optional<NFTs> nfts = wire::Read<NFTs>(R"({"weapons":[1,"Bazooka",{"name":"Bazooka","level":3}]})");
    ASSERT_TRUE(nfts);
    // Only the third element survives: the bare string "Bazooka" is not taken as a weapon's name.
    EXPECT_EQ(nfts->weapons, (std::vector<WeaponNFT>{{"Bazooka", 3, 0, 0, false}}));
    // Both ends of the int range are themselves accepted.
    EXPECT_EQ(wire::Read<WeaponNFT>(R"({"level":2147483647})")->level, 2147483647);
    EXPECT_EQ(wire::Read<WeaponNFT>(R"({"level":-2147483648})")->level, -2147483648);
}

TEST(WireRead, ABodyWithoutItsEmptyFieldsReadsAsEmpty) {
    // The client drops empty string fields before sending: {"code":""} arrives as {}.
    EXPECT_EQ(wire::Read<reqBody>("{}"), reqBody{});
    // The one key present carries the default, false, so the result equals an untouched record.
    EXPECT_EQ(wire::Read<walletResponse>(R"({"success":false})"), walletResponse{});
}

TEST(WireRead, RefusesWhatIsNotAJsonObject) {
    // Valid JSON that is not an object is refused, as is anything but white space after the
    // closing brace. A byte that is not UTF-8 refuses the whole text here, although Write replaces
    // such a byte.
    const char* refused[] = {
        "", "garbage", "[]", "\"text\"", "null", "42", "{", "{}x", "{} {}", "{\"code\":\"a\xff\"}", "<html>500</html>"};
    for (const char* text : refused)
        EXPECT_FALSE(wire::Read<reqBody>(text)) << text;
    EXPECT_TRUE(wire::Read<reqBody>(" \r\n{}\n")) << "white space around the object is fine";
}

TEST(WireRead, NestingIsLimited) {
    // The object itself counts as one level: nested(3) gives {"deep":[[]]}. Levels must be at
    // least 1, since a negative count would turn into a huge string length.
    auto nested = [](int levels) {  // an object with levels − 1 arrays nested in an ignored key
        return "{\"deep\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    // The limit is inclusive: kMaxDepth levels are read, and one more is refused even though the
    // brackets balance and the key is unknown.
    EXPECT_TRUE(wire::Read<reqBody>(nested(wire::kMaxDepth)));
    EXPECT_FALSE(wire::Read<reqBody>(nested(wire::kMaxDepth + 1)));
    // Far deeper than any stack would take if it were built or walked recursively, and unbalanced.
    EXPECT_FALSE(wire::Read<AccountResponse>("{\"user\":" + std::string(1'000'000, '[')));
    EXPECT_FALSE(wire::Read<AccountResponse>("{\"user\":" + std::string(1'000'000, '{')));
}

}  // namespace
