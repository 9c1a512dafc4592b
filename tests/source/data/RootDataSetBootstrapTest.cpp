// The root set's bootstrap in the first getDataSetStack, and the game's own
// data loaded on top of it the way the game does, as loose files and from
// the packed archive.

#include "platform/Audio.h"
#include "resources/VornhelmTheme.h"
#include "simplesound/SimpleSoundDX.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetLoader.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/RootDataSetBootstrap.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

class RootBootstrap : public testsupport::HeadlessEngineTest {
protected:
    RootBootstrap()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }

    testsupport::TempDir dir;
    testsupport::ScopedRootBootstrap bootstrap;
};

TEST_F(RootBootstrap, TheFirstCallLoadsTheRootSetAndTheSecondGivesTheSameStack)
{
    dir.write("config/datasets.xml", R"(<vornhelmdata>
        <datasetloader name="baseset"><load file="config/data/base.xml"/></datasetloader>
        <datasetloader name="main"/>
    </vornhelmdata>)");
    DataSetStack& stack = getDataSetStack();
    EXPECT_EQ(&getDataSetStack(), &stack);
    ASSERT_TRUE(stack.getTop());
    EXPECT_EQ(stack.getTop().get(), stack.getBottom().get());
    EXPECT_EQ(stack.getTop()->getName(), "__root");
    const DataSetLoaderClass* baseset = findDataItemAs<DataSetLoaderClass>("baseset");
    ASSERT_NE(baseset, nullptr);
    ASSERT_EQ(baseset->files.size(), 1u);
    EXPECT_EQ(baseset->files[0].file, "config/data/base.xml");
    EXPECT_NE(findDataItemAs<DataSetLoaderClass>("main"), nullptr);
    EXPECT_TRUE(engine().logContains("Starting Loading Job Base Datasets ..."));
}

TEST_F(RootBootstrap, AMissingListFileGivesAnEmptyRootSet)
{
    DataSetStack& stack = getDataSetStack();
    ASSERT_TRUE(stack.getTop());
    EXPECT_EQ(stack.getTop()->getName(), "__root");
    std::set<IBaseDataItem*> items;
    EXPECT_EQ(findDataItems(items, "", ""), 0);
    EXPECT_TRUE(engine().logContains("Dataset file not found: config/datasets.xml"));
}

TEST_F(RootBootstrap, ABrokenListFileIsFatalWithTheLoadersText)
{
    dir.write("config/datasets.xml", "<vornhelmdata><datasetloader name=\"x\"><gizmo/></datasetloader></vornhelmdata>");
    const std::string text = testsupport::errorOf([] { getDataSetStack(); });
    EXPECT_EQ(text.rfind("ERROR DURING LOADING JOB!\nJOB: Base Datasets\nERROR:\n"
                         "COULD NOT FIND OPENTAG HANDLER FOR NEWTAG gizmo AND CURRENTTAG __root",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("XML File: config/datasets.xml"), std::string::npos) << text;
    EXPECT_EQ(findDataSetStack(), nullptr) << "no stack without its root set";
}

TEST_F(RootBootstrap, ALookupOnAnotherThreadNeverMakesTheStack)
{
    std::thread worker([] {
        DataErrorSuppression quiet;
        EXPECT_EQ(findDataItem(nullptr, "gamestringclass / title"), nullptr);
        EXPECT_EQ(getCurrentTheme(), nullptr);
    });
    worker.join();
    EXPECT_EQ(findDataSetStack(), nullptr) << "a loader thread must not wait for the bootstrap";
}

// --- the game's data -------------------------------------------------------------

enum class Source { LOOSE_FILES, ARCHIVE };

class GameData : public testsupport::HeadlessEngineTest, public ::testing::WithParamInterface<Source> {
protected:
    GameData()
    {
        // The theme's sounds are read into a mixer that nothing plays.
        plat::Audio::setShared(audio);
        sound.reset(simplesounddx::SimpleSoundDX::create(nullptr));
        engine().setSoundSystem(sound.get());
        engine().setFilesOnly(GetParam() == Source::LOOSE_FILES);
        if (GetParam() == Source::LOOSE_FILES) {
            engine().setBaseDirectory(VH_GAMEDATA_DIR);
        } else {
            engine().setBaseDirectory(empty.path());  // nothing but the archive
            EXPECT_TRUE(engine().addArchive(VH_GAMEDATA_ARCHIVE));
        }
    }

    // Loads the named list above the stack's top as the game does.
    RefPtr<DataSet> loadAndPush(const std::string& name)
    {
        RefPtr<ILoadingThread> loader = createDataSetLoader(name);
        EXPECT_TRUE(loader);
        if (!loader)
            return RefPtr<DataSet>();
        loader->start(VornhelmLoader::kPriorityNormal);
        EXPECT_TRUE(testsupport::eventually([&] { return loader->isDone() || !loader->errorText().empty(); }));
        EXPECT_EQ(loader->errorText(), "");
        IVornhelmDataSet* set = loader->takeDataSet();
        if (!set)
            return RefPtr<DataSet>();
        set->push();
        return RefPtr<DataSet>(set->getDataSet());
    }

    ~GameData() override
    {
        bootstrap.reset();  // the sets and their themes' sounds go first
        engine().setSoundSystem(nullptr);
        sound.reset();
        plat::Audio::setShared(nullptr);
    }

    std::shared_ptr<plat::Audio> audio = plat::Audio::createManual();
    std::unique_ptr<simplesounddx::SimpleSoundDX> sound;
    testsupport::TempDir empty;
    std::unique_ptr<testsupport::ScopedRootBootstrap> bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
};

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST_P(GameData, BasesetAndMainLoadAboveTheRootWithoutAWarning)
{
    RefPtr<DataSet> root = getDataSetStack().getTop();
    ASSERT_TRUE(root);
    RefPtr<DataSet> baseset = loadAndPush("baseset");
    RefPtr<DataSet> main = loadAndPush("main");
    ASSERT_TRUE(baseset && main);

    DataSetStack& stack = getDataSetStack();
    EXPECT_EQ(stack.getTop().get(), main.get());
    EXPECT_EQ(stack.getBottom().get(), root.get());
    EXPECT_EQ(main->getParent().get(), baseset.get());
    EXPECT_EQ(baseset->getParent().get(), root.get());
    EXPECT_EQ(main->getTheme()->getParent(), baseset->getTheme());
    EXPECT_EQ(baseset->getTheme()->getParent(), root->getTheme());

    std::set<IBaseDataItem*> strings;
    EXPECT_GT(findDataItems(strings, dataClassTypeName<GameStringClass>() + " / ", ""), 0);
    for (IBaseDataItem* item : strings) {
        auto* string = dynamic_cast<GameStringClass*>(item);
        ASSERT_NE(string, nullptr);
        EXPECT_FALSE(string->text.empty());
        EXPECT_EQ(string->text.rfind("!!ERR:", 0), std::string::npos) << string->text;
    }
    for (const char* name : {"title", "menu.play", "menu.quit"})
        EXPECT_NE(findGameString(name), nullptr) << name;

    const std::string log = lowerCase(engine().getLog());
    for (const char* bad : {"error", "warning", "not found", "unable to", "failed"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in the log:\n" << engine().getLog();
}

INSTANTIATE_TEST_SUITE_P(Sources, GameData, ::testing::Values(Source::LOOSE_FILES, Source::ARCHIVE),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return info.param == Source::LOOSE_FILES ? std::string("LooseFiles")
                                                                      : std::string("Archive");
                         });

} // namespace
