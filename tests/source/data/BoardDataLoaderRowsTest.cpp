// The registry rows of the board, path, meter and pool classes: each tag and
// its class's type name give the same loader factory.

#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameboardClass.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/PathClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/PathLengthMeterClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoardDataLoaderRows, TagAndClassNameGiveTheSameLoader)
{
    struct Row {
        const char* tag;
        std::string className;
    };
    // For each row, the tag must find a loader, and the class's type name must find the very same
    // one.
    const LoaderRegistry& registry = getLoaderRegistry();
    for (const Row& row : {Row{"pathclass", dataClassTypeName<PathClass>()},
                           Row{"pathimageclass", dataClassTypeName<PathImageClass>()},
                           Row{"pathlengthmeterclass", dataClassTypeName<PathLengthMeterClass>()},
                           Row{"board", dataClassTypeName<GameboardClass>()},
                           Row{"cellspawningpoolclass", dataClassTypeName<CellSpawningPoolClass>()},
                           Row{"pathidpoolclass", dataClassTypeName<PathIDPoolClass>()}}) {
        EXPECT_NE(registry.findByTag(row.tag), nullptr) << row.tag;
        EXPECT_EQ(registry.findByClassName(row.className), registry.findByTag(row.tag)) << row.tag;
    }
}

} // namespace
