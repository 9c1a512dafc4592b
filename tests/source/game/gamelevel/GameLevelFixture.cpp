/*
 * Sets up a small level for tests. The fixture writes a level layout into its own temporary folder
 * and points the engine at that folder. It registers the board class "leveldefault", the empty
 * spawning pool, the meter class "std" and the level class "l1a" in the test data. makeLevel and
 * startedLevel build levels of "l1a" from that data. addScene installs a scene on the application,
 * and the destructor takes it off again.
 */
#include "tests/source/game/gamelevel/GameLevelFixture.h"

#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/VSpanClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/VornhelmSceneClass.h"

namespace leveltest {

namespace {

// Only boardcells (10, 20) and subtractbounds (100, 50) have offsets; every other group sits at
// the origin.
const char* const kLayout = R"(<?xml version="1.0" encoding="utf-8"?>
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

} // namespace

GameLevelFixture::GameLevelFixture()
{
    folder.write("level.xml", kLayout);
    // level.xml is found through this base directory, matching the levelLayoutFile "level.xml" set
    // below.
    engine().setBaseDirectory(folder.path());
    engine().setFilesOnly(true);

    RefPtr<VSpanClass> span = new VSpanClass;
    // One span of three pots, placed at (0, 0) under the name "three" that the board class maps to
    // it.
    span->pots.resize(3);
    RefPtr<VSpanInstance> entry = new VSpanInstance;
    entry->spanClass = "three";
    entry->pos = {0, 0};
    RefPtr<GameboardClass> boardClass = new GameboardClass;
    boardClass->vspanClasses["three"] = span;
    boardClass->layout.push_back(entry);
    // The "special" pool names "empty", which is registered as a CellSpawningPoolClass two lines
    // below.
    boardClass->cellSpawningPools["special"] = "empty";
    testData->addItem(dataItemKey<GameboardClass>("leveldefault"), boardClass.get());
    testData->addItem(dataItemKey<CellSpawningPoolClass>("empty"), new CellSpawningPoolClass);
    testData->addItem(dataItemKey<PathLengthMeterClass>("std"), new PathLengthMeterClass);

    levelClass->levelName = "l1a";
    levelClass->buildingTierName = "l1a";
    levelClass->levelLayoutFile = "level.xml";
    testData->addItem(dataItemKey<GameLevelClass>("l1a"), levelClass.get());
}

GameLevelFixture::~GameLevelFixture()
{
    // The app holds only a raw pointer to the scene, so it is cleared before the scene RefPtr
    // member is released.
    app.scene = nullptr;
}

RefPtr<GameLevel> GameLevelFixture::makeLevel()
{
    return RefPtr<GameLevel>(instantiateClassAs<GameLevel>("l1a"));
}

RefPtr<GameLevel> GameLevelFixture::startedLevel()
{
    RefPtr<GameLevel> made = makeLevel();
    // The HUD is attached before startLevel, so the start runs with it in place.
    made->attachHud(&hud);
    made->startLevel(nullptr);
    return made;
}

VornhelmScene* GameLevelFixture::addScene()
{
    sceneClass = new VornhelmSceneClass;
    sceneClass->appendLayerOrder("background");
    sceneClass->addLayer("background", new VornhelmSceneLayerClass, false);
    sceneClass->addRegion("sky", {0.0f, 0.0f});
    sceneClass->addRegion("land", {0.0f, 600.0f});
    sceneClass->setDefaultRegion("land");
    scene = sceneClass->createInstance();
    // The app receives a raw pointer; the fixture's scene member keeps the instance alive.
    app.scene = scene.get();
    return scene.get();
}

} // namespace leveltest
