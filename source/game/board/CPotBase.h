// The base of every pot: one slot of the board with its links to the
// neighbouring pots and the nearest host pots, its contents, five scene
// layers (under path, path, over path, over cell with the overlay image, and
// the debug labels), input passed on to the contents, the tooltip that invites
// the player to click it, the flood search step and the refill that feeds
// cells from its spawning pool into the nearest empty host pot below it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/data/PotClass.h"
#include "source/game/board/IPot.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/tools/LayeredSceneObjectMixin.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Container;
struct UpdateContext;
}
class CellSpawningPool;
class IVornhelmTooltip;
class TextItem;

class CPotBase : public engine::Object,
                 public IPot,
                 public ITooltipFocus,
                 public LayeredSceneObjectMixin,
                 public sigslot::HasSlots {
public:
    static constexpr int kLayerCount = 5;
    static constexpr int kOverlayLayer = 3;

    // The tooltip states: what the pot's tooltip is doing.
    enum TooltipState {
        kTooltipArmed = 0,     // the countdown runs
        kTooltipAttached = 1,  // a tooltip object is attached
        kTooltipShown = 2,     // waits for the player to click the pot
        kTooltipClosed = 3,    // closed by the level
        kTooltipClicked = 4,   // clicked: waits for the cell to come to rest
        kTooltipDone = 6,      // clicks go to the contents
    };

    // The pot keeps its own copy of the description.
    explicit CPotBase(const PotClass& description);
    ~CPotBase() override;

    // Tooltip state back to armed.
    virtual void resetTooltip();
    // The update while a tooltip click waits for its cell.
    virtual void onEngineUpdate(engine::UpdateContext* context);

    int getTooltipState() const { return tooltipState_; }
    float getTooltipCountdown() const { return tooltipCountdown_; }
    const PotClass& getDescription() const { return description_; }
    Gameboard* getBoard() const { return board_; }
    // The scene item of layer 0..4 as the container it is.
    engine::Container* getLayerContainer(int layer);

    // --- IPot -----------------------------------------------------------------------
    void setNeighbour(const Direction& side, IPot* pot) override;
    void setNearestHostPot(const Direction& side, IPot* pot) override;
    void setNearestHostPotBeyond(const Direction& side, IPot* pot) override;
    IPot* getNeighbour(const Direction& side) override;
    IPot* getNearestHostPot(const Direction& side) override;
    IPot* getNearestHostPotBeyond(const Direction& side) override;
    IPotContents* getContents() override { return contents_.get(); }
    void update(float seconds) override;
    void refreshContents() override;
    IHostPot* asHostPot() override { return nullptr; }
    ILayeredSceneObject* asLayeredSceneObject() override { return this; }
    void setBoardPosition(int column, int row) override;
    void getBoardPosition(int& column, int& row) override;
    bool isSidePot() override { return false; }
    bool isBlocker() override;
    const std::vector<std::string>& getSpawnTags() override { return spawnTags_; }
    IPotContents* createInitialContents() override { return nullptr; }
    void click(bool rightButton) override;
    void mouseOver() override;
    void mouseOut() override;
    void mouseWheel(int notches) override;
    void popContents() override;
    bool isSearchable() override { return true; }
    bool visit(PotFloodQuery& query) override;
    INormalGameLevel* getLevel() override;
    void setBoard(Gameboard* board) override;
    void finishSetup() override {}
    std::string getTooltipText() override;
    ITooltipFocus* asTooltipFocus() override;
    // The debug labels in layer 4, in the theme font "debugFont": the pool
    // label names the spawning pool (only once the pool is resolved), the
    // tags label the spawn tags. Each is made when first shown.
    void showPoolLabel(bool show) override;
    void showTagsLabel(bool show) override;
    bool isSettled(int depth) override;

    // --- ITooltipFocus ----------------------------------------------------------------
    void setTooltip(IVornhelmTooltip* tooltip) override;
    void onTooltipShown(IVornhelmTooltip* tooltip) override;
    void clearTooltip(IVornhelmTooltip* tooltip) override;
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override;
    bool acceptsTooltip(IVornhelmTooltip*) override { return true; }

protected:
    using DirectionMap = std::map<Direction, IPot*>;

    // Adds the scene items of the contents' layers 0..2 to the pot's.
    void showContentsLayers();
    // Empties the pot's layers 0..2.
    void clearContentsLayers();
    // Keeps the contents (counted, dropping the old ones without more ado),
    // gives them the pot, attaches them and shows their layers.
    void takeContents(IPotContents* contents);
    // The contents as they are taken away: null after.
    RefPtr<IPotContents> dropContents();
    void clickContents(bool rightButton);

    PotClass description_;
    Gameboard* board_ = nullptr;         // not counted
    INormalGameLevel* level_ = nullptr;  // not counted
    RefPtr<CellSpawningPool> spawningPool_;
    RefPtr<IVornhelmTooltip> tooltip_;
    bool hasSpawningPool_;
    bool solid_;
    float tooltipCountdown_;
    int column_ = 0;
    int row_ = 0;
    RefPtr<IPotContents> contents_;
    DirectionMap neighbours_;
    DirectionMap nearestHostPots_;
    DirectionMap nearestHostPotsBeyond_;
    std::vector<std::string> spawnTags_;
    bool poolLabelShown_ = false;
    bool tagsLabelShown_ = false;
    RefPtr<TextItem> poolLabel_;
    RefPtr<TextItem> tagsLabel_;
    int tooltipState_;

private:
    // A centred label at the position in layer 4.
    TextItem* makeLabel(const std::string& text, const engine::Vector2<float>& position);
    static void storeLink(DirectionMap& links, const Direction& side, IPot* pot);
    static IPot* linkAt(const DirectionMap& links, const Direction& side);
    void refill();
    void finishTooltipClick();
    bool listening_ = false;
};
