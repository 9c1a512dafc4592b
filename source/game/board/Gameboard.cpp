#include "source/game/board/Gameboard.h"

#include "source/game/board/IHostPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/IGameCell.h"
#include "source/game/gamelevel/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"

#include <cmath>
#include <mutex>

namespace {

std::mutex g_potFactoryLock;

Gameboard::PotFactory& potFactory()
{
    static Gameboard::PotFactory factory;
    return factory;
}

// The scene item of a layer of a layered object, or null.
engine::Component* layerItem(ILayeredSceneObject* object, int layer)
{
    ISceneObject* sceneObject = object ? object->getLayer(layer) : nullptr;
    return sceneObject ? sceneObject->getSceneItem() : nullptr;
}

} // namespace

Gameboard::PotFactory Gameboard::replacePotFactory(PotFactory factory)
{
    std::lock_guard<std::mutex> guard(g_potFactoryLock);
    return std::exchange(potFactory(), std::move(factory));
}

Gameboard::Gameboard(GameboardClass* boardClass)
    : VornhelmClassInstance<GameboardClass>(boardClass),
      backingContainer_(new engine::Container),
      cellContainer_(new engine::Container),
      sidePathContainer_(new engine::Container),
      pathContainer_(new engine::Container),
      overPathSpareContainer_(new engine::Container),
      overPathContainer_(new engine::Container),
      overCellContainer_(new engine::Container)
{
    setLayerCount(kLayerCount);
    setCurrentLayer(kCellLayer);
    addToLayer(0, backingContainer_, nullptr);
    addToLayer(2, cellContainer_, "Gameboard: Cell Layer");
    addToLayer(3, sidePathContainer_, "Gameboard: SidePath Layer");
    addToLayer(4, pathContainer_, "Gameboard: Path Layer");
    addToLayer(5, overPathSpareContainer_, "Gameboard: OverPath Layer");
    addToLayer(5, overPathContainer_, nullptr);
    addToLayer(5, overCellContainer_, nullptr);
}

Gameboard::~Gameboard()
{
    hoveredPot_ = nullptr;
    backing_ = nullptr;
    backingContainer_ = nullptr;
    potSet_.clear();
    cellContainer_ = nullptr;
    sidePathContainer_ = nullptr;
    pathContainer_ = nullptr;
    overPathSpareContainer_ = nullptr;
    overPathContainer_ = nullptr;
    overCellContainer_ = nullptr;
    // Pots that outlive the board must not reach it any more.
    for (PotIterator it = grid_.begin(); !it.atEnd(); ++it)
        (*it)->setBoard(nullptr);
    grid_.clear();
}

void Gameboard::addToLayer(int layer, engine::Container* container, const char* name)
{
    auto* item = dynamic_cast<engine::Container*>(getLayerItem(layer));
    if (!item)
        return;
    if (name)
        item->setName(name);
    item->addChild(container);
}

void Gameboard::init(INormalGameLevel* level)
{
    level_ = level;
    if (level_)
        for (PotIterator it = grid_.begin(); !it.atEnd(); ++it) {
            RefPtr<IPot> pot = *it;
            level_->registerSpawnPot(pot);
        }
    linkNeighbours();
    fillHostPots();
    finishPotSetup();
}

void Gameboard::sizeGrid(int lowestColumn, int lowestRow, int highestColumn, int highestRow)
{
    const long long columns = static_cast<long long>(highestColumn) - lowestColumn + 1;
    const long long rows = static_cast<long long>(highestRow) - lowestRow + 1;
    if (columns < 1 || rows < 1)
        grid_.resize(lowestColumn, lowestRow, 0, 0);
    else
        grid_.resize(lowestColumn, lowestRow, static_cast<int>(columns), static_cast<int>(rows));
}

void Gameboard::addPot(const PotClass& description, int column, int row)
{
    PotFactory factory;
    {
        std::lock_guard<std::mutex> guard(g_potFactoryLock);
        factory = potFactory();
    }
    RefPtr<IPot> pot = factory ? factory(description) : nullptr;
    if (pot)
        placePot(pot, column, row);
}

