// Loader threads look items up (and mark them used) in stacked sets while the
// main thread pushes and removes sets above them, as happens while a dataset
// loads during frames. Run under ThreadSanitizer as well (see docs/data.md).

#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameStringClass.h"
#include "tests/support/DataSetStackTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using DataSetThreads = testsupport::DataSetStackTest;

std::string baseKey(int i)
{
    return "gamestringclass / base" + std::to_string(i);
}

TEST_F(DataSetThreads, LookupsOnLoaderThreadsWhileTheMainThreadPushesAndRemoves)
{
    constexpr int kBaseItems = 64;
    constexpr int kLoaders = 4;
    constexpr int kLookups = 4000;

    RefPtr<DataSet> base = new DataSet("base", false);
    for (int i = 0; i < kBaseItems; ++i)
        base->addItem(baseKey(i), new GameStringClass("base"));
    RefPtr<DataSet> game = new DataSet("game", false);
    game->addItem("gamestringclass / game", new GameStringClass("game"));
    stack().push(base.get(), "base");
    stack().push(game.get(), "game");

    std::atomic<int> running{kLoaders};
    std::atomic<int> misses{0};
    std::atomic<int> errors{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < kLoaders; ++t) {
        loaders.emplace_back([&, t] {
            // A set being loaded: no parent of its own, so its misses go on
            // in whatever set is on top at the moment.
            RefPtr<DataSet> loading = new DataSet("loading", false);
            try {
                for (int n = 0; n < kLookups; ++n) {
                    const std::string key = baseKey((n * 7 + t) % kBaseItems);
                    loading->addItem("gamestringclass / own" + std::to_string(n), new GameStringClass("own"));
                    misses += loading->findItem(key) == nullptr;
                    misses += findDataItem(nullptr, key) == nullptr;
                    misses += game->findItem("gamestringclass / game") == nullptr;
                    if (n % 64 == 0) {
                        std::set<IBaseDataItem*> found;
                        misses += loading->findItems(found, "base", "") < kBaseItems;
                    }
                }
            } catch (...) {
                ++errors;
            }
            --running;
        });
    }

    // Frames on the main thread: levels come and go above the game's set.
    int frames = 0;
    while (running > 0 || frames < 3) {
        RefPtr<DataSet> chapter = new DataSet("chapter", false);
        RefPtr<DataSet> level = new DataSet("level", false);
        level->addItem("gamestringclass / level", new GameStringClass("level"));
        stack().push(chapter.get(), "chapter");
        stack().push(level.get(), "");
        if (frames % 2 == 0) {
            stack().removeByName("chapter");  // from the middle
            stack().remove(level.get());
        } else {
            stack().remove(level.get());      // from the top
            chapter->remove();
        }
        ++frames;
    }
    for (std::thread& loader : loaders)
        loader.join();

    EXPECT_EQ(errors, 0);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(stack().getTop(), game);
    for (int i = 0; i < kBaseItems; ++i)
        EXPECT_TRUE(base->isUsed(baseKey(i))) << i;
}

} // namespace
