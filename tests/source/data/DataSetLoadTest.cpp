// A whole dataset read on the calling thread from a list: a theme file into
// the set's theme and a dataset file with namespaces, includes, game
// strings, sounds and dataset lists, every item found by its key.

#include "source/data/DataAccess.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/VornhelmSoundClass.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture adds nothing of its own; DataFileTest supplies write and the other file helpers used
// below.
class DataSetLoad : public datatest::DataFileTest {};

TEST_F(DataSetLoad, AListReadsItsThemeAndDatasetFilesIntoOneSet)
{
    // The theme holds a single color named "Gold"; the check at the end reads it back as "gold",
    // so the lookup ignores case.
    write("config/themes/base.xml", R"(<theme><color name="Gold" value="255,204,0"/></theme>)");
    write("config/data/strings.xml", R"(<xmlincluded>
        <gamestring name="Title" text="Glimmerock"/>
        <namespace name="menu"><gamestring name="Start" text="Start"/></namespace>
    </xmlincluded>)");
    // Because of namespace="game", every key gets the prefix "game.", and that includes the items
    // pulled in through xmlinclude. So "Title" in strings.xml becomes "game.title", and "Start"
    // inside namespace "menu" becomes "game.menu.start".
    write("config/data/base.xml", R"(<vornhelmdata namespace="game">
        <xmlinclude xmlpath="config/data/strings.xml"/>
        <sound name="MenuClick"/>
        <namespace name="lists">
            <datasetloader name="baseset"><load file="config/data/a.xml"/><load file="config/data/b.xml"/></datasetloader>
            <datasetloader name="main" baseclass="game.lists.baseset" reportunusedonshutdown="true">
                <load file="config/data/c.xml" wait="true" description="Levels"/>
            </datasetloader>
        </namespace>
    </vornhelmdata>)");

    DataSetLoaderClass list;
    list.name = "base";
    // The list names two files, the theme first and the dataset second, and loadNow reads both on
    // this thread before it returns the set.
    list.files = {{"config/themes/base.xml", "Theme", 0, true}, {"config/data/base.xml", "Data", 1, false}};
    DataSetLoaderBase loader;
    RefPtr<DataSet> set = loader.loadNow(list);
    EXPECT_EQ(set->getName(), "base");
    // The per-class loaders created during the read are all gone once loadNow has returned.
    EXPECT_EQ(loader.getLoaderCount(), 0u) << "the class loaders go when the load is over";

    EXPECT_EQ(findDataItemAs<GameStringClass>("game.title", set.get())->text, "Glimmerock");
    EXPECT_EQ(findDataItemAs<GameStringClass>("game.menu.start", set.get())->text, "Start");
    EXPECT_NE(findDataItemAs<VornhelmSoundClass>("game.menuclick", set.get()), nullptr);
    EXPECT_EQ(findDataItemAs<DataSetLoaderClass>("game.lists.baseset", set.get())->files.size(), 2u);
    const DataSetLoaderClass* main = findDataItemAs<DataSetLoaderClass>("game.lists.main", set.get());
    ASSERT_NE(main, nullptr);
    // The list "main" has three entries: the two from its base "baseset" come first and its own
    // c.xml follows, so c.xml sits at index 2.
    ASSERT_EQ(main->files.size(), 3u);
    EXPECT_EQ(main->files[2].file, "config/data/c.xml");
    EXPECT_EQ(main->files[2].description, "Levels");
    EXPECT_TRUE(main->reportUnusedOnShutdown);

    // The color channel 204 comes back scaled into 0..1, which gives 204/255.
    const engine::Color gold = set->getTheme()->getColor("gold");
    EXPECT_FLOAT_EQ(gold.g, 204.0f / 255.0f);
}

} // namespace
