// The story's expected levels on stand-in campaigns and on the shipped
// story's own lists: a bonus slot takes the game's next bonus level, a round
// won moves on to the next one, a round lost offers the same one at the next
// slot, a used-up list passes the slot; and a story that ends early, plays
// another level or round or goes on is named.
#include "tests/player/StoryCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

using player::StoryCourse;

StoryCourse::Campaign twoChapters(const std::vector<std::string>& bonusLevels)
{
    StoryCourse::Campaign campaign;
    campaign.chapters = {{"ch1", {"a", "b", "__bonus", "c"}}, {"ch2", {"d", "__bonus", "e", "f"}}};
    campaign.bonusLevels = bonusLevels;
    return campaign;
}

// Concludes every level the course expects, as it expects them, the bonus
// rounds with the outcomes given in turn.
void playAsExpected(StoryCourse& course, const std::set<std::string>& bonusLevels, const std::vector<bool>& outcomes)
{
    std::size_t round = 0;
    for (std::size_t i = 0; i < course.expected().size(); ++i) {
        const std::string entry = course.expected()[i];
        const std::string chapter = entry.substr(0, entry.find('/'));
        const std::string level = entry.substr(entry.find('/') + 1);
        if (bonusLevels.count(level))
            course.bonusRoundPlayed(chapter, level, round < outcomes.size() && outcomes[round++]);
        else
            course.levelWon(chapter, level);
    }
}

