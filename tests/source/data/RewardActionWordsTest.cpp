// The table of reward action words: each word reaches its own maker only, by
// its exact spelling; a word left without a maker stops the registration
// that should have filled it, and a maker for a word outside the table is
// refused there too.

#include "engine/Object.h"
#include "source/data/CellRewardActionClass.h"
#include "source/data/RewardActionWords.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// An action that tells which word's maker made it.
class MadeBy : public engine::Object {
public:
    explicit MadeBy(std::string word) : word(std::move(word)) {}
    std::string word;
};

class RewardActionWordsTest : public testsupport::HeadlessEngineTest {
protected:
    RewardActionWordsTest()
    {
        for (const char* word : RewardActionWords::kWords)
            previous[word] = RewardActionWords::fill(word, makerFor(word));
    }
    ~RewardActionWordsTest() override
    {
        for (auto& [word, maker] : previous)
            RewardActionWords::fill(word, std::move(maker));
    }

    static RewardActionWords::Maker makerFor(const std::string& word)
    {
        return [word](const CellRewardActionClass&) -> engine::Object* { return new MadeBy(word); };
    }
    // Which maker made the entry's action; "" for none.
    static std::string madeBy(const std::string& word)
    {
        RefPtr<CellRewardActionClass> entry = new CellRewardActionClass;
        entry->action = word;
        RefPtr<engine::Object> made = RewardActionWords::make(*entry);
        auto* action = dynamic_cast<MadeBy*>(made.get());
        return action ? action->word : std::string();
    }

    std::map<std::string, RewardActionWords::Maker> previous;
};

TEST_F(RewardActionWordsTest, EachWordReachesItsOwnMakerByItsExactSpelling)
{
    for (const char* word : RewardActionWords::kWords) {
        EXPECT_TRUE(RewardActionWords::isWord(word)) << word;
        EXPECT_EQ(madeBy(word), word);
    }
    for (const char* other : {"PopCoin", "popcoin ", "coin", ""}) {
        EXPECT_FALSE(RewardActionWords::isWord(other)) << "'" << other << "'";
        EXPECT_EQ(madeBy(other), "") << "'" << other << "'";
    }
}

TEST_F(RewardActionWordsTest, AWordLeftWithoutAMakerStopsTheRegistrationNamingIt)
{
    EXPECT_EQ(testsupport::errorOf([] { RewardActionWords::requireEveryMaker("registerRewardFactories"); }), "");
    RewardActionWords::fill("star", nullptr);
    EXPECT_EQ(madeBy("star"), "") << "an empty slot makes nothing";
    EXPECT_EQ(testsupport::errorOf([] { RewardActionWords::requireEveryMaker("registerRewardFactories"); }),
              "REWARD ACTION \"star\" HAS NO MAKER (registerRewardFactories)");
}

TEST_F(RewardActionWordsTest, AMakerForAWordOutsideTheTableIsRefused)
{
    EXPECT_EQ(testsupport::errorOf([] { RewardActionWords::fill("popcorn", makerFor("popcorn")); }),
              "REWARD ACTION MAKER FOR \"popcorn\", WHICH IS NO REWARD ACTION WORD");
    EXPECT_EQ(madeBy("popcorn"), "");
}

} // namespace
