// The level map through the real scene and pointer: boards and level pictures from the stars won, the ray, the
// board arrows, the difficulty popup's gating and preselection, debug mode, the reminder marks, the account
// buttons in each state of the online seam, the check-in asked once, the tutorial gate and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/LevelData.hpp"
#include "game/screens/MapWorld.hpp"
#include "game/screens/Note.hpp"

namespace {

using map_test::MapWorld;
using DIFFICUFT = TheEnumManager::DIFFICUFT;
using POP_UP = TheUiManager::POP_UP;
using SCENE = TheUiManager::SCENE;

// The helpers read what the scene objects show (sprites, positions, active switches) along with
// the level buttons' own flags, so a test compares the outcome on the board and not the record it
// was set up from.
class MapTest : public MapWorld {
protected:
    // One letter per slot of the board shown: 1-3 a won level's stars, C the next level to win, L locked, - a
    // slot past the last level.
    std::string Pictures() const {
        // A letter needs the picture and the Unlock flag to agree. An empty slot with the wrong
        // look gives '?', and another slot that fits no case adds nothing, which makes the string
        // too short to match. Stars {3, 2, 1} read as "321C" followed by eleven L.
        std::string out;
        for (int i = 0; i < map->iTotalLevelButton; ++i) {
            const ButtonLevel* b = map->LevelButton(i);
            const engine::Sprite* s = b->imaButton->sprite;
            if (b->IsEmptySlot())
                out += s == map->sprLockedLevelSprite && b->txtLevel->text.empty() && !b->Unlock ? '-' : '?';
            else if (s == map->sprCurrentLevelSprite && b->Unlock)
                out += 'C';
            else if (s == map->sprLockedLevelSprite && !b->Unlock)
                out += 'L';
            else
                for (size_t k = 0; k < map->SPRITE_OF_LEVEL.size(); ++k)
                    if (s == map->SPRITE_OF_LEVEL[k] && b->Unlock) out += static_cast<char>('1' + k);
        }
        return out;
    }
    // The slot the ray stands on, −1 when it is away from the board.
    int RaySlot() const {
        // The comparison is exact, so a slot counts only when the ray stands on the button's very
        // position. Depth is left out, as the two need not share it.
        for (int i = 0; i < map->iTotalLevelButton; ++i)
            if (map->tranRay->position().x == map->LevelButton(i)->transform().position().x &&
                map->tranRay->position().y == map->LevelButton(i)->transform().position().y)
                return i;
        return -1;
    }
    const engine::Sprite* PictureOf(const engine::Button* b) const {
        return b->gameObject().GetComponent<engine::Image>()->sprite;
    }
    // As with the ray, x and y must be equal to the button's and depth is ignored.
    bool MarkerOn(const engine::Button* b) const {
        const engine::Vector3 m = map->m_DifficuftPopup.m_tranOfButtonChoose->position();
        const engine::Vector3 p = b->transform().position();
        return m.x == p.x && m.y == p.y;
    }
    bool MarkShown(const engine::Button* b, const char* name) const {
        return b->transform().Find(name)->gameObject().activeSelf();
    }
};

TEST_F(MapTest, BoardsAndLevelPicturesFollowTheStarsWon) {
    // Parentheses make 15 entries of 1 and 45 entries of 2; braces would make lists of two
    // entries.
    const std::vector<int> fifteen(15, 1), fortyFive(45, 2);
    // Fifteen wins at 3 stars make 45 stars and leave level 16 as the next to win.
    std::vector<int> won16(15, 3);
    struct Case {
        const char* what;
        std::vector<int> stars;
        int totalLevels;
        int board;
        const char* count;
        const char* pictures;
        int ray;
        const char* totalStars;
    };
    // The board shown is the one holding the next level to win: after 15 wins that is level 16,
    // the first slot of board 2. With all 45 won there is no next level, so the ray is away, and
    // the second board is the one expected. Twenty levels fill two boards, the second with one
    // open level, four locked ones and ten empty slots.
    const Case cases[] = {
        {"a new player", {}, 45, 0, "1/3", "CLLLLLLLLLLLLLL", 0, "0"},
        {"mixed stars", {3, 2, 1}, 45, 0, "1/3", "321CLLLLLLLLLLL", 3, "6"},
        {"board 1 won", fifteen, 45, 1, "2/3", "CLLLLLLLLLLLLLL", 0, "15"},
        {"every level won", fortyFive, 45, 1, "2/3", "222222222222222", -1, "90"},
        {"twenty levels", won16, 20, 1, "2/2", "CLLLL----------", 0, "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Won(c.stars);
        CheckedInToday();
        // The number of levels is set before the map opens because the board count follows from
        // it: 45 levels give "/3", 20 give "/2".
        data->TOTAL_LEVEL_IN_GAME = c.totalLevels;
        OpenMap();
        EXPECT_EQ(map->iIndexOfMap, c.board);
        EXPECT_EQ(map->txtCountMap->text, c.count);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(RaySlot(), c.ray);
        EXPECT_EQ(map->txtTotalStar->text, c.totalStars);
        // A locked level's number is dimmed; an open one's is white.
        for (int i = 0; i < 15; ++i) {
            // iLevel counts from 0 across the boards, so the first slot of board 2 has iLevel 15
            // and shows "16".
            const ButtonLevel* b = map->LevelButton(i);
            if (!b->IsEmptySlot()) {
                EXPECT_EQ(b->txtLevel->text, std::to_string(b->iLevel + 1));
            }
            // The || binds before the ?:, so an empty slot also counts as undimmed; it has no
            // number to dim.
            EXPECT_EQ(b->txtLevel->color.a, b->Unlock || b->IsEmptySlot() ? 1.0f : ButtonLevel::kLockedText);
        }
    }
}

TEST_F(MapTest, EmptySlotsAndLockedLevelsIgnoreOrRefuseATouch) {
    Won(std::vector<int>(15, 3));
    CheckedInToday();
    data->TOTAL_LEVEL_IN_GAME = 20;
    OpenMap();
    // Sounds() hands over what was logged since its last call and empties the log. A bare call
    // like this drops the sounds of opening the map, so the next check sees the tap alone.
    Sounds();
    // The map has opened on board 2, so slot 10 stands for level 15 + 10 + 1 = 26, beyond the 20
    // there are.
    Tap(10);  // a slot past level 20
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(map->IsDifficuftPopupShowing());
    Tap(2);  // level 18, locked
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_cannot"});
    EXPECT_FALSE(map->IsDifficuftPopupShowing());
    Tap(0);  // level 16, the next to win
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_next"});
    EXPECT_TRUE(map->IsDifficuftPopupShowing());
    // Level 16 is stored as 15, since iCurrentLevel counts from 0.
    EXPECT_EQ(record().iCurrentLevel, 15);
}

TEST_F(MapTest, DebugModeOpensLockedLevelsButNeverEmptySlots) {
    data->eMode = TheDataManager::MODE::Debug;
    data->TOTAL_LEVEL_IN_GAME = 20;
    CheckedInToday();
    OpenMap();
    Tap(9);  // level 10: locked for a new player
    EXPECT_TRUE(map->IsDifficuftPopupShowing());
    EXPECT_EQ(record().iCurrentLevel, 9);
    EXPECT_EQ(map->m_DifficuftPopup.txtLevel->text, "LEVEL 10");
    // Every difficulty is allowed without stars.
    Sounds();
    Tap(map->m_DifficuftPopup.buNightmare);
    EXPECT_EQ(record().CURRENT_DIFFICUFT, DIFFICUFT::nightmare);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_next"});
    EXPECT_FALSE(Showing(POP_UP::note));
    // The difficulty popup is closed first so that the tap on the arrow reaches the board behind
    // it.
    Tap(map->m_DifficuftPopup.buClose);

    Tap(map->buMapNext);
    // The short wait lets the board finish turning before its slots are touched.
    StepSeconds(0.1f);
    Sounds();
    // Slot 12 of board 2 would be level 28. Debug mode lifts the lock but not the number of
    // levels.
    Tap(12);  // a slot past level 20 stays dead in debug mode too
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(map->IsDifficuftPopupShowing());
}

TEST_F(MapTest, DifficultyPopupOffersWhatTheStarsEarned) {
    struct Case {
        int stars;  // of level 1; 0 = not won yet
        DIFFICUFT preselected;
        bool normalOpen, nightmareOpen;
        const char* starPicture;
    };
    // One star opens normal and two open nightmare; easy needs none. The popup preselects the
    // hardest difficulty that is open, so 2 and 3 stars differ only in the star picture.
    const Case cases[] = {
        {0, DIFFICUFT::easy, false, false, "sprites/ui/stars_0"},
        {1, DIFFICUFT::normal, true, false, "sprites/ui/stars_1"},
        {2, DIFFICUFT::nightmare, true, true, "sprites/ui/stars_2"},
        {3, DIFFICUFT::nightmare, true, true, "sprites/ui/stars_3"},
    };
    // The config files count from 1, so Level_1 belongs to the level stored as iCurrentLevel 0.
    const LevelData* config = engine::Resources::Load<LevelData>("Levels/Configs/Level_1");
    ASSERT_NE(config, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // A level not yet won is one without an entry, so 0 stars becomes an empty list and not a
        // list holding 0.
        Won(c.stars ? std::vector<int>{c.stars} : std::vector<int>{});
        // The previous case leaves its last choice behind. Starting from easy shows that a
        // preselection of normal or nightmare is made by the popup itself.
        record().CURRENT_DIFFICUFT = DIFFICUFT::easy;
        CheckedInToday();
        OpenMap();
        Tap(0);
        const auto& d = map->m_DifficuftPopup;
        ASSERT_TRUE(map->IsDifficuftPopupShowing());
        EXPECT_EQ(d.txtLevel->text, "LEVEL 1");
        EXPECT_EQ(record().CURRENT_DIFFICUFT, c.preselected);
        const engine::Button* chosen = c.preselected == DIFFICUFT::easy     ? d.buEasy
                                       : c.preselected == DIFFICUFT::normal ? d.buNormal
                                                                            : d.buNightmare;
        EXPECT_TRUE(MarkerOn(chosen));
        EXPECT_EQ(PictureOf(d.buNormal), c.normalOpen ? d.sprButton_Normal : d.sprButton_Normal_lock);
        EXPECT_EQ(PictureOf(d.buNightmare), c.nightmareOpen ? d.sprButton_Nightmare : d.sprButton_Nightmare_lock);
        EXPECT_EQ(d.imaStarOfLevel->sprite, engine::LoadSprite(c.starPicture));
        EXPECT_EQ(d.sprBackgroundLevel->sprite, engine::LoadSprite(config->sprBackground));
        EXPECT_EQ(d.sprFrameBackground->sprite, engine::LoadSprite(config->sprBackgroundFrame));

        // Each difficulty button: allowed ones take the choice and the marker, refused ones leave both and say
        // why in the note popup.
        struct Press {
            engine::Button* button;
            DIFFICUFT difficulty;
            bool allowed;
        };
        // The presses run from the hardest down. With 1 star, nightmare is refused and normal
        // stays chosen, then normal and easy are both accepted.
        for (const Press& p :
             {Press{d.buNightmare, DIFFICUFT::nightmare, c.nightmareOpen},
              Press{d.buNormal, DIFFICUFT::normal, c.normalOpen}, Press{d.buEasy, DIFFICUFT::easy, true}}) {
            // This is read again for each press, because an accepted press before it has already
            // changed the choice.
            const DIFFICUFT before = record().CURRENT_DIFFICUFT;
            Sounds();
            Tap(p.button);
            if (p.allowed) {
                EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_next"});
                EXPECT_EQ(record().CURRENT_DIFFICUFT, p.difficulty);
                EXPECT_TRUE(MarkerOn(p.button));
                EXPECT_FALSE(Showing(POP_UP::note));
            } else {
                EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_cannot"});
                EXPECT_EQ(record().CURRENT_DIFFICUFT, before);
                ASSERT_TRUE(Showing(POP_UP::note));
                EXPECT_EQ(Note::NOTE_CONTENT, "no_enought_star");
                EXPECT_EQ(Note::Instance()->txtContent->text, *Note::Message("no_enought_star"));
                // The note has to go before the next press: it would still be showing when an
                // accepted button is checked for raising none.
                ui->HidePopup(POP_UP::note);
                Step();
            }
        }
    }
}

TEST_F(MapTest, StartGoesToTheArmoryAndCloseGoesBack) {
    CheckedInToday();
    OpenMap();
    Tap(0);
    Sounds();
    Tap(map->m_DifficuftPopup.buClose);
    EXPECT_FALSE(map->IsDifficuftPopupShowing());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click_back"});
    Tap(0);
    Sounds();
    Tap(map->m_DifficuftPopup.buStart);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sfx_gun_shotgun"});
    EXPECT_EQ(mapServices.scenes, std::vector<SCENE>{SCENE::Weapon});
    // Whether the armory is built into the game or not, the map goes on working (a scene that is not there
    // leaves the player where they are).
    StepSeconds(1);
    // Where the armory scene is registered, the load really leaves the map, so these checks hold
    // only without it.
    if (!engine::World::IsSceneRegistered("Weapon")) {
        EXPECT_EQ(MainCode_LevelSelection::Instance(), map);
        EXPECT_FALSE(ui->bLoadingScene);
    }
}

TEST_F(MapTest, BoardArrowsWrapRoundTheBoards) {
    CheckedInToday();
    OpenMap();
    struct Step {
        // A pointer to member names the arrow without needing the map object; it is resolved on
        // the current map in the loop.
        engine::Button* MainCode_LevelSelection::*button;
        int board;
        const char* sound;
    };
    // The steps form one chain from board 0, each starting where the last one ended: 0, 2, 1, 2,
    // 0.
    const Step steps[] = {
        {&MainCode_LevelSelection::buMapBack, 2, "ui_click_back"},  // from the first to the last
        {&MainCode_LevelSelection::buMapBack, 1, "ui_click_back"},
        {&MainCode_LevelSelection::buMapNext, 2, "ui_click_next"},
        {&MainCode_LevelSelection::buMapNext, 0, "ui_click_next"},  // from the last to the first
    };
    for (const Step& s : steps) {
        Sounds();
        Tap(map->*s.button);
        StepSeconds(0.1f);
        EXPECT_EQ(map->iIndexOfMap, s.board);
        EXPECT_EQ(map->txtCountMap->text, std::to_string(s.board + 1) + "/3");
        // With 15 levels to a board, the first slot of board index 2 holds iLevel 30, while the
        // counter reads "3/3".
        EXPECT_EQ(map->LevelButton(0)->iLevel, 15 * s.board);
        EXPECT_EQ(map->imaBoard->sprite, map->LIST_SPRITE_OF_BOARD[static_cast<size_t>(s.board)]);
        EXPECT_EQ(Sounds(), std::vector<std::string>{s.sound});
    }
}

TEST_F(MapTest, UpgradeMarkShowsWithMoreThanFiveStarsToSpend) {
    struct Case {
        TheEnumManager::KIND_OF_UPGRADE inForce;  // 4 or 3 stars
        bool shown;
    };
    using K = TheEnumManager::KIND_OF_UPGRADE;
    // Three levels at 3 stars earn 9. An upgrade costing 4 leaves 5 and no mark; one costing 3
    // leaves 6, which is more than five, and the mark shows.
    for (const Case& c : {Case{K::freeze_time50, false}, Case{K::freeze_range25, true}}) {
        Won({3, 3, 3});
        // Exactly the upgrade of the case is put in force and the others are switched off, so the
        // stars spent are its price alone.
        for (auto& u : record().LIST_UPGRADE)
            u->bEquiped = u->eUpgrade == c.inForce;
        // This pins the two prices the case rests on; if they changed, the check of the mark would
        // no longer test the limit.
        ASSERT_EQ(upgrades->GetTotalStarEquied(), c.shown ? 3 : 4);
        CheckedInToday();
        OpenMap();
        EXPECT_EQ(MarkShown(map->buUpgrade, "NOTE"), c.shown);
    }
}

TEST_F(MapTest, AccountButtonsShowTheStateOfTheOnlineService) {
    struct Case {
        bool net = false, nft = false;
        const char* wallet = "";
        const char* shop = "";
        engine::Color text;
        engine::Color tint;
        bool open = false;
    };
    const engine::Color white = engine::Color::white();
    // The buttons open only when both flags are set. The second row shows that the net flag is
    // looked at first: with it down, nftLive makes no difference.
    const Case cases[] = {
        {false, false, "Disconnected", "Disconnected", MainCode_LevelSelection::kOfflineText,
         MainCode_LevelSelection::kGreyPicture, false},
        {false, true, "Disconnected", "Disconnected", MainCode_LevelSelection::kOfflineText,
         MainCode_LevelSelection::kGreyPicture, false},
        {true, false, "Coming Soon", "Coming Soon", MainCode_LevelSelection::kComingSoonText,
         MainCode_LevelSelection::kGreyPicture, false},
        {true, true, "Connect Wallet", "Shop", white, white, true},
    };
    for (const Case& c : cases) {
        // Each state is tried with and without a stored wallet. Only the reminder mark depends on
        // it; the captions, the colours and what the buttons open do not.
        for (const char* wallet : {"", "0xabc"}) {
            SCOPED_TRACE(std::string(c.wallet) + " / wallet '" + wallet + "'");
            mapServices.netLive = c.net;
            mapServices.nftLive = c.nft;
            engine::Prefs::SetString("Wallet", wallet);
            CheckedInToday();
            OpenMap();
            for (auto [button, text] : {std::pair{map->buWalletConnect, c.wallet}, std::pair{map->buShop, c.shop}}) {
                // The argument true makes the search include inactive objects.
                const auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true);
                EXPECT_EQ(label->text, text);
                EXPECT_EQ(label->color, c.text);
                EXPECT_EQ(button->gameObject().GetComponent<engine::Image>()->color, c.tint);
            }
            // The wallet reminder asks for a wallet only while the account can be linked and none is stored.
            EXPECT_EQ(MarkShown(map->buWalletConnect, "NOTE2"), c.open && *wallet == 0);

            Sounds();
            Tap(map->buWalletConnect);
            EXPECT_EQ(Showing(POP_UP::wallet_connect), c.open);
            // The popup is hidden even if none opened, so that the tap on the shop is not caught
            // by it when one did.
            ui->HidePopup(POP_UP::wallet_connect);
            Tap(map->buShop);
            EXPECT_EQ(Showing(POP_UP::note), c.open);
            if (c.open) {
                EXPECT_EQ(Note::NOTE_CONTENT, "buy_nft");
            }
            ui->HidePopup(POP_UP::note);
            Step();
            const std::vector<std::string> clicks{"ui_click_next", "ui_click_next"};
            // A closed button is silent as well as dead; an open one clicks once for each of the
            // two taps.
            EXPECT_EQ(Sounds(), c.open ? clicks : std::vector<std::string>());
        }
    }
}

// The buttons follow the account client's flags on the frame they change, in either direction; without a
// change the minute's look finds the same.
TEST_F(MapTest, AccountButtonsFollowTheClientAsSoonAsItKnows) {
    CheckedInToday();
    OpenMap();
    auto shop = [&] { return map->buShop->gameObject().GetComponentInChildren<engine::Text>(true)->text; };
    EXPECT_EQ(shop(), "Disconnected");
    // Just over a minute passes, so the regular look takes place and must leave the caption as it
    // was.
    StepSeconds(61);
    EXPECT_EQ(shop(), "Disconnected");
    mapServices.netLive = true;  // reached, with no link on offer
    Step();
    EXPECT_EQ(shop(), "Coming Soon");
    EXPECT_FALSE(MarkShown(map->buWalletConnect, "NOTE2"));
    mapServices.nftLive = true;
    Step();
    EXPECT_EQ(shop(), "Shop");
    EXPECT_TRUE(MarkShown(map->buWalletConnect, "NOTE2"));
    // nftLive is still true here, yet losing the connection alone is enough to bring back
    // "Disconnected" and take the mark away.
    mapServices.netLive = false;  // a later ask failed
    Step();
    EXPECT_EQ(shop(), "Disconnected");
    EXPECT_FALSE(MarkShown(map->buWalletConnect, "NOTE2"));
}

TEST_F(MapTest, CheckInIsAskedOnceHalfASecondAfterTheMapStarts) {
    // A new player: due at once.
    LoadMap();  // about 0.1 s after the map started
    // About 0.4 s have passed since the map started, just short of the half second; the 0.15 s
    // below carry it to about 0.55 s.
    StepSeconds(0.3f);
    EXPECT_FALSE(Showing(POP_UP::check_in));
    EXPECT_EQ(record().iCurrentDay, -1);
    Sounds();
    StepSeconds(0.15f);
    EXPECT_TRUE(Showing(POP_UP::check_in));
    // The day advances when the popup opens, from -1 to 0, before any reward is taken.
    EXPECT_EQ(record().iCurrentDay, 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_wood_board"});

    // Closed without taking it, then the map again on the same day: not asked again.
    ui->HidePopup(POP_UP::check_in);
    OpenMap();
    // A full second is well past the half second at which the question would come.
    StepSeconds(1);
    EXPECT_FALSE(Showing(POP_UP::check_in));
    EXPECT_EQ(record().iCurrentDay, 0);
}

TEST_F(MapTest, EveryButtonWaitsForTheTutorialsTarget) {
    // One win makes level 2 the next to win, so LevelButton(1), tapped below, is a button that
    // would open the popup if the gate let it.
    Won({1});
    CheckedInToday();
    // With both flags set the wallet and shop buttons are live, so their silence below is due to
    // the gate and not to the account state.
    mapServices.netLive = mapServices.nftLive = true;
    OpenMap();
    mapServices.checkRightInput = false;
    Sounds();
    for (engine::Button* b : {map->buMapNext, map->buMapBack, map->buSetting, map->buUpgrade, map->buWalletConnect,
                              map->buShop, map->LevelButton(1)->buButtonLevel})
        Tap(b);
    StepSeconds(0.1f);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(map->iIndexOfMap, 0);
    EXPECT_FALSE(ui->isShowing());
    EXPECT_FALSE(map->IsDifficuftPopupShowing());
    EXPECT_TRUE(mapServices.scenes.empty());

    // The difficulty popup's buttons likewise.
    map->SetActiveDifficuftPopup(true);
    // The popup was opened by a direct call, since a tap on a level is refused while the gate is
    // shut.
    const auto& d = map->m_DifficuftPopup;
    for (engine::Button* b : {d.buNormal, d.buNightmare, d.buStart, d.buClose})
        Tap(b);
    EXPECT_TRUE(map->IsDifficuftPopupShowing());
    // Normal is the value a working buNormal would leave too, so it is the empty sound log below
    // that shows the press did nothing.
    EXPECT_EQ(record().CURRENT_DIFFICUFT, DIFFICUFT::normal);
    EXPECT_TRUE(mapServices.scenes.empty());
    EXPECT_TRUE(Sounds().empty());

    // With the gate open the same touch acts.
    mapServices.checkRightInput = true;
    Tap(d.buStart);
    // A single entry also confirms that the refused press of buStart was not kept and carried out
    // later.
    EXPECT_EQ(mapServices.scenes, std::vector<SCENE>{SCENE::Weapon});
}

TEST_F(MapTest, KeysWalkTheRoadAndDriveTheDifficultyPopup) {
    using engine::Key;
    // Two wins make level 3, slot 2, the next to win, which is where the first key puts the focus.
    Won({3, 2});
    CheckedInToday();
    OpenMap();
    KeyTap(Key::Right);  // the first key lands on the next level to win
    EXPECT_TRUE(map->tranKeyFocus->gameObject().activeSelf());
    EXPECT_EQ(map->tranKeyFocus->position().x, map->LevelButton(2)->transform().position().x);
    // The focus moves from slot 2 to slot 1, which is level 2. Its 2 stars open nightmare, so
    // Return brings up the popup with nightmare preselected.
    KeyTap(Key::Left);
    KeyTap(Key::Return);
    ASSERT_TRUE(map->IsDifficuftPopupShowing());
    EXPECT_EQ(record().iCurrentLevel, 1);
    EXPECT_EQ(record().CURRENT_DIFFICUFT, DIFFICUFT::nightmare);
    // Inside the popup, Left moves the choice one step easier and no longer moves along the road;
    // Alpha1 picks easy outright.
    KeyTap(Key::Left);
    EXPECT_EQ(record().CURRENT_DIFFICUFT, DIFFICUFT::normal);
    KeyTap(Key::Alpha1);
    EXPECT_EQ(record().CURRENT_DIFFICUFT, DIFFICUFT::easy);
    KeyTap(Key::Escape);
    EXPECT_FALSE(map->IsDifficuftPopupShowing());

    // Back past the first level goes to the last board; a tutorial step waiting stops every key.
    KeyTap(Key::Left);
    // The focus stood on slot 1, so the first Left reached slot 0 and this one steps off the front
    // of board 0.
    KeyTap(Key::Left);
    StepSeconds(0.1f);
    EXPECT_EQ(map->iIndexOfMap, 2);
    mapServices.conducting = true;
    KeyTap(Key::Return);
    KeyTap(Key::Escape);
    EXPECT_FALSE(map->IsDifficuftPopupShowing());
    EXPECT_FALSE(Showing(POP_UP::setting));
    mapServices.conducting = false;
    // With no popup up, Escape opens the settings, and the next Escape closes them again.
    KeyTap(Key::Escape);
    EXPECT_TRUE(Showing(POP_UP::setting));
    KeyTap(Key::Escape);
    EXPECT_FALSE(Showing(POP_UP::setting));
}

TEST_F(MapTest, MenuPlayButtonLeadsToTheMap) {
    ui->LoadScene(SCENE::Menu);
    // Loading a scene takes some frames, so time is stepped before the button is looked up by its
    // object name.
    StepSeconds(1);
    engine::GameObject* play = world->Find("buPlay");
    ASSERT_NE(play, nullptr);
    Tap(*play);
    StepSeconds(1);
    EXPECT_EQ(ui->CURRENT_SCENE, SCENE::LevelSelection);
    EXPECT_NE(MainCode_LevelSelection::Instance(), nullptr);
}

}  // namespace
