/*
 * Implements the pot base. Neighbour links live in per-side maps, and the contents' layer 0..2
 * scene items are hung in the pot's own layers. Input goes to the contents after passing a tooltip
 * state machine. Each update runs the tooltip countdown, then ends a clicked tooltip once its cell
 * rests, then refills from the spawning pool, then updates the contents. While a tooltip click
 * waits, the pot also listens to the engine's update signal. visit is one step of a depth-limited
 * flood search that grows the query's chain and recurses into neighbours.
 */
#include "source/game/board/CPotBase.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/UpdateContext.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/PotFloodQuery.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/board/Direction.h"
#include "ui/TextItem.h"

#include <cstdio>

namespace {

// Follows the contents to their layered scene object, then the layer, then its scene item; null at
// the first missing link, including for null contents.
engine::Component* contentsLayerItem(IPotContents* contents, int layer)
{
    ILayeredSceneObject* scene = contents ? contents->asLayeredSceneObject() : nullptr;
    ISceneObject* object = scene ? scene->getLayer(layer) : nullptr;
    return object ? object->getSceneItem() : nullptr;
}

} // namespace

// A pot has a spawning pool exactly when the description names one; an empty tooltip text starts
// the state as done, so the countdown never runs.
CPotBase::CPotBase(const PotClass& description)
    : description_(description),
      hasSpawningPool_(!description.spawningPoolId.empty()),
      solid_(description.solid),
      tooltipCountdown_(description.tooltipDelay),
      spawnTags_(description.spawnTags.begin(), description.spawnTags.end()),
      tooltipState_(description.tooltip.empty() ? kTooltipDone : kTooltipArmed)
{
    // The layers must exist before the overlay image can be added to layer 3.
    setLayerCount(kLayerCount);
    if (!description_.overlayImg.empty()) {
        RefPtr<ThemedImage> overlay = new ThemedImage(description_.overlayImg, ThemedImage::Pivot::Centred);
        if (engine::Container* layer = getLayerContainer(kOverlayLayer))
            layer->addChild(overlay);
    }
}

CPotBase::~CPotBase()
{
    // Disconnects only if click connected it, gives up tooltip focus and tells the level this
    // pot's tooltip is done.
    if (listening_ && engine::getEngine())
        engine::getEngine()->updateSignal.disconnect(this);
    releaseTooltipFocus(this, tooltip_.get());
    if (INormalGameLevel* level = getLevel())
        level->setPotTooltipDone(true, this);
    // Clears the contents' back-link only while it still points here, so contents already moved to
    // another pot keep theirs.
    if (contents_ && contents_->getPot() == this)
        contents_->setPot(nullptr);
    contents_ = nullptr;
    tooltip_ = nullptr;
    spawningPool_ = nullptr;
    poolLabel_ = nullptr;
    tagsLabel_ = nullptr;
}

engine::Container* CPotBase::getLayerContainer(int layer)
{
    // Null when the layer item is missing or is not a container.
    return dynamic_cast<engine::Container*>(getLayerItem(layer));
}

// --- debug labels ---------------------------------------------------------------------

TextItem* CPotBase::makeLabel(const std::string& text, const engine::Vector2<float>& position)
{
    auto* label = new TextItem;
    IVornhelmApp* app = getVornhelmApp();
    if (Theme* theme = app ? app->getTheme() : nullptr)
        label->setFont(theme->getFont("debugFont"));
    label->setXAlign(1);
    label->setYAlign(1);
    label->setString(text);
    label->setPosition(position);
    // The label goes into layer 4 and is also returned, so the caller can keep it in a counted
    // field.
    if (engine::Container* layer = getLayerContainer(4))
        layer->addChild(label);
    return label;
}

void CPotBase::showPoolLabel(bool show)
{
    // The flag is stored even when no label can be made yet: the pool label needs spawningPool_,
    // which only refill resolves, so showing it before the first refill makes nothing.
    poolLabelShown_ = show;
    if (show && !poolLabel_ && spawningPool_)
        poolLabel_ = makeLabel(description_.spawningPoolId, {0.0f, -20.0f});
    if (poolLabel_)
        poolLabel_->setVisible(show);
}

void CPotBase::showTagsLabel(bool show)
{
    tagsLabelShown_ = show;
    if (show && !tagsLabel_) {
        std::string tags;
        for (const std::string& tag : spawnTags_)
            tags += (tags.empty() ? "" : ",") + tag;
        tagsLabel_ = makeLabel(tags, {0.0f, 0.0f});
    }
    if (tagsLabel_)
        tagsLabel_->setVisible(show);
}

