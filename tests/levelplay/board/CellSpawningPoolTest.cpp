// The cell spawning pool: entries walked in order and again from the first,
// look-aheads that match the draw, the key defaults, and the cell limits
// above all: limited classes passed over, all refused (last candidate, no
// tags), "autoadvanceonlimited" off, negative "maxadvance", no level.
#include "source/game/board/CellSpawningPool.h"

#include "engine/RefPtr.h"
#include "engine/StringUtil.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubCellClasses.h"

#include <gtest/gtest.h>

#include <climits>

using testsupport::addItem;

namespace {

// Every output starts as "untouched", so a test can tell which fields nextSpawnParams wrote. A
// failed draw leaves them as they are.
struct Draw {
    bool ok = false;
    std::string cellClass = "untouched";
    std::string pathClass = "untouched";
    std::string pathID = "untouched";
    std::vector<std::string> tags{"untouched"};
};

// The pools draw for the scenario's level (its limiters), which need not be
// started.
class CellSpawningPoolTest : public testsupport::BoardScenario {
protected:
    // Tests may replace this class before calling makePool, and each pool is built from the class
    // current at that time.
    RefPtr<CellSpawningPoolClass> poolClass = new CellSpawningPoolClass;

    // withLevel false leaves the pool without a level. poolLevel, if given, takes the place of the
    // scenario's level.
    RefPtr<CellSpawningPool> makePool(bool withLevel = true, GameLevel* poolLevel = nullptr)
    {
        RefPtr<CellSpawningPool> pool = new CellSpawningPool(poolClass);
        if (withLevel)
            pool->setLevel(poolLevel ? poolLevel : level.get());
        return pool;
    }
    // The level replaces every cell of the class (made here) by "other".
    void limit(GameLevel& limiting, const std::string& name)
    {
        // The lowercased name is used both for the class key and for the limiter, which is why a
        // limit on "A" also covers the entry "B"'s neighbour "a".
        const std::string lower = toLowerCopy(name);
        bool known = false;
        {
            // Keeps the probe for a class that may not exist yet quiet.
            DataErrorSuppression quiet;
            known = findDataItemAs<CellClass>(lower, testData.get()) != nullptr;
        }
        // The class is created only when it is absent, so limiting the same name twice adds no
        // duplicate.
        if (!known) {
            RefPtr<CellClass> cellClass = new CellClass;
            cellClass->name = lower;
            testData->addItem(dataItemKey<CellClass>(lower), cellClass);
        }
        limiting.getLimiter(lower, 0, "other");
    }

    static Draw draw(CellSpawningPool& pool, bool limitCheck = true)
    {
        Draw d;
        d.ok = pool.nextSpawnParams(d.cellClass, d.pathClass, d.pathID, d.tags, limitCheck);
        return d;
    }
};

TEST_F(CellSpawningPoolTest, DrawsEntriesInOrderAndStartsAgainAfterTheLast)
{
    addItem(*poolClass, {{"cellclass", "a"}});
    addItem(*poolClass, {{"cellclass", "b"}});
    addItem(*poolClass, {{"cellclass", "c"}});
    RefPtr<CellSpawningPool> pool = makePool();
    // Drawing goes a, b, c and then back to a. The peek before each draw gives the same class and
    // does not use up the entry.
    for (const char* expected : {"a", "b", "c", "a", "b"}) {
        std::vector<std::string> peekTags;
        EXPECT_EQ(pool->peekNextCellClass(peekTags), expected);
        const Draw d = draw(*pool);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.cellClass, expected);
    }
}

TEST_F(CellSpawningPoolTest, KeysDefaultAndSpawnTagsSplitAtCommas)
{
    addItem(*poolClass, {{"cellclass", "a"}});
    addItem(*poolClass, {{"cellclass", "b"}, {"pathclass", "energizer"}, {"pathid", "14"}, {"spawntags", "x,y"}});
    RefPtr<CellSpawningPool> pool = makePool();
    // The first entry has no keys beyond cellclass, so it gets "normal", "default" and the
    // "__default" tag.
    Draw d = draw(*pool);
    EXPECT_EQ(d.pathClass, "normal");
    EXPECT_EQ(d.pathID, "default");
    EXPECT_EQ(d.tags, std::vector<std::string>({"__default"}));
    d = draw(*pool);
    EXPECT_EQ(d.pathClass, "energizer");
    EXPECT_EQ(d.pathID, "14");
    EXPECT_EQ(d.tags, std::vector<std::string>({"x", "y"}));
}

