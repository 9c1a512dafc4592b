/*
 * Builds a scripted board level for tests. The constructor adds an in-memory data set, writes the
 * level's layout file into the test folder, registers the factories, swaps the board's pot factory
 * for one that hands out StubPots from a queue of kinds, builds the HUD, seeds the random
 * generator and makes the level. layOut turns column spans into the board class and that queue,
 * starts the level and indexes each placed StubPot by position; frame, click and hover then drive
 * the running level. The add helpers put pictures, path looks, cell classes and an unlock
 * processor into the test data.
 */
#include "tests/support/game/BoardScenario.h"

#include "engine/Random.h"
#include "resources/Theme.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/data/CellSoundEvent.h"
#include "source/data/DataAccess.h"
#include "source/data/UnlockProcessorClass.h"
#include "tests/support/TestSurface.h"
#include "source/game/board/BoardFactories.h"
#include "source/game/cells/kinds/CellFactories.h"
#include "source/game/cells/rewards/RewardFactories.h"
#include "source/game/gamelevel/GameLevelFactories.h"
#include "source/game/hud/HudFactories.h"
#include "source/tools/ToolsFactories.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/VSpanClass.h"
#include "source/data/VSpanInstance.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace testsupport {

namespace {

// The level's screen: the groups the level fills and reads.
const char* const kLevelLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<screen name="level" screenSize="800, 600">
  <group name="boardfadegroup" x="0" y="0"/>
  <group name="boardbacking" x="0" y="0"/>
  <group name="normalbacking" x="0" y="0"/>
  <group name="frenzybacking" x="0" y="0"/>
  <group name="subtractbounds" x="100" y="50"/>
  <group name="boardattach" x="0" y="0"/>
  <group name="boardcells" x="10" y="20"/>
  <group name="boardsidepaths" x="0" y="0"/>
  <group name="boardpaths" x="0" y="0"/>
  <group name="boardcelltops" x="0" y="0"/>
  <group name="midasmeterattach" x="0" y="0"/>
  <group name="stargrow" x="0" y="0"/>
</screen>
)";

// Frames of the intro at most before a started level must be playing.
constexpr int kIntroFrames = 100;

} // namespace

BoardScenario::BoardScenario()
    : testData(new DataSet("test", false)),
      hudParts(engine(), folder, *testData),
      levelClass(new GameLevelClass),
      scenarioBoard(new GameboardClass),
      chapter(new StandInChapter)
{
    data->push(testData, "test");
    folder.write("level.xml", kLevelLayout);
    // The layout file was written into folder, and the engine's base directory now points there,
    // so the level class's "level.xml" is found there.
    engine().setBaseDirectory(folder.path());
    engine().setFilesOnly(true);
    // The slots a level on the board needs: the board, the cells and their
    // rewards, the level, the HUD and the game scene; a test that needs
    // fakes fills its own with ScopedFactorySlots, which puts these back.
    registerBoardFactories();
    registerCellFactories();
    registerRewardFactories();
    registerGameLevelFactories();
    registerHudFactories();
    registerToolsFactories();
    // The factory ignores the PotClass and hands out pendingKinds_ one per call in order; once the
    // queue is used up it gives a default Kind. The old factory is kept for the destructor to
    // restore.
    previousPotFactory_ = Gameboard::replacePotFactory([this](const PotClass&) -> IPot* {
        return new StubPot(nextKind_ < pendingKinds_.size() ? pendingKinds_[nextKind_++] : StubPot::Kind());
    });
    // The game's HUD, built before the seed so that its making draws none of
    // the scenarios' numbers.
    gameMgr.hud = hudParts.make();
    engine::srand(kSeed);
    // The stand-in is the fixture's member: a level holding it for a frame
    // must not be the last to let go of it.
    hud.addRef();

    // The board's "special" pool names the "empty" spawning pool item added just after it.
    scenarioBoard->cellSpawningPools["special"] = "empty";
    testData->addItem(dataItemKey<GameboardClass>("scenario"), scenarioBoard.get());
    testData->addItem(dataItemKey<CellSpawningPoolClass>("empty"), new CellSpawningPoolClass);
    testData->addItem(dataItemKey<PathLengthMeterClass>("std"), new PathLengthMeterClass);
    levelClass->levelName = "scenario";
    levelClass->buildingTierName = "scenario";
    levelClass->boardId = "scenario";
    levelClass->levelLayoutFile = "level.xml";
    levelClass->fadeTime = 0.01f;
    levelClass->warmupTime = 0.0f;
    levelClass->endpointSpawnTags = {kSpawnTag};
    testData->addItem(dataItemKey<GameLevelClass>("scenario"), levelClass.get());
    // gameMgr.level is a raw pointer to the level, so it is cleared or replaced whenever level is
    // released.
    level = instantiateClassRefAs<GameLevel>("scenario");
    gameMgr.level = level.get();
}