// --- links ----------------------------------------------------------------------------------

void CPotBase::storeLink(DirectionMap& links, const Direction& side, IPot* pot)
{
    // A null pot is not stored, so passing null never unlinks a side.
    if (pot)
        links[side] = pot;
}

IPot* CPotBase::linkAt(const DirectionMap& links, const Direction& side)
{
    // find rather than operator[], so a lookup of an unlinked side returns null without inserting
    // an entry.
    const auto it = links.find(side);
    return it != links.end() ? it->second : nullptr;
}

void CPotBase::setNeighbour(const Direction& side, IPot* pot) { storeLink(neighbours_, side, pot); }
void CPotBase::setNearestHostPot(const Direction& side, IPot* pot) { storeLink(nearestHostPots_, side, pot); }
void CPotBase::setNearestHostPotBeyond(const Direction& side, IPot* pot)
{
    storeLink(nearestHostPotsBeyond_, side, pot);
}
IPot* CPotBase::getNeighbour(const Direction& side) { return linkAt(neighbours_, side); }
IPot* CPotBase::getNearestHostPot(const Direction& side) { return linkAt(nearestHostPots_, side); }
IPot* CPotBase::getNearestHostPotBeyond(const Direction& side) { return linkAt(nearestHostPotsBeyond_, side); }

// --- place, board and level --------------------------------------------------------------------

void CPotBase::setBoardPosition(int column, int row)
{
    column_ = column;
    row_ = row;
    // Names layers 0..3 for debugging; layer 4 stays unnamed. Example: column 2, row 5 names layer
    // 1 "Pot: 2,5: Path Layer".
    static const char* const kNames[] = {"Under Path Layer", "Path Layer", "Over Path Layer", "Over Cell Layer"};
    for (int layer = 0; layer < 4; ++layer) {
        char name[96];
        std::snprintf(name, sizeof name, "Pot: %d,%d: %s", column, row, kNames[layer]);
        if (engine::Component* item = getLayerItem(layer))
            item->setName(name);
    }
}

void CPotBase::getBoardPosition(int& column, int& row)
{
    column = column_;
    row = row_;
}

bool CPotBase::isBlocker()
{
    // A pot with a spawning pool blocks even when it is not solid.
    return solid_ || hasSpawningPool_;
}

INormalGameLevel* CPotBase::getLevel()
{
    // The level is fetched lazily from the board and cached; once cached it is kept even if the
    // board changes.
    if (!level_ && board_)
        level_ = board_->getLevel();
    return level_;
}

void CPotBase::setBoard(Gameboard* board)
{
    // A null board is stored but nothing is added or removed; otherwise the pot is in the board's
    // pot set exactly when it has contents.
    board_ = board;
    if (!board_)
        return;
    if (contents_)
        board_->addToPotSet(this);
    else
        board_->removeFromPotSet(this);
}

std::string CPotBase::getTooltipText()
{
    return description_.tooltip;
}

bool CPotBase::isSettled(int depth)
{
    // Empty pots are settled; depths outside 0..2 count as settled without asking the contents.
    if (!contents_)
        return true;
    if (depth >= 0 && depth <= 2)
        return contents_->isSettled(depth);
    return true;
}

// --- contents ------------------------------------------------------------------------------------

void CPotBase::refreshContents()
{
    if (contents_)
        contents_->updateImageState();
}

void CPotBase::showContentsLayers()
{
    // Only layers 0..2 carry contents; layers 3 and 4 (overlay, debug labels) are left alone.
    for (int layer = 0; layer < 3; ++layer) {
        engine::Component* item = contentsLayerItem(contents_, layer);
        engine::Container* own = getLayerContainer(layer);
        if (item && own)
            own->addChild(item);
    }
}

void CPotBase::clearContentsLayers()
{
    // Removes everything in layers 0..2, not only the contents' items.
    for (int layer = 0; layer < 3; ++layer)
        if (engine::Container* own = getLayerContainer(layer))
            own->removeAllChildren();
}

void CPotBase::takeContents(IPotContents* contents)
{
    // Overwriting the counted field drops the old contents without clearing their back-link, so
    // callers clear it first; null leaves the layers as they were.
    contents_ = contents;
    if (!contents_)
        return;
    contents_->setPot(this);
    contents_->attachToPot();
    showContentsLayers();
}

RefPtr<IPotContents> CPotBase::dropContents()
{
    // Moving out leaves contents_ null: the pot is empty while the caller holds the reference.
    return std::move(contents_);
}

