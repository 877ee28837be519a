// The daily check-in popup as the map opens it: the page of the due day, the marked card, the page arrows, taking
// the due day through the reward popup, a skipped day, and the days past the last daily reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/RewardData.hpp"
#include "game/screens/CheckIn.hpp"
#include "game/screens/MapWorld.hpp"
#include "game/screens/VictoryReward.hpp"

namespace {

using R = TheEnumManager::REWARD;
using POP_UP = TheUiManager::POP_UP;

class CheckInTest : public map_test::MapWorld {
protected:
    // The map opened on the day after the check-in of due day `lastDay` (−1: a new player), which makes the
    // next day due; returns the popup it opened.
    CheckIn* OpenOnTheDayAfter(int lastDay) {
        record().iCurrentDay = lastDay;
        if (lastDay >= 0) {
            record().iCheckInYear = 2026;
            record().iCheckInMonth = 1;
            record().iCheckInDay = 14;  // the fixture's clock reads 2026-01-15
        }
        OpenMap();
        EXPECT_TRUE(Showing(POP_UP::check_in));
        checkIn = CheckIn::Instance();
        return checkIn;
    }
    // The slot that is marked due, −1 for none.
    int DueSlot() const {
        int due = -1;
        for (int i = 0; i < 4; ++i) {
            const CheckIn::Track& t = checkIn->LIST_TRACK[static_cast<size_t>(i)];
            const bool marked = t.objNote->activeSelf() && t.objRay->activeSelf() &&
                                t.imaIcon->color == engine::Color::white() &&
                                t.buGetReward->transform().localScale().x == CheckIn::kDueScale;
            if (marked) due = i;
        }
        return due;
    }
    std::vector<std::string> DayTexts() const {
        std::vector<std::string> out;
        out.reserve(checkIn->LIST_TRACK.size());
        for (const CheckIn::Track& t : checkIn->LIST_TRACK)
            out.push_back(t.txtDay->text);
        return out;
    }
    RewardData* Daily(int n) const {
        return data->GetReward(static_cast<R>(static_cast<int>(R::check_in_d1_gem) + n - 1));
    }

    CheckIn* checkIn = nullptr;
};

TEST_F(CheckInTest, OpensOnThePageOfTheDueDay) {
    struct Case {
        int lastDay;  // the due day before this check-in
        const char* page;
        int slot;
        std::vector<std::string> days;
        int reward;  // the daily reward (1-36) the due card holds
    };
    const Case cases[] = {
        {-1, "1/9", 0, {"Day 1", "Day 2", "Day 3", "Day 4"}, 1},
        {3, "2/9", 0, {"Day 5", "Day 6", "Day 7", "Day 8"}, 5},
        {34, "9/9", 3, {"Day 33", "Day 34", "Day 35", "Day 36"}, 36},
        // Past the last daily reward the rewards go round again with the true day numbers: check-ins 37, 58, 59.
        {35, "1/9", 0, {"Day 37", "Day 38", "Day 39", "Day 40"}, 1},
        {56, "6/9", 1, {"Day 57", "Day 58", "Day 59", "Day 60"}, 22},
        {57, "6/9", 2, {"Day 57", "Day 58", "Day 59", "Day 60"}, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastDay);
        OpenOnTheDayAfter(c.lastDay);
        ASSERT_NE(checkIn, nullptr);
        EXPECT_EQ(record().iCurrentDay, c.lastDay + 1);
        EXPECT_EQ(checkIn->iTotalReward, 36);
        EXPECT_EQ(checkIn->txtCountPage->text, c.page);
        EXPECT_EQ(DueSlot(), c.slot);
        EXPECT_EQ(DayTexts(), c.days);
        const CheckIn::Track& due = checkIn->LIST_TRACK[static_cast<size_t>(c.slot)];
        EXPECT_EQ(due.m_reward, Daily(c.reward));
        EXPECT_EQ(due.txtValue->text, "+" + std::to_string(Daily(c.reward)->iValue));
        EXPECT_EQ(due.imaIcon->sprite, engine::LoadSprite(Daily(c.reward)->sprIcon));
        // The other cards are greyed and a little smaller; those before the due day are veiled as gone.
        for (int i = 0; i < 4; ++i) {
            const CheckIn::Track& t = checkIn->LIST_TRACK[static_cast<size_t>(i)];
            EXPECT_EQ(t.objPast->activeSelf(), i < c.slot) << "slot " << i;
            if (i != c.slot) {
                EXPECT_EQ(t.imaIcon->color, CheckIn::kGreyIcon);
                EXPECT_EQ(t.buGetReward->transform().localScale().x, CheckIn::kOtherScale);
                EXPECT_FALSE(t.objNote->activeSelf());
            }
        }
        ui->HidePopup(POP_UP::check_in);
    }
}

TEST_F(CheckInTest, PageArrowsWrapRoundTheNinePages) {
    OpenOnTheDayAfter(-1);
    Tap(checkIn->buBackPage);
    EXPECT_EQ(checkIn->txtCountPage->text, "9/9");
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"Day 33", "Day 34", "Day 35", "Day 36"}));
    EXPECT_EQ(DueSlot(), -1);
    for (const CheckIn::Track& t : checkIn->LIST_TRACK)
        EXPECT_FALSE(t.objPast->activeSelf()) << t.txtDay->text << " is still to come";
    Tap(checkIn->buNextPage);
    EXPECT_EQ(checkIn->txtCountPage->text, "1/9");
    EXPECT_EQ(DueSlot(), 0);
    Tap(checkIn->buNextPage);
    EXPECT_EQ(checkIn->txtCountPage->text, "2/9");
    // The keys turn the pages too.
    KeyTap(engine::Key::Left);
    EXPECT_EQ(checkIn->txtCountPage->text, "1/9");
}

