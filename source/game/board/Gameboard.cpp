/*
 * Builds and runs a level's board. The constructor makes seven scene containers and hangs them in
 * the board's layers. init then fills the grid through the mutex-guarded, process-wide pot
 * factory, and links, seeds and finishes the pots in a fixed order. placePot is the one path by
 * which a pot enters the grid and the scene, so replacement, hover clearing and level notice all
 * happen there. Pools are made lazily, looking a name up in the level's list before the board
 * class's.
 */
#include "source/game/board/Gameboard.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameboardClass.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/PathIDPool.h"
#include "source/game/board/PotFactory.h"

#include "source/game/board/IHostPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/IGameCell.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <cmath>
#include <mutex>

namespace {

// Guards the factory shared by every board; both replacePotFactory and the copy taken in addPot
// hold it.
std::mutex g_potFactoryLock;

Gameboard::PotFactory& potFactory()
{
    // A function-local static, initialised once on the first call, so every board starts from
    // createPot until it is replaced.
    static Gameboard::PotFactory factory = createPot;
    return factory;
}

// Hides a container that shows, shows one that does not.
void toggleShown(engine::Container* container)
{
    if (!container)
        return;
    if (container->getEffectiveSubtreeFlags() & engine::Component::FLAG_VISIBLE)
        container->setMaskFlags(engine::Component::FLAG_VISIBLE);
    else
        container->clearMaskFlags(engine::Component::FLAG_VISIBLE);
}

// The scene item of a layer of a layered object, or null.
engine::Component* layerItem(ILayeredSceneObject* object, int layer)
{
    // A null object and a missing layer both give null, so callers can skip layers a pot does not
    // have.
    ISceneObject* sceneObject = object ? object->getLayer(layer) : nullptr;
    return sceneObject ? sceneObject->getSceneItem() : nullptr;
}

} // namespace

Gameboard::PotFactory Gameboard::replacePotFactory(PotFactory factory)
{
    std::lock_guard<std::mutex> guard(g_potFactoryLock);
    // The swap happens under the lock, so a concurrent addPot copies either the whole old factory
    // or the whole new one.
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
    // The layer items must exist before addToLayer looks them up; otherwise each add silently does
    // nothing.
    setLayerCount(kLayerCount);
    setCurrentLayer(kCellLayer);
    addToLayer(0, backingContainer_, nullptr);
    addToLayer(2, cellContainer_, "Gameboard: Cell Layer");
    addToLayer(3, sidePathContainer_, "Gameboard: SidePath Layer");
    addToLayer(4, pathContainer_, "Gameboard: Path Layer");
    // Three containers share layer 5; they join its item in this order: spare, over-path,
    // over-cell.
    addToLayer(5, overPathSpareContainer_, "Gameboard: OverPath Layer");
    addToLayer(5, overPathContainer_, nullptr);
    addToLayer(5, overCellContainer_, nullptr);
    if (boardClass) {
        // potSize sets the spacing, and the offset is in pot units turned into scene units with y
        // negated: potSize (48, 56) and offset (2, 1) put the board at (96, -56).
        spacing_ = {static_cast<float>(boardClass->potSize.x), static_cast<float>(boardClass->potSize.y)};
        setPosition({static_cast<float>(boardClass->offset.x) * spacing_.x,
                     -static_cast<float>(boardClass->offset.y) * spacing_.y});
    }
    if (engine::Engine* engine = engine::getEngine())
        engine->keyDownSignal.connect(this, &Gameboard::onDebugKey);
}

Gameboard::~Gameboard()
{
    // Counted references are dropped before the grid's pots are unhooked from the board; the
    // hovered pot is only a plain pointer.
    hoveredPot_ = nullptr;
    backing_ = nullptr;
    backingContainer_ = nullptr;
    potSet_.clear();
    pathIDPools_.clear();
    spawningPools_.clear();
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
    // The layer item must be a Container; otherwise neither the name nor the child is set.
    auto* item = dynamic_cast<engine::Container*>(getLayerItem(layer));
    if (!item)
        return;
    if (name)
        item->setName(name);
    item->addChild(container);
}