void CPotBase::popContents()
{
    if (contents_)
        contents_->pop();
}

void CPotBase::mouseOver()
{
    if (contents_)
        contents_->onMouseOver();
}

void CPotBase::mouseOut()
{
    if (contents_)
        contents_->onMouseOut();
}

void CPotBase::mouseWheel(int notches)
{
    if (contents_)
        contents_->onMouseWheel(notches);
}

// --- update and refill ----------------------------------------------------------------------------

void CPotBase::update(float seconds)
{
    // The countdown only runs while the level allows pot tooltips and none is held. Once it is
    // spent, each update asks the game manager to show the tooltip; a refusal or no manager ends
    // it for good. Example: delay 1.5 with steps of 0.5 gives 1.0, 0.5, 0.0, then the request.
    if (tooltipState_ == kTooltipArmed) {
        INormalGameLevel* level = getLevel();
        if (level && !level->isTooltipHeld() && level->canShowPotTooltips()) {
            if (tooltipCountdown_ > 0.0f) {
                tooltipCountdown_ -= seconds;
            } else {
                IVornhelmGameMgr* gameMgr = getVornhelmGameMgr();
                if (!gameMgr || !gameMgr->showTooltipsFor(getTooltipText(), this))
                    tooltipState_ = kTooltipDone;
            }
        }
    }
    if (tooltipState_ == kTooltipClicked) {
        // Contents that left count as at rest: the pot must not keep
        // swallowing clicks.
        IGameCell* cell = contents_ ? contents_->asGameCell() : nullptr;
        if (!contents_ || (cell && cell->isIdle()))
            finishTooltipClick();
    }
    // Pool pots try to feed a cell on every update; refill returns early while the host pot below
    // is full.
    if (hasSpawningPool_)
        refill();
    // Contents update last, after a refill may have handed new contents to another pot.
    if (contents_)
        contents_->update(seconds);
}

void CPotBase::finishTooltipClick()
{
    if (listening_ && engine::getEngine())
        engine::getEngine()->updateSignal.disconnect(this);
    listening_ = false;
    // Dismisses through a local counted copy, so the tooltip stays referenced even if tooltip_ is
    // cleared meanwhile.
    if (RefPtr<IVornhelmTooltip> tooltip = tooltip_)
        tooltip->dismiss();
    if (INormalGameLevel* level = getLevel()) {
        // Once the clicked cell rests, paths and board cells are recomputed and the level is told
        // the tooltip is done, undoing the false that click sent.
        level->recomputePaths();
        level->refreshBoardCells();
        level->setPotTooltipDone(true, this);
    }
    tooltipState_ = kTooltipDone;
}

void CPotBase::refill()
{
    // Spawning waits until the level allows it; the pool is looked up by name on first use, and a
    // missing pool is fatal.
    INormalGameLevel* level = getLevel();
    if (!level || !level->isSpawningAllowed())
        return;
    if (!spawningPool_) {
        spawningPool_ = level->getSpawningPool(description_.spawningPoolId);
        if (!spawningPool_)
            engine::fatalError("COULD NOT FIND CELL SPAWNING POOL INSTANCE \"%s\"",
                               description_.spawningPoolId.c_str());
    }
    Direction fall;
    level->getDefaultDirection(fall);
    // The target is the nearest host pot in the level's default fall direction; a non-host or full
    // target means no spawn this update.
    IPot* target = getNearestHostPot(fall);
    IHostPot* host = target ? target->asHostPot() : nullptr;
    if (!host || target->getContents())
        return;
    std::vector<std::string> tags;
    // The drawn spawn tags are not used further here.
    IGameCell* cell = spawningPool_->spawnCell(tags);
    IPotContents* contents = cell ? cell->asPotContents() : nullptr;
    if (!contents)
        return;
    // Holds a counted reference while the host takes the contents.
    RefPtr<IPotContents> keep = contents;
    host->setContents(contents);
    ILayeredSceneObject* targetScene = target->asLayeredSceneObject();
    // Starts the cell at this pot's position relative to the host, so it falls from the pool pot
    // into the host. Example: pool pot at (100, 40), host at (100, 120) gives (0, -80).
    if (ILayeredSceneObject* scene = contents->asLayeredSceneObject())
        scene->setPosition(getWorldPosition() -
                           (targetScene ? targetScene->getWorldPosition() : engine::Vector2<float>()));
    contents->fall(fall);
}

// --- clicks and the tooltip ---------------------------------------------------------------------

