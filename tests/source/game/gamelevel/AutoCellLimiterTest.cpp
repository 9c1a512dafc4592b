// The limiter's answers: its limit, capped by the equalized classes; when it
// converts a wanted class and when it leaves the name alone; and which cell
// classes a class list stands for.
#include "tests/source/game/gamelevel/CellMixFixture.h"

#include "source/game/gamelevel/AutoCellLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gameleveltest::CellMixFixture;

namespace {

class AutoCellLimiterTest : public CellMixFixture {
protected:
    AutoCellLimiterTest()
    {
        for (const char* name : {"copperendpoint", "silverendpoint", "normal", "kraken", "bonuscell", "medusa"})
            addClass(name);
        remake();
    }
    RefPtr<AutoCellLimiter> make(const std::string& check, const std::string& equalize, int max,
                                 const std::string& convertTo = "normal")
    {
        RefPtr<AutoCellLimiterClass> limiterClass = new AutoCellLimiterClass;
        splitCommaList(check, limiterClass->checkClasses);
        splitCommaList(equalize, limiterClass->equalizeClasses);
        limiterClass->max = max;
        limiterClass->convertToClass = convertTo;
        RefPtr<AutoCellLimiter> limiter = new AutoCellLimiter(limiterClass.get());
        limiter->setLevel(level.get());
        return limiter;
    }
    static std::vector<std::string> namesOf(const CellClassRefs& classes)
    {
        std::vector<std::string> names;
        for (const auto& [cellClass, held] : classes)
            names.push_back(cellClass->name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A list name stands for every class whose name contains it, each once;
// the type part of the data key ("cellclass / ") never matches.
TEST_F(AutoCellLimiterTest, AShortListNameDoesNotMatchEveryClassThroughTheTypeName)
{
    const struct {
        std::vector<std::string> list;
        std::vector<std::string> classes;
    } cases[] = {
        {{"endpoint"}, {"copperendpoint", "silverendpoint"}},
        {{"copperendpoint", "endpoint"}, {"copperendpoint", "silverendpoint"}},
        {{"Kraken"}, {"kraken"}},
        {{"cell"}, {"bonuscell"}},
        {{"c"}, {"bonuscell", "copperendpoint"}},
        {{"class"}, {}},
        {{"nothing"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        CellClassRefs found;
        findCellClassesNamed(c.list, found);
        EXPECT_EQ(namesOf(found), c.classes) << (c.list.empty() ? "" : c.list.front());
    }
}

TEST_F(AutoCellLimiterTest, TheLimitIsMaxCappedByTheEqualizedCount)
{
    RefPtr<AutoCellLimiter> plain = make("kraken", "", 3);
    RefPtr<AutoCellLimiter> equalized = make("kraken", "medusa", 3);
    EXPECT_EQ(plain->getLimit(), 3);
    EXPECT_EQ(equalized->getLimit(), 0);
    put("medusa", 2);
    EXPECT_EQ(equalized->getLimit(), 2);
    put("medusa", 2);
    EXPECT_EQ(equalized->getLimit(), 3);
    EXPECT_EQ(plain->getLimit(), 3);
}

TEST_F(AutoCellLimiterTest, ItCountsTheCellsOfEveryCheckClass)
{
    RefPtr<AutoCellLimiter> limiter = make("endpoint", "", 5);
    put("copperendpoint", 2);
    put("silverendpoint");
    put("normal");
    EXPECT_EQ(limiter->countCheckClasses(), 3);
}

// Max 100 with the equalized classes holding 2 cells: the third request of
// a check class converts, and so does every request for a check class
// while no equalized cell is on the board.
TEST_F(AutoCellLimiterTest, ItConvertsOnceTheCheckClassesReachTheEqualizedCount)
{
    RefPtr<AutoCellLimiter> limiter = make("kraken", "medusa", 100, "normal");
    EXPECT_EQ(limiter->convertClassName("kraken"), "normal");

    put("medusa", 2);
    EXPECT_EQ(limiter->convertClassName("kraken"), "kraken");
    put("kraken");
    EXPECT_EQ(limiter->convertClassName("kraken"), "kraken");
    put("kraken");
    EXPECT_EQ(limiter->convertClassName("kraken"), "normal");
}

TEST_F(AutoCellLimiterTest, ItLeavesNamesItDoesNotLimitAlone)
{
    RefPtr<AutoCellLimiter> zero = make("kraken", "", 0, "normal");
    RefPtr<AutoCellLimiter> off = make("kraken", "", 0, "");
    const struct {
        AutoCellLimiter* limiter;
        std::string wanted;
        std::string answer;
    } cases[] = {
        {zero.get(), "kraken", "normal"},
        {zero.get(), "medusa", "medusa"},          // outside the check set
        {zero.get(), "nosuchclass", "nosuchclass"},  // no such class
        {off.get(), "kraken", "kraken"},           // no convert-to class
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.limiter->convertClassName(c.wanted), c.answer) << c.wanted;
}

// The level's own limiters: a limit and a target, check classes added one
// by one.
TEST_F(AutoCellLimiterTest, ALimiterOfItsOwnClassLimitsTheClassesAddedToIt)
{
    RefPtr<AutoCellLimiter> limiter = new AutoCellLimiter(2, "normal");
    limiter->setLevel(level.get());
    EXPECT_EQ(limiter->getDataClass()->max, 2);
    EXPECT_EQ(limiter->getLimit(), 2);
    put("copperendpoint", 2);
    EXPECT_EQ(limiter->convertClassName("copperendpoint"), "copperendpoint");

    limiter->addCheckClass(findDataItemAs<CellClass>("copperendpoint"));
    limiter->addCheckClass(findDataItemAs<CellClass>("copperendpoint"));
    limiter->addCheckClass(nullptr);
    EXPECT_EQ(limiter->getCheckClasses().size(), 1u);
    EXPECT_EQ(limiter->convertClassName("copperendpoint"), "normal");
    EXPECT_EQ(limiter->convertClassName("silverendpoint"), "silverendpoint");
}

TEST_F(AutoCellLimiterTest, ALevelMakesALimiterForEachOfItsClassLimiters)
{
    for (const char* check : {"kraken", "medusa"}) {
        RefPtr<AutoCellLimiterClass> limiterClass = new AutoCellLimiterClass;
        limiterClass->checkClasses = {check};
        limiterClass->convertToClass = "normal";
        levelClass->cellLimiters.push_back(limiterClass);
    }
    remake();
    ASSERT_EQ(level->limiters.size(), 2u);
    EXPECT_EQ(namesOf(level->limiters[0]->getCheckClasses()), std::vector<std::string>{"kraken"});
    EXPECT_EQ(namesOf(level->limiters[1]->getCheckClasses()), std::vector<std::string>{"medusa"});
    EXPECT_EQ(level->limiters[0]->getLevel(), level.get());
}

} // namespace
