// The fixture of tests that load the game's own data the way the game does:
// "baseset" and then "main" above the root set, from the built data folder
// as loose files or from the packed archive, with the theme's sounds read
// into a mixer that nothing plays.
#pragma once

#include "engine/RefPtr.h"
#include "platform/Audio.h"
#include "simplesound/SimpleSoundDX.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetLoader.h"
#include "source/data/RootDataSetBootstrap.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace datatest {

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

// The test name of a source.
inline std::string sourceName(const ::testing::TestParamInfo<Source>& info)
{
    return info.param == Source::LOOSE_FILES ? std::string("LooseFiles") : std::string("Archive");
}

} // namespace datatest