BoardScenario::~BoardScenario()
{
    // Cleared before anything is released, so nothing reached through gameMgr sees a level on its
    // way out.
    gameMgr.level = nullptr;
    // A level may be missing; when present, the HUD in use is detached before the level goes.
    if (level)
        level->detachHud(activeHud());
    // The pots know the level: they go with the board, before the level.
    pots_.clear();
    board = nullptr;
    level = nullptr;
    // The old pot factory comes back only after the board and pots are gone.
    Gameboard::replacePotFactory(std::move(previousPotFactory_));
    app.scene = nullptr;
    scene = nullptr;
}

void BoardScenario::layOut(const std::vector<Span>& spans)
{
    // Resets the queue so the pot factory's next call takes this layout's first kind.
    pendingKinds_.clear();
    nextKind_ = 0;
    scenarioBoard->layout.clear();
    scenarioBoard->vspanClasses.clear();
    // Each span becomes a VSpanClass of count pots, named "span" plus its index and placed at
    // (column, row) in the board layout.
    for (std::size_t at = 0; at < spans.size(); ++at) {
        const Span& span = spans[at];
        RefPtr<VSpanClass> spanClass = new VSpanClass;
        spanClass->pots.resize(static_cast<std::size_t>(span.count));
        const std::string name = "span" + std::to_string(at);
        scenarioBoard->vspanClasses[name] = spanClass;
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        entry->spanClass = name;
        entry->pos = {span.column, span.row};
        scenarioBoard->layout.push_back(entry);
        // One kind is queued a cell, by span and then by row; an unnamed kind is named
        // "column,row", e.g. column 2 row 5 gives "2,5".
        for (int row = span.row; row < span.row + span.count; ++row) {
            StubPot::Kind kind = span.kind;
            if (kind.name.empty())
                kind.name = std::to_string(span.column) + "," + std::to_string(row);
            pendingKinds_.push_back(kind);
        }
    }
    startLevel();
    // Only pots that are StubPots enter pots_, keyed by (column, row) so pot() can find them.
    for (const Span& span : spans)
        for (int row = span.row; row < span.row + span.count; ++row)
            if (auto* placed = dynamic_cast<StubPot*>(board->getPot(span.column, row)))
                pots_[{span.column, row}] = placed;
}

void BoardScenario::startLevel()
{
    if (level->getLevelScreen()) {
        // Started before: a fresh level of the class, the old one and its
        // board let go (the board first: its pots know the level).
        pots_.clear();
        board = nullptr;
        level->detachHud(activeHud());
        gameMgr.level = nullptr;
        level = instantiateClassRefAs<GameLevel>("scenario");
        gameMgr.level = level.get();
    }
    level->attachHud(activeHud());
    level->startLevel(static_cast<ILevelHost*>(chapter.get()));
    board = level->getBoard();
    // Advances 10 ms frames until the level plays, at most kIntroFrames of them; ASSERT_TRUE then
    // returns from startLevel alone, so a caller goes on after the failure.
    for (int frames = 0; frames < kIntroFrames && !level->isPlaying(); ++frames)
        frame(0.01f);
    ASSERT_TRUE(level->isPlaying()) << "the level did not come out of its intro";
}