TEST_F(CellSpawningPoolTest, LimitsDecideWhichEntryIsDrawn)
{
    struct Case {
        const char* name;
        bool autoAdvance;
        int maxAdvance;
        std::vector<std::string> limited;  // classes the level would replace
        bool ok;
        std::string cellClass;
        std::vector<std::string> tags;
        std::size_t nextPosition;  // entries consumed
    };
    // "all refused" with maxadvance 2 tries a, b and c, then returns c without tags at position 3.
    // With no auto advance, "a" comes back at once without tags. A negative maxadvance fails and
    // touches nothing. In the INT_MAX case, 1001 entries wrap round four entries to position 1.
    const Case cases[] = {
        {"a limited class is passed over", true, 10, {"a"}, true, "b", {"tb"}, 2},
        {"the limit is compared without case", true, 10, {"A"}, true, "b", {"tb"}, 2},
        {"no auto advance: the refused class at once", false, 10, {"a"}, true, "a", {}, 1},
        {"all refused: the last candidate, no tags", true, 2, {"a", "b", "c"}, true, "c", {}, 3},
        {"negative maxadvance fails", true, -1, {}, false, "untouched", {"untouched"}, 0},
        // 1001 entries drawn (250 rounds of four and one), the last of them "a".
        {"a huge maxadvance is capped", true, INT_MAX, {"a", "b", "c", "d"}, true, "a", {}, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a new class, because advance settings are set on it. It also gets a new
        // level from makeLevel, so limits from one case do not leak into the next.
        poolClass = new CellSpawningPoolClass;
        addItem(*poolClass, {{"cellclass", "a"}, {"spawntags", "ta"}});
        addItem(*poolClass, {{"cellclass", "B"}, {"spawntags", "tb"}});
        addItem(*poolClass, {{"cellclass", "c"}, {"spawntags", "tc"}});
        addItem(*poolClass, {{"cellclass", "d"}, {"spawntags", "td"}});
        poolClass->autoAdvanceOnLimited = c.autoAdvance;
        poolClass->maxAdvance = c.maxAdvance;
        RefPtr<GameLevel> limiting = makeLevel();
        for (const std::string& name : c.limited)
            limit(*limiting, name);
        RefPtr<CellSpawningPool> pool = makePool(true, limiting.get());
        const Draw d = draw(*pool);
        EXPECT_EQ(d.ok, c.ok) << c.name;
        // The entry "B" is stored in upper case, so the drawn class is lowercased before
        // comparing.
        EXPECT_EQ(toLowerCopy(d.cellClass), c.cellClass) << c.name;
        EXPECT_EQ(d.tags, c.tags) << c.name;
        EXPECT_EQ(pool->position, c.nextPosition) << c.name;
    }
}

TEST_F(CellSpawningPoolTest, WithoutTheLimitCheckALimitedClassIsDrawn)
{
    addItem(*poolClass, {{"cellclass", "a"}, {"spawntags", "ta"}});
    limit(*level, "a");
    RefPtr<CellSpawningPool> pool = makePool();
    // With the limit check off, the limited "a" is drawn with its tags.
    const Draw d = draw(*pool, false);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.cellClass, "a");
    EXPECT_EQ(d.tags, std::vector<std::string>({"ta"}));
}

TEST_F(CellSpawningPoolTest, NothingComesOfNoLevelNoEntriesOrNoCellClass)
{
    addItem(*poolClass, {{"cellclass", "a"}});
    // A pool with no level fails, and so does an empty pool, whose peek gives "".
    EXPECT_FALSE(draw(*makePool(false)).ok) << "no level";

    poolClass = new CellSpawningPoolClass;
    EXPECT_FALSE(draw(*makePool()).ok) << "no entries";
    std::vector<std::string> tags;
    EXPECT_EQ(makePool()->peekNextCellClass(tags), "");

    // An entry with no cellclass fails the draw and leaves pathID untouched.
    addItem(*poolClass, {{"pathid", "03"}});
    const Draw d = draw(*makePool(), false);
    EXPECT_FALSE(d.ok) << "no cell class";
    EXPECT_EQ(d.pathID, "untouched");
    std::vector<std::string> kept;
    EXPECT_EQ(makePool(false)->spawnCell(kept), nullptr);
}

TEST_F(CellSpawningPoolTest, SpawnCellAsksTheLevelForTheDrawnCellWithItsTags)
{
    addItem(*poolClass, {{"cellclass", "a"}});
    addItem(*poolClass, {{"cellclass", "b"}, {"pathid", "25"}, {"spawntags", "tb"}});
    // "a" is limited, so the pool passes over it. Only "b" is made.
    limit(*level, "a");
    testsupport::StubCellClasses classes(testData);
    classes.add("b");
    RefPtr<CellSpawningPool> pool = makePool();
    std::vector<std::string> tags;
    IGameCell* cell = pool->spawnCell(tags);
    ASSERT_EQ(classes.made.size(), 1u);
    EXPECT_EQ(cell, static_cast<IGameCell*>(classes.made[0].get()));
    EXPECT_EQ(cell->getCellClass()->name, "b");
    // The spawned cell is registered in the level's cells. Its path is recorded as (pathID,
    // pathClass), with the class defaulting to "normal", and the entry's tags are handed back.
    EXPECT_EQ(level->allCells.count(cell), 1u);
    using Path = std::pair<std::string, std::string>;
    EXPECT_EQ(classes.made[0]->paths, std::vector<Path>({{"25", "normal"}}));
    EXPECT_EQ(tags, std::vector<std::string>({"tb"}));
}

} // namespace