TEST(StoryCourse, BonusSlotsFollowTheGamesBonusListAndTheRoundsOutcomes)
{
    const struct {
        const char* what;
        std::vector<std::string> bonusLevels;
        std::vector<bool> outcomes;
        std::vector<std::string> expected;
    } cases[] = {
        {"one bonus level, the first round lost: the next slot offers it again",
         {"x"},
         {false, false},
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/x", "ch2/e", "ch2/f"}},
        {"one bonus level, the first round won: the list is used up and the next slot passed",
         {"x"},
         {true},
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/e", "ch2/f"}},
        {"two bonus levels, the first round won: the next slot offers the second",
         {"x", "y"},
         {true, false},
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/y", "ch2/e", "ch2/f"}},
        {"two bonus levels, the first round lost: the next slot offers the first again",
         {"x", "y"},
         {false, true},
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/x", "ch2/e", "ch2/f"}},
        {"no bonus level: every slot passed", {}, {}, {"ch1/a", "ch1/b", "ch1/c", "ch2/d", "ch2/e", "ch2/f"}},
    };
    for (const auto& c : cases) {
        StoryCourse course(twoChapters(c.bonusLevels));
        playAsExpected(course, std::set<std::string>(c.bonusLevels.begin(), c.bonusLevels.end()), c.outcomes);
        EXPECT_EQ(course.expected(), c.expected) << c.what;
        EXPECT_EQ(course.concluded(), c.expected) << c.what;
        EXPECT_EQ(course.verifyEnd(), std::nullopt) << c.what;
    }
}

// Before a round is played, a later slot waits on its outcome: which level
// it offers, or whether the list is used up, follows from it alone.
TEST(StoryCourse, ASlotAfterARoundNotYetPlayedWaitsOnItsOutcome)
{
    StoryCourse course(twoChapters({"x", "y"}));
    const std::vector<std::string> before = {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/__bonus", "ch2/e",
                                             "ch2/f"};
    EXPECT_EQ(course.expected(), before);
    course.levelWon("ch1", "a");
    course.levelWon("ch1", "b");
    EXPECT_EQ(course.expected(), before);
    course.bonusRoundPlayed("ch1", "x", false);
    EXPECT_EQ(course.expected(),
              (std::vector<std::string>{"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/x", "ch2/e", "ch2/f"}));
}

TEST(StoryCourse, AStoryThatEndsEarlyPlaysAnotherLevelOrGoesOnIsNamed)
{
    const struct {
        const char* what;
        std::vector<std::string> played;  // "chapter/level", the bonus rounds lost
        const char* named;
    } cases[] = {
        {"the second chapter ends after its first level",
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d"},
         "the story ended before ch2/x (expected: ch1/a, ch1/b, ch1/x, ch1/c, ch2/d, ch2/x, ch2/e, ch2/f; "
         "concluded: ch1/a, ch1/b, ch1/x lost, ch1/c, ch2/d)"},
        {"a lost round's level is not offered again",
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/e", "ch2/f"},
         "the level concluded after 5 as expected was ch2/e, the data gives ch2/x"},
        {"a level after the last",
         {"ch1/a", "ch1/b", "ch1/x", "ch1/c", "ch2/d", "ch2/x", "ch2/e", "ch2/f", "ch2/f"},
         "the story went on to ch2/f after the data's last level"},
    };
    for (const auto& c : cases) {
        StoryCourse course(twoChapters({"x"}));
        for (const std::string& entry : c.played) {
            const std::string chapter = entry.substr(0, entry.find('/'));
            const std::string level = entry.substr(entry.find('/') + 1);
            if (level == "x")
                course.bonusRoundPlayed(chapter, level, false);
            else
                course.levelWon(chapter, level);
        }
        const std::optional<std::string> fault = course.verifyEnd();
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_NE(fault->find(c.named), std::string::npos) << c.what << ": " << *fault;
    }
}

// The shipped story: ch1 "l1a,l1b,__bonus,l1c", ch2 "l2a,__bonus,l2b,l2c",
// the game's bonus levels "bonus1,bonus2" (data/config/data).
StoryCourse::Campaign shippedStory()
{
    StoryCourse::Campaign campaign;
    campaign.chapters = {{"ch1", {"l1a", "l1b", "__bonus", "l1c"}}, {"ch2", {"l2a", "__bonus", "l2b", "l2c"}}};
    campaign.bonusLevels = {"bonus1", "bonus2"};
    return campaign;
}

// Two rounds a story, whatever their outcomes: bonus2 after a first round
// won, bonus1 again after one lost; at the end the levels concluded match
// and the rounds are named slot by slot.
TEST(StoryCourse, TheShippedStoryPlaysTwoRoundsTheSecondChosenByTheFirstsOutcome)
{
    const struct {
        std::vector<bool> outcomes;
        const char* secondRound;
        const char* rounds;
    } cases[] = {
        {{true, true}, "ch2/bonus2", "ch1/bonus1 won, ch2/bonus2 won"},
        {{true, false}, "ch2/bonus2", "ch1/bonus1 won, ch2/bonus2 lost"},
        {{false, true}, "ch2/bonus1", "ch1/bonus1 lost, ch2/bonus1 won"},
        {{false, false}, "ch2/bonus1", "ch1/bonus1 lost, ch2/bonus1 lost"},
    };
    for (const auto& c : cases) {
        StoryCourse course(shippedStory());
        playAsExpected(course, {"bonus1", "bonus2"}, c.outcomes);
        const std::vector<std::string> expected = {"ch1/l1a", "ch1/l1b", "ch1/bonus1", "ch1/l1c",
                                                   "ch2/l2a", c.secondRound, "ch2/l2b",   "ch2/l2c"};
        EXPECT_EQ(course.expected(), expected) << c.rounds;
        EXPECT_EQ(course.verifyEnd(), std::nullopt) << c.rounds;
        EXPECT_EQ(course.roundsText(), c.rounds);
        EXPECT_EQ(course.bonusRoundsPlayed(), 2);
        EXPECT_EQ(course.bonusRoundsWon(), static_cast<int>(std::count(c.outcomes.begin(), c.outcomes.end(), true)));
    }
}

// A game whose second slot offers the wrong round: the bonus cursor kept
// after a round won, moved after one lost, or a round skipped.
TEST(StoryCourse, AWrongRoundAtTheSecondSlotIsNamedWithTheRoundsBeforeIt)
{
    const struct {
        const char* what;
        bool firstWon;
        const char* secondPlayed;
        const char* named;
    } cases[] = {
        {"the cursor kept after a round won", true, "bonus1",
         "the bonus round played at the slot after 5 levels as expected was ch2/bonus1, the data's bonus levels "
         "(bonus1, bonus2) and the rounds before it (ch1/bonus1 won) give ch2/bonus2"},
        {"the cursor moved after a round lost", false, "bonus2",
         "the bonus round played at the slot after 5 levels as expected was ch2/bonus2, the data's bonus levels "
         "(bonus1, bonus2) and the rounds before it (ch1/bonus1 lost) give ch2/bonus1"},
    };
    for (const auto& c : cases) {
        StoryCourse course(shippedStory());
        for (const char* level : {"l1a", "l1b"})
            course.levelWon("ch1", level);
        course.bonusRoundPlayed("ch1", "bonus1", c.firstWon);
        course.levelWon("ch1", "l1c");
        course.levelWon("ch2", "l2a");
        course.bonusRoundPlayed("ch2", c.secondPlayed, true);
        for (const char* level : {"l2b", "l2c"})
            course.levelWon("ch2", level);
        const std::optional<std::string> fault = course.verifyEnd();
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_NE(fault->find(c.named), std::string::npos) << c.what << ": " << *fault;
    }
    // The second slot passed without a round: the data gives one there.
    StoryCourse course(shippedStory());
    for (const char* level : {"l1a", "l1b"})
        course.levelWon("ch1", level);
    course.bonusRoundPlayed("ch1", "bonus1", true);
    for (const auto& [chapter, level] :
         std::vector<std::pair<const char*, const char*>>{{"ch1", "l1c"}, {"ch2", "l2a"}, {"ch2", "l2b"}, {"ch2", "l2c"}})
        course.levelWon(chapter, level);
    const std::optional<std::string> fault = course.verifyEnd();
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find("the level concluded after 5 as expected was ch2/l2b, the data gives ch2/bonus2"),
              std::string::npos)
        << *fault;
}

} // namespace
