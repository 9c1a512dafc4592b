// The playing field of a normal level: a grid of pots on a hexagonal lattice,
// made from a GameboardClass by the level. The board makes and owns its pots
// (through the replaceable pot factory), links each to its neighbours and to
// the nearest pots that hold cells, fills them with their first cells, owns
// the spawning pools and path-ID pools its class names, shows everything in
// seven scene layers, finds the pot under a point, updates every pot once a
// frame for the level and tracks the pot under the mouse.
//
// With the debug actions on, Control (without Shift) and the digit keys 1 to
// 8 hide and show the board's containers and switch the pots' debug labels
// and the level layout's list of spawning pools.
//
// Layers: 0 the backing; 2 the pots' cells (layer 0 of every pot that is not
// a side pot; the origin of getPotAt); 3 side pots' layer 0; 4 every pot's
// layer 1; 5 every pot's layer 2, then layers 3 and 4. Layers 1 and 6 get
// nothing from the board.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/PathID.h"
#include "source/game/board/PotGrid.h"
#include "source/tools/LayeredSceneObjectMixin.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class CellSpawningPool;
class GameboardClass;
class PathIDPool;
class INormalGameLevel;
class PotClass;
class VSpanInstance;

class Gameboard : public engine::Object,
                  public VornhelmClassInstance<GameboardClass>,
                  public LayeredSceneObjectMixin,
                  public sigslot::HasSlots {
public:
    static constexpr int kLayerCount = 7;
    static constexpr int kCellLayer = 2;

    // Makes a pot for a pot description, or null for none.
    using PotFactory = std::function<IPot*(const PotClass& description)>;
    // Puts the factory in place for every board (an empty one makes no
    // pots) and returns the previous one. Boards start with createPot.
    static PotFactory replacePotFactory(PotFactory factory);

    // The forward iterator over the pots in row order (optionally only the
    // pots that hold cells).
    using PotIterator = PotGrid::Iterator;

    explicit Gameboard(GameboardClass* boardClass);
    ~Gameboard() override;

    INormalGameLevel* getLevel() const { return level_; }
    const engine::Vector2<float>& getSpacing() const { return spacing_; }
    const PotGrid& getGrid() const { return grid_; }
    PotIterator potsBegin(bool hostPotsOnly = false) const { return grid_.begin(hostPotsOnly); }

    // Sets the board up for the level that plays on it, once: keeps the
    // level, sizes the grid to its class's layout and adds the layout's pots
    // (without a class, the pots placed so far are registered with the
    // level: a board put together pot by pot, as tests do), links the
    // neighbours and host pots, gives every host pot its first cell and
    // finishes every pot's set-up.
    void init(INormalGameLevel* level);

    // --- building the grid ---------------------------------------------------------------
    // Empties the grid and sizes it to the columns and rows between the
    // lowest and highest ones given (none when highest < lowest).
    void sizeGrid(int lowestColumn, int lowestRow, int highestColumn, int highestRow);
    // A pot from the factory for the description, placed at (column, row);
    // nothing when the factory makes none.
    void addPot(const PotClass& description, int column, int row);
    // Places a pot at (column, row): it gets the board, replaces (and takes
    // out of the scene) a pot already there, of which the level hears first,
    // is registered with the level, and its layers join the board's.
    void placePot(IPot* pot, int column, int row);
    // Adds the pots of one layout entry: a single pot at its position, or
    // the pots of its span class from its position upwards (none for a span
    // class the board does not have).
    void addLayoutEntry(const VSpanInstance& entry);
    void linkNeighbours();
    // Every host pot gets its first cell from createInitialContents.
    void fillHostPots();
    void finishPotSetup();

    // --- play ------------------------------------------------------------------------------
    // The pot under a point in the coordinates of the cell container's
    // parent, or null.
    IPot* getPotAt(const engine::Vector2<float>& point);
    IPot* getPot(int column, int row) const { return grid_.getPot(column, row); }
    // Every pot's update, then refreshCells.
    void update(float seconds);
    void refreshCells();
    // The pot under the point becomes the hovered pot: the old one hears
    // mouseOut, the new one mouseOver; nothing while it stays the same.
    void updateHover(const engine::Vector2<float>& point);
    IPot* getHoveredPot() const { return hoveredPot_; }
    // Keeps the component (counted) at (0, 0) in the backing layer.
    void setBacking(engine::Component* backing);
    // The centre of the pot in the middle column, two rows up from the
    // lowest row; (0, 0) when there is none.
    engine::Vector2<float> getMiddlePotPosition();
    // That pot as a tooltip focus, or null.
    ITooltipFocus* getMiddlePotObject();

    // --- pools --------------------------------------------------------------------------------
    // The pools the level that plays on the board names itself, laid over
    // the board class's lists: a level's entry replaces the board's entry of
    // the same name (a story level's "special" pool is its own). Given before
    // the first pool is asked for.
    void setLevelPoolLists(const std::map<std::string, std::string>& cellSpawningPools,
                           const std::map<std::string, std::string>& pathIdPools);
    // The next path ID of the path-ID pool named by the text (made on first
    // use from the class the level or the board lists), or else the text
    // itself as side digits; a fatal error when it is neither.
    PathID makePathID(const std::string& text);
    // The spawning pool of that name, made on first use from the class the
    // level or the board lists under it and given the level; null when there is none (the
    // name is remembered without a pool).
    CellSpawningPool* getSpawningPool(const std::string& name);
    // getSpawningPool, or else a new pool of the named class kept under the
    // name and given the level; null when the class yields none.
    CellSpawningPool* getOrCreateSpawningPool(const std::string& name, const std::string& poolClass);
    // Pool name -> pool (null for a name that yielded none), sorted by name.
    const std::map<std::string, RefPtr<CellSpawningPool>>& getSpawningPools() const { return spawningPools_; }
    const std::map<std::string, RefPtr<PathIDPool>>& getPathIDPools() const { return pathIDPools_; }

    // The set of pots that the pots keep up themselves.
    void addToPotSet(IPot* pot) { potSet_.insert(pot); }
    void removeFromPotSet(IPot* pot) { potSet_.erase(pot); }
    const std::set<IPot*>& getPotSet() const { return potSet_; }

    engine::Container* getBackingContainer() const { return backingContainer_; }
    engine::Container* getCellContainer() const { return cellContainer_; }
    engine::Container* getSidePathContainer() const { return sidePathContainer_; }
    engine::Container* getPathContainer() const { return pathContainer_; }
    engine::Container* getOverPathSpareContainer() const { return overPathSpareContainer_; }
    engine::Container* getOverPathContainer() const { return overPathContainer_; }
    engine::Container* getOverCellContainer() const { return overCellContainer_; }

    // --- debug aids -------------------------------------------------------------------------
    // Virtual-key codes of the digit keys 1 and 8.
    static constexpr int kDebugKeyFirst = 49;
    static constexpr int kDebugKeyLast = 56;
    // The digit keys while the debug manager has Control down, Shift up and
    // the debug actions on: 1 the backing, 2 the cells and side paths, 3 the
    // paths, 4 the spare over-path container, 5 the over-path container
    // hide or show; 6 the pool labels, 7 the tag labels, 8 debug flag 8.
    virtual void onDebugKey(int key);
    // The level layout's text items "dbgspawningpools0", "...1" ... name the
    // board's pools in name order and show while the pool labels do.
    // Nothing before the board has a level.
    void updatePoolLabels();

    // Debug switches (the board's debug keys).
    bool showPoolLabels = false;
    bool showTagLabels = false;
    bool layersToggled = true;
    bool debugFlag8 = true;

private:
    IPot* middlePot() const;
    void sizeGridToLayout();
    // The spawning pool class the level, or else the board class, lists
    // under the name, or "".
    std::string listedPoolClass(const std::string& name) const;
    // The path-ID pool class the level, or else the board class, lists under
    // the name, or "".
    std::string listedPathIDPoolClass(const std::string& name) const;
    // A new pool of the spawning pool class of that name given the level;
    // null after a report.
    CellSpawningPool* makeSpawningPool(const std::string& poolClass);
    void addToLayer(int layer, engine::Container* container, const char* name);

    INormalGameLevel* level_ = nullptr;  // not counted
    std::map<std::string, std::string> levelCellSpawningPools_;
    std::map<std::string, std::string> levelPathIdPools_;
    PotGrid grid_;
    RefPtr<engine::Container> backingContainer_;
    RefPtr<engine::Container> cellContainer_;
    RefPtr<engine::Container> sidePathContainer_;
    RefPtr<engine::Container> pathContainer_;
    RefPtr<engine::Container> overPathSpareContainer_;
    RefPtr<engine::Container> overPathContainer_;
    RefPtr<engine::Container> overCellContainer_;
    engine::Vector2<float> spacing_{48.0f, 56.0f};
    IPot* hoveredPot_ = nullptr;  // not counted
    std::set<IPot*> potSet_;
    std::map<std::string, RefPtr<CellSpawningPool>> spawningPools_;
    std::map<std::string, RefPtr<PathIDPool>> pathIDPools_;
    RefPtr<engine::Component> backing_;
};