void BoardScenario::recordHud()
{
    // Runs once: later calls change nothing.
    if (recording_)
        return;
    if (level && level->getLevelScreen())
        level->detachHud(hudParts.get());
    recording_ = true;
    gameMgr.hud = &hud;
}

IVornhelmHud* BoardScenario::activeHud()
{
    return recording_ ? static_cast<IVornhelmHud*>(&hud) : static_cast<IVornhelmHud*>(hudParts.get());
}

RefPtr<GameLevel> BoardScenario::makeLevel()
{
    // Returns a new level instance in its own RefPtr and changes neither level nor gameMgr.
    return RefPtr<GameLevel>(instantiateClassAs<GameLevel>("scenario"));
}

VornhelmScene* BoardScenario::addScene()
{
    // One background layer and two regions, "sky" at y 0 and "land" at y 600 as default; the scene
    // is then made and set as app.scene.
    sceneClass = new VornhelmSceneClass;
    sceneClass->appendLayerOrder("background");
    sceneClass->addLayer("background", new VornhelmSceneLayerClass, false);
    sceneClass->addRegion("sky", {0.0f, 0.0f});
    sceneClass->addRegion("land", {0.0f, 600.0f});
    sceneClass->setDefaultRegion("land");
    scene = VornhelmScene::create(sceneClass);
    app.scene = scene.get();
    return scene.get();
}

void BoardScenario::endPlay()
{
    // Each of these switches to one of the level's own state objects and advances no frame.
    level->changeState(level->doneState.get());
}

void BoardScenario::startFrenzy()
{
    level->changeState(level->clickFrenzyState.get());
}

void BoardScenario::resumePlay()
{
    level->changeState(level->playState.get());
}

StubPot* BoardScenario::pot(int column, int row) const
{
    const auto it = pots_.find({column, row});
    // A position no StubPot was indexed at gives nullptr.
    return it != pots_.end() ? it->second.get() : nullptr;
}

std::string BoardScenario::nameOf(IPot* pot)
{
    if (!pot)
        return "none";
    // A StubPot answers with its kind's name; any other pot is named from its board position in
    // the same "column,row" form, and a null pot as "none".
    if (auto* stub = dynamic_cast<StubPot*>(pot))
        return stub->kind.name;
    int column = 0, row = 0;
    pot->getBoardPosition(column, row);
    return std::to_string(column) + "," + std::to_string(row);
}

void BoardScenario::frame(float dt)
{
    // dt in seconds becomes rounded milliseconds of engine ticks, e.g. 0.01 gives 10; the level
    // and any real HUD then get the same dt.
    engine().advanceTicks(static_cast<int64_t>(std::lround(dt * 1000.0f)));
    level->update(dt);
    if (VornhelmHUD* real = realHud())
        real->update(dt);
}

engine::Vector2<float> BoardScenario::boardLocal(const engine::Vector2<float>& point) const
{
    const engine::Vector2<float>& origin = board->getPosition();
    // Subtracts the board's position and truncates toward zero, e.g. (110.7, 20.2) with origin
    // (10, 20) gives (100, 0).
    return {std::trunc(point.x - origin.x), std::trunc(point.y - origin.y)};
}

IPot* BoardScenario::click(const engine::Vector2<float>& point, bool rightButton)
{
    // Clicks only when a pot lies under the point; otherwise nullptr is returned and nothing is
    // clicked.
    IPot* target = board->getPotAt(boardLocal(point));
    if (target)
        target->click(rightButton);
    return target;
}

void BoardScenario::hover(const engine::Vector2<float>& point)
{
    board->updateHover(boardLocal(point));
}

void BoardScenario::addPicture(Theme* theme, const std::string& name)
{
    // pictures_ keeps a reference to each 4x4 surface, so it lives at least as long as the
    // scenario while the theme holds a raw pointer.
    pictures_.push_back(new TestSurface(4, 4, name));
    theme->addSurface(name, pictures_.back().get());
}