void Gameboard::init(INormalGameLevel* level)
{
    // The level is kept before the layout is added, so placePot registers each layout pot with the
    // level as it lands. A board without a class registers its earlier-placed pots in the loop
    // below instead.
    level_ = level;
    if (dataClass) {
        sizeGridToLayout();
        for (const RefPtr<VSpanInstance>& entry : dataClass->layout)
            if (entry)
                addLayoutEntry(*entry);
    } else if (level_) {
        for (PotIterator it = grid_.begin(); !it.atEnd(); ++it) {
            RefPtr<IPot> pot = *it;
            level_->registerSpawnPot(pot);
        }
    }
    // The order matters: links need every pot placed, host pots are filled only once linked,
    // set-up finishes last, and the labels can only be drawn now that a level is known.
    linkNeighbours();
    fillHostPots();
    finishPotSetup();
    updatePoolLabels();
}

void Gameboard::sizeGrid(int lowestColumn, int lowestRow, int highestColumn, int highestRow)
{
    // The span is computed in long long so that extreme extents cannot overflow int. Lowest 0 and
    // highest 4 give 5 columns; highest below lowest gives an empty grid at the lowest corner.
    const long long columns = static_cast<long long>(highestColumn) - lowestColumn + 1;
    const long long rows = static_cast<long long>(highestRow) - lowestRow + 1;
    if (columns < 1 || rows < 1)
        grid_.resize(lowestColumn, lowestRow, 0, 0);
    else
        grid_.resize(lowestColumn, lowestRow, static_cast<int>(columns), static_cast<int>(rows));
}

void Gameboard::sizeGridToLayout()
{
    int lowestColumn = 0, lowestRow = 0, highestColumn = 0, highestRow = 0;
    dataClass->getExtents(lowestColumn, lowestRow, highestColumn, highestRow);
    sizeGrid(lowestColumn, lowestRow, highestColumn, highestRow);
}

void Gameboard::addLayoutEntry(const VSpanInstance& entry)
{
    if (entry.singlePot) {
        addPot(entry.pot, entry.pos.x, entry.pos.y);
        return;
    }
    const VSpanClass* span = dataClass ? dataClass->findSpanClass(entry) : nullptr;
    if (!span)
        return;
    // A span's pots stack upwards from its position: at (3, 1) a span of three pots fills rows 1,
    // 2 and 3 of column 3.
    int row = entry.pos.y;
    for (const PotClass& pot : span->pots)
        addPot(pot, entry.pos.x, row++);
}

void Gameboard::addPot(const PotClass& description, int column, int row)
{
    // The factory is copied under the lock and called outside it. Pot construction therefore never
    // runs with the lock held, and a factory that calls replacePotFactory cannot deadlock.
    PotFactory factory;
    {
        std::lock_guard<std::mutex> guard(g_potFactoryLock);
        factory = potFactory();
    }
    // An empty std::function tests false and makes no pot; the raw result is counted at once.
    RefPtr<IPot> pot = factory ? factory(description) : nullptr;
    if (pot)
        placePot(pot, column, row);
}

