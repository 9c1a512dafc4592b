#include "tests/support/game/BoardScenario.h"

#include "engine/Random.h"
#include "resources/Theme.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/data/CellSoundEvent.h"
#include "source/data/DataAccess.h"
#include "source/data/UnlockProcessorClass.h"
#include "tests/support/TestSurface.h"
#include "source/game/factories/GameFactories.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace testsupport {

BoardScenario::BoardScenario()
    : testData(new DataSet("test", false)),
      level(new StandInLevel),
      board(new Gameboard(nullptr))
{
    data->push(testData, "test");
    // The slots a running game has; a test that needs fakes fills its own
    // with ScopedFactorySlots, which puts these back.
    registerGameFactories();
    previousPotFactory_ = Gameboard::replacePotFactory([](const PotClass&) -> IPot* { return new StubPot; });
    engine::srand(kSeed);
    gameMgr.level = level.get();
    gameMgr.hud = &hud;
    level->setBoard(board);
}

BoardScenario::~BoardScenario()
{
    gameMgr.level = nullptr;
    level->setBoard(nullptr);
    board = nullptr;
    pots_.clear();
    Gameboard::replacePotFactory(std::move(previousPotFactory_));
}

void BoardScenario::layOut(const std::vector<Span>& spans)
{
    int lowestColumn = INT_MAX, lowestRow = INT_MAX, highestColumn = INT_MIN, highestRow = INT_MIN;
    for (const Span& span : spans) {
        lowestColumn = std::min(lowestColumn, span.column);
        highestColumn = std::max(highestColumn, span.column);
        lowestRow = std::min(lowestRow, span.row);
        highestRow = std::max(highestRow, span.row + span.count - 1);
    }
    board->sizeGrid(lowestColumn, lowestRow, highestColumn, highestRow);
    for (const Span& span : spans)
        for (int row = span.row; row < span.row + span.count; ++row) {
            StubPot::Kind kind = span.kind;
            if (kind.name.empty())
                kind.name = std::to_string(span.column) + "," + std::to_string(row);
            RefPtr<StubPot> placed = new StubPot(kind);
            board->placePot(placed, span.column, row);
            pots_[{span.column, row}] = placed;
        }
    board->init(level);
}

StubPot* BoardScenario::pot(int column, int row) const
{
    const auto it = pots_.find({column, row});
    return it != pots_.end() ? it->second.get() : nullptr;
}

std::string BoardScenario::nameOf(IPot* pot)
{
    if (!pot)
        return "none";
    if (auto* stub = dynamic_cast<StubPot*>(pot))
        return stub->kind.name;
    int column = 0, row = 0;
    pot->getBoardPosition(column, row);
    return std::to_string(column) + "," + std::to_string(row);
}

void BoardScenario::frame(float dt)
{
    engine().advanceTicks(static_cast<int64_t>(std::lround(dt * 1000.0f)));
    level->update(dt);
}

engine::Vector2<float> BoardScenario::boardLocal(const engine::Vector2<float>& point) const
{
    const engine::Vector2<float>& origin = board->getPosition();
    return {std::trunc(point.x - origin.x), std::trunc(point.y - origin.y)};
}

IPot* BoardScenario::click(const engine::Vector2<float>& point, bool rightButton)
{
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
    pictures_.push_back(new TestSurface(4, 4, name));
    theme->addSurface(name, pictures_.back().get());
}

PathImageClass* BoardScenario::addPathLook(Theme* theme, const std::string& name, float priority,
                                           const std::vector<int>& sides)
{
    RefPtr<PathImageClass> look = new PathImageClass;
    look->overlayPriority = priority;
    for (int side : sides) {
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