PathImageClass* BoardScenario::addPathLook(Theme* theme, const std::string& name, float priority,
                                           const std::vector<int>& sides)
{
    RefPtr<PathImageClass> look = new PathImageClass;
    look->overlayPriority = priority;
    for (int side : sides) {
        // Each side gets an image named after the look and side, e.g. "plain" and side 2 give
        // "plain2", with a matching picture in the theme.
        look->endpointImages[side] = name + std::to_string(side);
        addPicture(theme, look->endpointImages[side]);
    }
    testData->addItem(dataItemKey<PathImageClass>(name), look);
    return look.get();
}

CellClass* BoardScenario::addCellClass(const std::string& name, const std::string& type)
{
    RefPtr<CellClass> cellClass = new CellClass;
    cellClass->name = name;
    cellClass->type = type;
    RefPtr<CellImageLayerDesc> path = new CellImageLayerDesc;
    path->name = "path";
    path->container = true;
    cellClass->layers["path"] = path;
    cellClass->layerOrder.push_back("path");
    // Each of the four events gets one sound named after the event itself.
    for (const char* event : {"rotate", "land", "energize", "deenergize"}) {
        RefPtr<CellSoundEvent> sound = new CellSoundEvent;
        sound->sound = event;
        cellClass->sounds[event].push_back(sound);
    }
    testData->addItem(dataItemKey<CellClass>(name), cellClass);
    return cellClass.get();
}

void BoardScenario::addCellKinds(Theme* theme)
{
    addPathLooks(theme);
    RefPtr<PathClass> normalPath = new PathClass;
    normalPath->type = "normal";
    normalPath->pathImageClass = "plain";
    testData->addItem(dataItemKey<PathClass>("normal"), normalPath);
    RefPtr<PathClass> energizer = new PathClass;
    energizer->type = "energizer";
    energizer->pathImageClass = "plain";
    energizer->constEnergizeRank = 1;
    testData->addItem(dataItemKey<PathClass>("energizer"), energizer);

    // Only the normal class can host paths; the two energy cells carry the energizer path on side
    // "0" or "3" and an unlockcolour of "red".
    addCellClass("normal", "normal")->canHostPaths = true;
    const struct {
        const char* name;
        const char* side;
    } energy[] = {{"eup", "0"}, {"edown", "3"}};
    for (const auto& e : energy) {
        CellClass* cellClass = addCellClass(e.name, "energycell");
        cellClass->explicitPathClass = "energizer";
        cellClass->explicitPathId = e.side;
        cellClass->attributes.set("unlockcolour", "red");
    }
}

UnlockProcessorClass* BoardScenario::addUnlockProcessor()
{
    RefPtr<UnlockProcessorClass> processor = new UnlockProcessorClass;
    RefPtr<UnlockProcessorClass::SparkleDesc> sparkle = new UnlockProcessorClass::SparkleDesc;
    // The sparkle's speed and maxSpeed are both 300 on each axis.
    sparkle->speed = {300.0f, 300.0f};
    sparkle->maxSpeed = {300.0f, 300.0f};
    processor->sparkles.add(sparkle, 1.0f);
    processor->tallySplat = "tally";
    testData->addItem(dataItemKey<UnlockProcessorClass>("default"), processor);
    return processor.get();
}

PathImageClass* BoardScenario::addPathLooks(Theme* theme)
{
    PathImageClass* plain = addPathLook(theme, "plain", 0.0f);
    plain->popFx = "endpointburst";
    plain->clashFx = "clashsparks";
    // The plain look also gets connection images joint0 to joint2; the preview and sparkle looks
    // have higher overlay priorities and list plain as compatible.
    for (int side = 0; side < 3; ++side) {
        plain->connectionImages[side] = "joint" + std::to_string(side);
        addPicture(theme, plain->connectionImages[side]);
    }
    PathImageClass* preview = addPathLook(theme, "preview", 10.0f);
    preview->energizeColour = "gold";
    preview->energizeRank = 1;
    preview->clashFx = "clashsparks";
    preview->compatibleWith.insert("plain");
    PathImageClass* sparkle = addPathLook(theme, "sparkle", 20.0f);
    sparkle->compatibleWith.insert("plain");
    return plain;
}

} // namespace testsupport
