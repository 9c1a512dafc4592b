// The readers of a level's "autospawner", "celllimiter" and "pathidlimiter"
// elements, over attribute sets.

#include "engine/Params.h"
#include "source/data/LevelRuleReaders.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Builds an attribute set in the order given, so each reader can be tested without any XML
// parsing.
engine::Params attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    engine::Params params;
    for (const auto& [key, value] : pairs)
        params.set(key, value);
    return params;
}

TEST(AutoSpawnerReader, EmptyElementGivesTheDefaults)
{
    RefPtr<AutoCellSpawnerClass> spawner = readAutoSpawner(attributes({}));
    // The short interval defaults to 0.5, a quarter of the default check interval of 2. The spawn
    // tags default to the single tag "__default".
    EXPECT_FLOAT_EQ(spawner->checkInterval, 2.0f);
    EXPECT_FLOAT_EQ(spawner->shortInterval, 0.5f);
    EXPECT_EQ(spawner->min, 0);
    EXPECT_EQ(spawner->spawnTags, (std::set<std::string>{"__default"}));
    EXPECT_TRUE(spawner->checkClasses.empty());
    EXPECT_TRUE(spawner->spawnClasses.empty());
    EXPECT_TRUE(spawner->equalizeClasses.empty());
    EXPECT_EQ(spawner->fx, "");
}

TEST(AutoSpawnerReader, ReadsEveryKey)
{
    // Lists are split on commas, empty entries are dropped and the rest are lowercased, so "A,,b"
    // gives a and b. "fx" keeps its case.
    RefPtr<AutoCellSpawnerClass> spawner = readAutoSpawner(attributes({{"checkclasses", "A,,b"},
                                                                       {"spawnclasses", "Kraken"},
                                                                       {"equalizeclasses", "x,Y"},
                                                                       {"checkinterval", "8"},
                                                                       {"min", "3"},
                                                                       {"fx", "Poof"},
                                                                       {"spawntags", "Top,,side"}}));
    EXPECT_EQ(spawner->checkClasses, (Strings{"a", "b"}));
    EXPECT_EQ(spawner->spawnClasses, (Strings{"kraken"}));
    EXPECT_EQ(spawner->equalizeClasses, (Strings{"x", "y"}));
    EXPECT_FLOAT_EQ(spawner->checkInterval, 8.0f);
    EXPECT_FLOAT_EQ(spawner->shortInterval, 2.0f) << "a quarter of the check interval just read";
    EXPECT_EQ(spawner->min, 3);
    EXPECT_EQ(spawner->fx, "Poof");
    EXPECT_EQ(spawner->spawnTags, (std::set<std::string>{"top", "side"}));

    // A written "shortinterval" takes priority over the quarter derived from the check interval: 1
    // rather than 8 / 4.
    EXPECT_FLOAT_EQ(readAutoSpawner(attributes({{"checkinterval", "8"}, {"shortinterval", "1"}}))->shortInterval,
                    1.0f);
}

TEST(CellLimiterReader, ReadsMaxAndTheTargetClass)
{
    RefPtr<AutoCellLimiterClass> plain = readCellLimiter(attributes({}));
    // An empty element allows 100 cells and converts to "normal".
    EXPECT_EQ(plain->max, 100);
    EXPECT_EQ(plain->convertToClass, "normal");
    EXPECT_TRUE(plain->checkClasses.empty());

    RefPtr<AutoCellLimiterClass> limiter = readCellLimiter(attributes(
        {{"checkclasses", "Kraken,medusa"}, {"equalizeclasses", "A"}, {"max", "2"}, {"converttoclass", "Stone"}}));
    EXPECT_EQ(limiter->checkClasses, (Strings{"kraken", "medusa"}));
    EXPECT_EQ(limiter->equalizeClasses, (Strings{"a"}));
    EXPECT_EQ(limiter->max, 2);
    // Class lists are lowercased but the target class is not, so "Stone" stays as written.
    EXPECT_EQ(limiter->convertToClass, "Stone") << "kept as written";
}

TEST(PathIdLimiterReader, LimitsEveryRotationOfThePathId)
{
    struct Case {
        const char* pathId;
        const char* max;
        PathIdLimits limits;
    };
    // Every digit of the path id is raised by one per rotation. "03" gives "14" and "25" before
    // coming back around, and "024" gives "135". A max of -1 adds nothing, a max of 0 is stored as
    // a real limit, an empty id adds nothing, and a missing max counts as 0.
    const Case cases[] = {
        {"03", "2", {{"03", 2}, {"14", 2}, {"25", 2}}},
        {"03", "-1", {}},
        {"03", "0", {{"03", 0}, {"14", 0}, {"25", 0}}},
        {"", "2", {}},
        {"024", nullptr, {{"024", 0}, {"135", 0}}},
    };
    for (const Case& c : cases) {
        engine::Params params = attributes({{"pathid", c.pathId}});
        // A null max leaves the key unset, so the reader sees the attribute as absent rather than
        // empty.
        if (c.max)
            params.set("max", c.max);
        PathIdLimits limits;
        readPathIdLimiter(params, limits);
        EXPECT_EQ(limits, c.limits) << c.pathId << " max " << (c.max ? c.max : "absent");
    }
}

TEST(PathIdLimiterReader, ALaterElementReplacesTheValue)
{
    // "14" is a rotation of "03", so the second call rewrites all three entries of the first call
    // to 5. The "01" entry, which was not touched, keeps its 7.
    PathIdLimits limits{{"01", 7}};
    readPathIdLimiter(attributes({{"pathid", "03"}, {"max", "2"}}), limits);
    readPathIdLimiter(attributes({{"pathid", "14"}, {"max", "5"}}), limits);
    EXPECT_EQ(limits, (PathIdLimits{{"01", 7}, {"03", 5}, {"14", 5}, {"25", 5}}));
}

} // namespace