void CPotBase::clickContents(bool rightButton)
{
    if (!contents_)
        return;
    IVornhelmGameMgr* gameMgr = getVornhelmGameMgr();
    // Clicks are dropped while a game-manager overlay takes them.
    if (gameMgr && gameMgr->overlayTakesClicks())
        return;
    contents_->click(rightButton);
}

void CPotBase::click(bool rightButton)
{
    INormalGameLevel* level = getLevel();
    if (!level)
        return;
    // While a tooltip is attached or a tooltip click waits, clicks are swallowed.
    switch (tooltipState_) {
    case kTooltipAttached:
    case kTooltipClicked:
        return;
    // A shown tooltip turns the click into its own. In a click frenzy it just closes. Otherwise
    // the contents get a left click, the level hears the tooltip is not done, and the pot listens
    // to engine updates until the cell rests; listening_ prevents a second connection.
    case kTooltipShown:
        if (level->isClickFrenzy()) {
            if (RefPtr<IVornhelmTooltip> tooltip = tooltip_)
                tooltip->dismiss();
            tooltipState_ = kTooltipClosed;
        } else if (contents_) {
            contents_->click(false);
            level->setPotTooltipDone(false, this);
            if (engine::Engine* engine = engine::getEngine()) {
                if (!listening_)
                    engine->updateSignal.connect(this, &CPotBase::onEngineUpdate);
                listening_ = true;
            }
            tooltipState_ = kTooltipClicked;
        } else {
            tooltipState_ = kTooltipDone;
        }
        return;
    // A closed tooltip swallows clicks until its object is cleared; the first click after that
    // reaches the contents.
    case kTooltipClosed:
        if (tooltip_)
            return;
        tooltipState_ = kTooltipDone;
        break;
    default:
        break;
    }
    clickContents(rightButton);
}

void CPotBase::onEngineUpdate(engine::UpdateContext* context)
{
    // A null context updates with a zero time step.
    update(context ? context->timeStep : 0.0f);
}

void CPotBase::resetTooltip()
{
    tooltipState_ = kTooltipArmed;
}

ITooltipFocus* CPotBase::asTooltipFocus()
{
    // Re-arms without resetting the countdown, so a spent countdown asks again on the next update.
    resetTooltip();
    return this;
}

void CPotBase::setTooltip(IVornhelmTooltip* tooltip)
{
    tooltip_ = tooltip;
    // Attached swallows clicks until onTooltipShown or clearTooltip moves the state on.
    tooltipState_ = kTooltipAttached;
}

void CPotBase::onTooltipShown(IVornhelmTooltip*)
{
    tooltipState_ = kTooltipShown;
}

void CPotBase::clearTooltip(IVornhelmTooltip*)
{
    tooltipState_ = kTooltipDone;
    tooltip_ = nullptr;
}

engine::Vector2<float>& CPotBase::getTooltipPosition(engine::Vector2<float>& out)
{
    out = getCenter();
    return out;
}

// --- the flood search --------------------------------------------------------------------------

bool CPotBase::visit(PotFloodQuery& query)
{
    // Stops at zero remaining depth or at a pot already entered. Only searchable pots join
    // enteredSet, but every visited pot is appended to entered and chain.
    if (query.remainingDepth == 0 || query.hasEntered(this))
        return false;
    if (isSearchable())
        query.enteredSet.insert(this);
    query.entered.push_back(this);
    query.chain.push_back(this);
    --query.remainingDepth;

    int holding = 0;
    // A pot qualifies only when every criterion holds; a criterion without a test never counts as
    // holding.
    for (const PotFloodQuery::Criterion& criterion : query.criteria)
        if (criterion.test && criterion.test(this, query.chain, criterion.argument))
            ++holding;
    if (holding == static_cast<int>(query.criteria.size())) {
        // A goal hit returns with the chain intact, so it holds the path from the start to the
        // goal.
        if (query.goal && query.goal(this, query.chain, query.goalArgument))
            return true;
        for (int side = 0; side < Direction::kCount; ++side) {
            // Neighbours are tried in side order 0..5; raw sides find the same map entries as
            // ordinary ones because the map order compares values only.
            IPot* next = getNeighbour(Direction::rawSide(side));
            if (next && query.remainingDepth > 0 && !query.hasEntered(next) && next->visit(query))
                return true;
        }
    }
    // On failure the depth and chain are restored for the caller's next sibling; the entered
    // records are kept.
    ++query.remainingDepth;
    query.chain.pop_back();
    return false;
}
