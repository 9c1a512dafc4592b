// The fixture of the tests of the game's own screens: the game's data
// ("baseset", then "main") from the built data folder as loose files or
// from the archive, its images decoded for real, the game layer's slots
// filled by its registration call, and a stand-in application handing out
// the loaded theme. The log starts empty.
#pragma once

#include "dxdriver/ImageFiles.h"
#include "source/data/DataAccess.h"
#include "source/game/factories/GameFactories.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/FakeVornhelmApp.h"

#include <string>

namespace datatest {

class GameContent : public GameData {
protected:
    GameContent()
    {
        engine().setSurfaceLoader([](const std::string& name, bool direct) {
            return direct ? dxdriver::loadSurfaceFromFile(name) : dxdriver::loadSurfaceFromResource(name);
        });
        registerGameFactories();
        loadAndPush("baseset");
        loadAndPush("main");
        app.theme = getCurrentTheme();
        engine().clearLog();
    }

    testsupport::FakeVornhelmApp app;
};

} // namespace datatest