void Gameboard::placePot(IPot* pot, int column, int row)
{
    if (!pot || !grid_.isOnGrid(column, row))
        return;
    RefPtr<IPot> keep = pot;
    pot->setBoard(this);
    IPot* old = grid_.getPot(column, row);
    if (old && old != pot) {
        if (level_)
            level_->onPotRemoved(old);
        // The replaced pot leaves the board and the scene.
        if (hoveredPot_ == old)
            hoveredPot_ = nullptr;
        potSet_.erase(old);
        old->setBoard(nullptr);
        if (ILayeredSceneObject* scene = old->asLayeredSceneObject())
            scene->removeFromScene();
    }
    RefPtr<IPot> released = grid_.setPot(column, row, pot);
    if (level_)
        level_->registerSpawnPot(pot);

    ILayeredSceneObject* scene = pot->asLayeredSceneObject();
    if (!scene)
        return;
    scene->setPosition(PotGrid::potCentre(column, row, spacing_));
    const struct {
        int layer;
        engine::Container* container;
    } joins[] = {
        {0, pot->isSidePot() ? sidePathContainer_.get() : cellContainer_.get()},
        {1, pathContainer_},
        {2, overPathContainer_},
        {3, overCellContainer_},
        {4, overCellContainer_},
    };
    for (const auto& join : joins)
        if (engine::Component* item = layerItem(scene, join.layer))
            join.container->addChild(item);
}

void Gameboard::linkNeighbours()
{
    grid_.linkNeighbours();
    grid_.linkHostPots();
}

void Gameboard::fillHostPots()
{
    for (PotIterator it = grid_.begin(true); !it.atEnd(); ++it) {
        RefPtr<IPot> pot = *it;
        RefPtr<IPotContents> contents = pot->createInitialContents();
        IGameCell* cell = contents ? contents->asGameCell() : nullptr;
        if (!cell)
            continue;
        cell->endSpawnSickness();
        if (IHostPot* host = pot->asHostPot())
            host->setContents(contents);
    }
}

void Gameboard::finishPotSetup()
{
    for (PotIterator it = grid_.begin(); !it.atEnd(); ++it) {
        RefPtr<IPot> pot = *it;
        pot->finishSetup();
    }
}

IPot* Gameboard::getPotAt(const engine::Vector2<float>& point)
{
    const engine::Vector2<float>& origin = cellContainer_->getPosition();
    const float dx = point.x - origin.x;
    const float dy = -(point.y - origin.y);
    const float scale = getScale();
    if (scale == 0.0f)
        return nullptr;
    int column = 0;
    int row = 0;
    PotGrid::positionAt(dx / (scale * spacing_.x), dy / (scale * spacing_.y), column, row);
    return grid_.getPot(column, row);
}

void Gameboard::update(float seconds)
{
    for (PotIterator it = grid_.begin(); !it.atEnd(); ++it) {
        RefPtr<IPot> pot = *it;  // a pot may be replaced while it updates
        pot->update(seconds);
    }
    refreshCells();
}

void Gameboard::refreshCells()
{
    for (PotIterator it = grid_.begin(); !it.atEnd(); ++it) {
        RefPtr<IPot> pot = *it;
        pot->refreshContents();
    }
}

void Gameboard::updateHover(const engine::Vector2<float>& point)
{
    IPot* pot = getPotAt(point);
    if (pot == hoveredPot_)
        return;
    if (hoveredPot_)
        hoveredPot_->mouseOut();
    hoveredPot_ = pot;
    if (hoveredPot_)
        hoveredPot_->mouseOver();
}

void Gameboard::setBacking(engine::Component* backing)
{
    if (backing_ && backing_.get() != backing)
        backingContainer_->removeChild(backing_);
    backing_ = backing;
    if (backing_) {
        backing_->setPosition(0.0f, 0.0f);
        backingContainer_->addChild(backing_);
    }
}

IPot* Gameboard::middlePot() const
{
    // The middle of the columns that exist, whatever the lowest column.
    const int column = grid_.getLowestColumn() + grid_.getColumnCount() / 2;
    return grid_.getPot(column, grid_.getLowestRow() + 2);
}

engine::Vector2<float> Gameboard::getMiddlePotPosition()
{
    IPot* pot = middlePot();
    ILayeredSceneObject* scene = pot ? pot->asLayeredSceneObject() : nullptr;
    return scene ? scene->getCenter() : engine::Vector2<float>();
}

ITooltipFocus* Gameboard::getMiddlePotObject()
{
    IPot* pot = middlePot();
    return pot ? pot->asTooltipFocus() : nullptr;
}