TEST_F(CheckInTest, OnlyTheDueDayIsTakenAndTheRewardPopupGrantsIt) {
    presentation_test::PopupSpy events;
    OpenOnTheDayAfter(-1);
    const int gems = record().iGem;
    Tap(checkIn->LIST_TRACK[1].buGetReward);  // day 2: not due
    EXPECT_TRUE(Showing(POP_UP::check_in));
    EXPECT_FALSE(Showing(POP_UP::reward));

    events.events.clear();
    Tap(checkIn->LIST_TRACK[0].buGetReward);
    EXPECT_FALSE(Showing(POP_UP::check_in));
    ASSERT_TRUE(Showing(POP_UP::reward));
    EXPECT_EQ(VictoryReward::Instance()->REWARD, Daily(1));
    // Hidden directly: the reward popup is announced, the check-in's going is not.
    EXPECT_EQ(events.events, std::vector<std::string>{"show:reward"});
    EXPECT_EQ(record().iGem, gems);  // nothing is granted before the reward is taken

    Tap(*VictoryReward::Instance()->buReceive);
    EXPECT_EQ(record().iGem, gems + Daily(1)->iValue);
    const ThePlayerData saved = OnDisk();
    EXPECT_EQ(saved.iGem, gems + Daily(1)->iValue);
    EXPECT_EQ(saved.iCurrentDay, 0);
}

TEST_F(CheckInTest, ClosingUsesTheDayUp) {
    presentation_test::PopupSpy events;
    OpenOnTheDayAfter(-1);
    events.events.clear();
    Tap(checkIn->buClose);
    EXPECT_FALSE(Showing(POP_UP::check_in));
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(record().iCurrentDay, 0);
    data->SaveDataPlayer();

    // The next day offers day 2; the reward of day 1 is never granted.
    GameClock::SetSource([] { return CalendarDate{2026, 1, 16}; });
    OpenMap();
    checkIn = CheckIn::Instance();
    ASSERT_TRUE(Showing(POP_UP::check_in));
    EXPECT_EQ(record().iCurrentDay, 1);
    EXPECT_EQ(DueSlot(), 1);
    Tap(checkIn->LIST_TRACK[1].buGetReward);
    EXPECT_EQ(VictoryReward::Instance()->REWARD, Daily(2));
}

TEST_F(CheckInTest, ButtonsWaitForTheTutorialsTarget) {
    OpenOnTheDayAfter(-1);
    mapServices.checkRightInput = false;
    for (engine::Button* b :
         {checkIn->buNextPage, checkIn->buBackPage, checkIn->buClose, checkIn->LIST_TRACK[0].buGetReward})
        Tap(b);
    EXPECT_TRUE(Showing(POP_UP::check_in));
    EXPECT_FALSE(Showing(POP_UP::reward));
    EXPECT_EQ(checkIn->txtCountPage->text, "1/9");
}

}  // namespace
