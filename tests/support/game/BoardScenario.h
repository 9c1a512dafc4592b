// The fixture of the board scenarios: a headless engine with an empty test
// dataset on a stack of its own, the application and game manager stand-ins
// installed, the game's real HUD (ScenarioHud: coin scale, click-frenzy
// meter, sun timer, jackpot chest) behind the level unless a test puts the
// recording HUD stand-in there, the game layer's factory slots registered, stub pots
// from the pot factory, engine::rand seeded, and a real normal level of the
// level class "scenario" hosted by a stand-in chapter. The level class has a
// layout of the level's groups written to a folder of its own, no spawners,
// an empty "special" pool and the endpoint spawn tag "__scenario", which no
// pot carries unless a test gives it one (so the level places no endpoints
// of its own on a scenario's board). A scenario lays its pots out
// column by column (or names a board class of its own), starts the level,
// which makes its board and plays, then drives it frame by frame and with
// the mouse as the level does.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/DataSet.h"
#include "source/data/PathClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/board/Gameboard.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempDir.h"
#include "source/game/gamelevel/GameLevel.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/ScenarioHud.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StubPot.h"

#include <cstddef>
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
    // The level's endpoint spawn tag.
    static constexpr const char* kSpawnTag = "__scenario";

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

    // The board class "scenario" of the spans alone (the pot factory makes
    // each span's pots of its kind, named "column,row" unless the kind has a
    // name), then startLevel.
    void layOut(const std::vector<Span>& spans);
    // Starts the level on the board class named by the level class (boardId;
    // "scenario" unless a test names another): attachHud with the HUD
    // stand-in, startLevel with the chapter as host (the level makes its
    // board and sets it up), then frames of 0.01 s until the level plays.
    // board is the level's board. A level started before is first replaced
    // by a fresh one of the class (what a test scripted on the old one, such
    // as limiters, goes with it).
    void startLevel();
    // The recording stand-in (hud) takes the real HUD's place as the game's
    // HUD and the level's, from the next startLevel; for the tests that read
    // what the level asked of its HUD.
    void recordHud();
    // The HUD the level is attached to: the real one, or the stand-in.
    IVornhelmHud* activeHud();
    // The real HUD (null while the stand-in records).
    VornhelmHUD* realHud() const { return recording_ ? nullptr : hudParts.get(); }
    // Another level of levelClass through the slot (counted), not started.
    RefPtr<GameLevel> makeLevel();
    // Installs a scene with the regions "sky" and "land" and a "background"
    // layer, the camera on the land, where the level routes the mouse.
    VornhelmScene* addScene();
    // The level's states a test puts it in: its end (not playing, no cell
    // activity: no spawning, tooltips held; its frames leave the board
    // alone), a click frenzy (playing, pot tooltips off) and play again.
    void endPlay();
    void startFrenzy();
    void resumePlay();
    // The pot placed at (column, row), or null.
    StubPot* pot(int column, int row) const;
    // The name of a pot of this scenario (a stub pot's own, else
    // "column,row"), "none" for null.
    static std::string nameOf(IPot* pot);

    // One frame of the level: the engine's clock moves on, the level
    // updates with the time step (in play: its processors, turns and the
    // board's settling), then the real HUD, as the game manager does.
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
    TempDir folder;
    FakeVornhelmApp app;
    StandInHud hud;
    StandInGameMgr gameMgr;
    ScopedFactorySlots slots;
    // The real HUD's layouts, classes and pictures; its HUD is the game's.
    ScenarioHud hudParts;
    // The level class "scenario" (board "scenario", layout "level.xml", meter
    // class "std", fade time 0.01 s, no warm-up), tunable until startLevel.
    RefPtr<GameLevelClass> levelClass;
    // The board class layOut fills (key "scenario" in the test data).
    RefPtr<GameboardClass> scenarioBoard;
    RefPtr<StandInChapter> chapter;
    // Made in the constructor from levelClass through the slot.
    RefPtr<GameLevel> level;
    // The level's board once started.
    RefPtr<Gameboard> board;
    RefPtr<VornhelmSceneClass> sceneClass;  // addScene's
    RefPtr<VornhelmScene> scene;

private:
    // A picture for the theme, kept for the fixture's life.
    void addPicture(Theme* theme, const std::string& name);

    engine::Vector2<float> boardLocal(const engine::Vector2<float>& point) const;

    bool recording_ = false;
    Gameboard::PotFactory previousPotFactory_;
    // The kinds of the pots layOut asks the factory for, in making order.
    std::vector<StubPot::Kind> pendingKinds_;
    std::size_t nextKind_ = 0;
    std::map<std::pair<int, int>, RefPtr<StubPot>> pots_;
    std::vector<RefPtr<engine::Surface>> pictures_;
};

} // namespace testsupport
