// The story's expected levels on stand-in campaigns: a bonus slot takes the
// game's next bonus level, a round won moves on to the next one, a round lost
// offers the same one at the next slot, a used-up list passes the slot; and
// a story that ends early, plays another level or goes on is named.
#include "tests/player/StoryCourse.h"

#include <gtest/gtest.h>

#include <set>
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
         "concluded: ch1/a, ch1/b, ch1/x, ch1/c, ch2/d)"},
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

} // namespace
