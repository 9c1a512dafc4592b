/*
 * Loads one reward class per "cellreward" element. startItem applies the base class and reads the
 * sound lists, score event and statistics. The handlers then fill the reward's own layers through
 * a reader in the reward grammar, and each "action" is added to the preparing or giving timeline,
 * depending on its parent. Each "action" also records its delay in that phase's set of times.
 */
#include "source/data/CellRewardClassLoader.h"

#include "engine/StringUtil.h"
#include "source/data/AttributeLists.h"

namespace {

// Every action's delay enters the phase's times; an action without a type
// word joins no timeline.
void addAction(std::set<float>& times, CellRewardClass::Timeline& timeline, const engine::Params& attributes)
{
    // A missing delay counts as 0. An action with delay 0.5 but no type word still puts 0.5 into
    // the phase's times, while the timeline gets no entry for it.
    const float delay = attributes.getFloat("delay", 0.0f);
    times.insert(delay);
    RefPtr<CellRewardActionClass> action(new CellRewardActionClass);
    action->action = attributes.getString("action", "");
    attributes.copyInto(action->params);
    if (!action->action.empty())
        timeline[delay].push_back(action);
}

} // namespace

// Both phases use the element name "action"; the parent element decides which handler runs.
void CellRewardClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "layers", &CellRewardClassLoader::onLayers);
    Dispatcher::addOpenTagHandler("layers", "layer", &CellRewardClassLoader::onLayer);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "prepareactions", nullptr);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "giveactions", nullptr);
    Dispatcher::addOpenTagHandler("prepareactions", "action", &CellRewardClassLoader::onPrepareAction);
    Dispatcher::addOpenTagHandler("giveactions", "action", &CellRewardClassLoader::onGiveAction);
}

void CellRewardClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    // The reset keeps the insertion point and view modes of the previous element from carrying
    // over.
    layerReader_.reset();
    inheritBaseClass(attributes, "CELLREWARD CLASS %s CANNOT FIND BASE CLASS %s");
    CellRewardClass& r = *typedItem;
    // Added to the inherited names.
    splitCommaList(attributes.getString("preparesounds", ""), r.prepareSounds, true);
    splitCommaList(attributes.getString("givesounds", ""), r.giveSounds, true);
    // Never inherited.
    r.scoreEvent = attributes.getString("scoreevent", "");
    // "clearstats" is true unless it is written, and is passed on as the first flag of
    // readStringListOverride.
    const bool clearStats = attributes.getBool("clearstats", true);
    readStringListOverride(r.gameStats, attributes, "gamestats", clearStats, true);
}

bool CellRewardClassLoader::onLayers(const engine::Params& attributes)
{
    layerReader_.openGroup(attributes, typedItem->layerOrder, typedItem->layers);
    return true;
}

bool CellRewardClassLoader::onLayer(const engine::Params& attributes)
{
    layerReader_.openLayer(attributes, typedItem->layerOrder, typedItem->layers);
    return true;
}

bool CellRewardClassLoader::onPrepareAction(const engine::Params& attributes)
{
    addAction(typedItem->prepareTimes, typedItem->prepareActions, attributes);
    return true;
}

bool CellRewardClassLoader::onGiveAction(const engine::Params& attributes)
{
    addAction(typedItem->giveTimes, typedItem->giveActions, attributes);
    return true;
}