void Gameboard::placePot(IPot* pot, int column, int row)
{
    // Positions off the grid are ignored without notice.
    if (!pot || !grid_.isOnGrid(column, row))
        return;
    // Holds the pot for the whole call, so a pot the grid alone owns survives being placed again
    // at its own cell.
    RefPtr<IPot> keep = pot;
    pot->setBoard(this);
    IPot* old = grid_.getPot(column, row);
    // When the same pot is placed again, nothing is removed, but it is still registered and its
    // layers join again.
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
    // The previous occupant's reference lives until the function returns, so it is released after
    // the scene work rather than inside setPot.
    RefPtr<IPot> released = grid_.setPot(column, row, pot);
    if (level_)
        level_->registerSpawnPot(pot);

    ILayeredSceneObject* scene = pot->asLayeredSceneObject();
    if (!scene)
        return;
    scene->setPosition(PotGrid::potCentre(column, row, spacing_));
    // Maps each pot layer to a board container. Layers 3 and 4 both go to the over-cell container,
    // in that order, and layers the pot lacks are skipped.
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
    // begin(true) visits only the pots that hold cells.
    for (PotIterator it = grid_.begin(true); !it.atEnd(); ++it) {
        RefPtr<IPot> pot = *it;
        RefPtr<IPotContents> contents = pot->createInitialContents();
        IGameCell* cell = contents ? contents->asGameCell() : nullptr;
        // Contents that are not a game cell are dropped, and the pot stays empty.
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
    // The point is taken relative to the cell container and y is flipped. With origin (100, 200),
    // point (196, 144), scale 1 and spacing (48, 56), dx is 96 and dy is 56, giving positionAt(2,
    // 1).
    const engine::Vector2<float>& origin = cellContainer_->getPosition();
    const float dx = point.x - origin.x;
    const float dy = -(point.y - origin.y);
    const float scale = getScale();
    // A zero scale would divide by zero, so it finds no pot.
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
    // Refreshing runs only after every pot has updated, so each refresh sees the changes made by
    // the whole frame.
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
    // Also covers moving from no pot to no pot: no events fire.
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
    // Passing null removes the current backing and leaves none.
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
    // With lowest column -2 and 5 columns, this is column 0, two rows above the lowest row.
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

void Gameboard::setLevelPoolLists(const std::map<std::string, std::string>& cellSpawningPools,
                                  const std::map<std::string, std::string>& pathIdPools)
{
    // The lists are copied whole; the pool lookups below consult them before the board class's
    // lists.
    levelCellSpawningPools_ = cellSpawningPools;
    levelPathIdPools_ = pathIdPools;
}

namespace {

// The class listed under the name: the level's entry, else the board's.
std::string poolClassListedFirstIn(const std::map<std::string, std::string>& levelList,
                                   const std::map<std::string, std::string>* boardList, const std::string& name)
{
    // The level's entry wins; without a board list only the level's list counts, and "" means that
    // nothing lists the name.
    if (const auto listed = levelList.find(name); listed != levelList.end())
        return listed->second;
    if (boardList)
        if (const auto listed = boardList->find(name); listed != boardList->end())
            return listed->second;
    return {};
}

} // namespace

std::string Gameboard::listedPathIDPoolClass(const std::string& name) const
{
    return poolClassListedFirstIn(levelPathIdPools_, dataClass ? &dataClass->pathIdPools : nullptr, name);
}

PathID Gameboard::makePathID(const std::string& text)
{
    // Pools are keyed by the text itself, so each one is made once and then reused.
    auto pool = pathIDPools_.find(text);
    if (pool == pathIDPools_.end()) {
        const std::string poolClass = listedPathIDPoolClass(text);
        if (!poolClass.empty()) {
            // A text may well be side digits rather than a pool: no reports.
            DataErrorSuppression quiet;
            RefPtr<PathIDPool> made(
                instantiateWithArgAs<PathIDPool>(nullptr, dataItemKey<PathIDPoolClass>(poolClass)));
            // A failed instantiation is not cached, so the same text tries again on its next use.
            if (made)
                pool = pathIDPools_.emplace(text, made).first;
        }
    }
    if (pool != pathIDPools_.end())
        return pool->second->nextPathID();
    // With no pool, the text must itself be a valid path ID, or the game stops with a fatal error.
    if (!isValidPathID(text))
        engine::fatalError("Could not make path \"%s\"\nIt is either not a valid pathID, or not a valid Path ID "
                           "Pool Instance name!",
                           text.c_str());
    return PathID(text);
}

CellSpawningPool* Gameboard::makeSpawningPool(const std::string& poolClass)
{
    CellSpawningPool* pool =
        instantiateWithArgAs<CellSpawningPool>(nullptr, dataItemKey<CellSpawningPoolClass>(poolClass));
    // The pool gets level_ as it stands, which is null before init.
    if (pool)
        pool->setLevel(level_);
    return pool;
}

CellSpawningPool* Gameboard::getSpawningPool(const std::string& name)
{
    auto it = spawningPools_.find(name);
    if (it == spawningPools_.end()) {
        const std::string poolClass = listedPoolClass(name);
        RefPtr<CellSpawningPool> pool;
        if (!poolClass.empty())
            pool = makeSpawningPool(poolClass);
        // The name is cached even with a null pool, so later calls skip the lookup. The labels are
        // redrawn because the map has grown.
        it = spawningPools_.emplace(name, pool).first;
        updatePoolLabels();
    }
    return it->second;
}

std::string Gameboard::listedPoolClass(const std::string& name) const
{
    return poolClassListedFirstIn(levelCellSpawningPools_, dataClass ? &dataClass->cellSpawningPools : nullptr, name);
}

CellSpawningPool* Gameboard::getOrCreateSpawningPool(const std::string& name, const std::string& poolClass)
{
    // An unlisted name has just been cached with a null pool by getSpawningPool. A pool made here
    // overwrites that entry; a failure leaves the null in place.
    if (CellSpawningPool* pool = getSpawningPool(name))
        return pool;
    RefPtr<CellSpawningPool> pool = makeSpawningPool(poolClass);
    if (pool)
        spawningPools_[name] = pool;
    return pool;
}

// --- debug aids ------------------------------------------------------------------------------

void Gameboard::onDebugKey(int key)
{
    const VornhelmDebugManager* debug = getVornhelmDebugManager();
    if (!debug || !debug->ctrlDown || debug->shiftDown || !debug->debugActionsAllowed)
        return;
    if (key < kDebugKeyFirst || key > kDebugKeyLast)
        return;
    // Key 49 becomes case 1; key 56 becomes 8 and falls to default.
    switch (key - kDebugKeyFirst + 1) {
    case 1:
        toggleShown(backingContainer_);
        break;
    case 2:
        toggleShown(cellContainer_);
        toggleShown(sidePathContainer_);
        break;
    case 3:
        toggleShown(pathContainer_);
        break;
    case 4:
        toggleShown(overPathSpareContainer_);
        break;
    case 5:
        toggleShown(overPathContainer_);
        break;
    case 6:
        showPoolLabels = !showPoolLabels;
        for (PotIterator it = grid_.begin(); !it.atEnd(); ++it)
            (*it)->showPoolLabel(showPoolLabels);
        updatePoolLabels();
        // Label switches return early, so only container toggles set layersToggled.
        return;
    case 7:
        showTagLabels = !showTagLabels;
        for (PotIterator it = grid_.begin(); !it.atEnd(); ++it)
            (*it)->showTagsLabel(showTagLabels);
        return;
    default:
        debugFlag8 = !debugFlag8;
        return;
    }
    layersToggled = true;
}

void Gameboard::updatePoolLabels()
{
    IGameLevel* level = level_ ? level_->asGameLevel() : nullptr;
    if (!level)
        return;
    ScreenLayout* layout = level->getLevelScreen();
    if (!layout)
        return;
    int k = 0;
    for (const auto& entry : spawningPools_) {
        const std::string& name = entry.first;
        // k counts every pool, including ones without a text item, so the third pool in name order
        // always uses "dbgspawningpools2".
        const std::string itemName = "dbgspawningpools" + std::string(1, static_cast<char>('0' + k++));
        TextItem* text = layout->findTextItem(itemName);
        if (!text)
            continue;
        text->setString("instance: \"" + name + "\"  class: \"" + listedPoolClass(name) + "\"");
        text->setVisible(showPoolLabels);
    }
}
