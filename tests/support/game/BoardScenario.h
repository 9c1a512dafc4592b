// The fixture of the board scenarios: a headless engine with an empty test
// dataset on a stack of its own, the application, game manager and HUD
// stand-ins installed, the game layer's factory slots registered, stub pots
// from the pot factory, engine::rand seeded, and a stand-in level that plays
// on a board. A scenario lays its pots out column by column, sets the board
// up, then drives it frame by frame and with the mouse as the level does.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "source/data/DataSet.h"
#include "source/data/PathClass.h"
#include "source/data/PathImageClass.h"
#include "source/game/board/Gameboard.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StandInLevel.h"
#include "tests/support/game/StubPot.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Theme;
class UnlockProcessorClass;
namespace engine {
class Surface;
}

namespace testsupport {

class BoardScenario : public HeadlessEngineTest {
protected:
    static constexpr uint32_t kSeed = 20261212;

    // A vertical span of pots: `count` pots of one kind from (column, row)
    // upwards.
    struct Span {
        int column;
        int row;
        int count;
        StubPot::Kind kind = {};
    };

    BoardScenario();
    ~BoardScenario() override;

    // Sizes the board to the spans, places their pots (each named
    // "column,row" unless its kind has a name) and sets the board up for the
    // level (Gameboard::init).
    void layOut(const std::vector<Span>& spans);
    // The pot placed at (column, row), or null.
    StubPot* pot(int column, int row) const;
    // The name of a pot of this scenario (a stub pot's own, else
    // "column,row"), "none" for null.
    static std::string nameOf(IPot* pot);

    // One frame of the level: the engine's clock moves on and the level
    // settles the board with the time step.
    void frame(float dt);
    // A mouse-down at a point of the level screen, routed as the level
    // routes it: made board-local (both truncated to integers), the pot
    // there gets the click. The pot clicked, or null.
    IPot* click(const engine::Vector2<float>& point, bool rightButton = false);
    // A mouse move: the board's hover follows the board-local point.
    void hover(const engine::Vector2<float>& point);
    // The scenarios' own path looks in the test dataset, with a picture
    // "<look><side>" in the theme for every side: "plain" (priority 0, joints
    // "joint0".."joint2", pop effect "endpointburst", clash effect
    // "clashsparks"), "preview" (priority 10, energise colour "gold", rank 1)
    // and "sparkle" (priority 20); both join "plain". A look of that name
    // is returned for tuning, or null.
    PathImageClass* addPathLooks(Theme* theme);
    // The real cell kinds of the scenarios, over the path looks (added here):
    // the path classes "normal" (look "plain", rank 0) and "energizer"
    // (rank 1, lighting with "preview"); the cell classes "normal" (a normal
    // cell that hosts paths), "eup" and "edown" (energy cells of colour "red"
    // with the energiser on side 0 and 3). Each class has a "path" layer and
    // plays a sound of each event's name for "rotate", "land", "energize"
    // and "deenergize". The cell class's slot makes the real kinds.
    void addCellKinds(Theme* theme);
    // The unlock processor class "default", which then takes the completed
    // paths: one sparkle at speed 300 without a delay, the tally splat
    // "tally", the class's other defaults.
    UnlockProcessorClass* addUnlockProcessor();
    // A cell class of the kind in the test dataset, with a "path" layer and
    // the sounds above.
    CellClass* addCellClass(const std::string& name, const std::string& type);
    // One more look with a picture "<name><side>" for every side listed.
    PathImageClass* addPathLook(Theme* theme, const std::string& name, float priority,
                                const std::vector<int>& sides = {0, 1, 2, 3, 4, 5});

    ScopedDataSetStack data;
    RefPtr<DataSet> testData;
    FakeVornhelmApp app;
    StandInHud hud;
    StandInGameMgr gameMgr;
    RefPtr<StandInLevel> level;
    RefPtr<Gameboard> board;

private:
    // A picture for the theme, kept for the fixture's life.
    void addPicture(Theme* theme, const std::string& name);

    engine::Vector2<float> boardLocal(const engine::Vector2<float>& point) const;

    Gameboard::PotFactory previousPotFactory_;
    std::map<std::pair<int, int>, RefPtr<StubPot>> pots_;
    std::vector<RefPtr<engine::Surface>> pictures_;
};

} // namespace testsupport
