/*
 * Reads a building's element into a VornhelmBuildingClass. currentList says where component pieces
 * go: startItem points it at the building's own components, timepct and rank redirect it when they
 * open, and the close handlers point it back at the building or at nothing. Each component element
 * therefore lands in the list of its enclosing element. currentTier and currentRank hold the tier
 * and rank being read, so a rank is kept only inside a named tier. finishItem totals the tiers'
 * world points and clears the state.
 */
#include "source/data/VornhelmBuildingClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"

#include <algorithm>

namespace {

using Tier = VornhelmBuildingTierClass;
using L = VornhelmBuildingClassLoader;

// Pairs a phase tag with the onPhase instance bound to one of the tier's component lists;
// registration loops over this table.
struct Phase {
    const char* tag;
    bool (L::*open)(const engine::Params&);
};
const Phase kPhases[] = {
    {"fulltier", &L::onPhase<&Tier::fullTierComponents>},
    {"predelay", &L::onPhase<&Tier::preDelayComponents>},
    {"rankcommon", &L::onPhase<&Tier::rankCommonComponents>},
    {"postdelay", &L::onPhase<&Tier::postDelayComponents>},
    {"finish", &L::onPhase<&Tier::finishComponents>},
    {"postfinish", &L::onPhase<&Tier::postFinishComponents>},
};

} // namespace

void VornhelmBuildingClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    // component is accepted directly in the building, in timepct and in rank; directly inside tier
    // it has no handler, so the dispatcher stops the load.
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "component", &L::onComponent);
    Dispatcher::addOpenTagHandler("timepct", "component", &L::onComponent);
    Dispatcher::addOpenTagHandler("rank", "component", &L::onComponent);
    // Each phase is allowed inside tier and takes component children; on close it leaves
    // currentList null until another element sets one.
    for (const Phase& phase : kPhases) {
        Dispatcher::addOpenTagHandler(phase.tag, "component", &L::onComponent);
        Dispatcher::addOpenTagHandler("tier", phase.tag, phase.open);
        Dispatcher::addCloseTagHandler(phase.tag, &L::onPhaseClose);
    }
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "timepct", &L::onTimePct);
    Dispatcher::addCloseTagHandler("timepct", &L::onTimePctClose);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "bonustier", &L::onBonusTier);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "tier", &L::onTier);
    Dispatcher::addCloseTagHandler("tier", &L::onTierClose);
    Dispatcher::addOpenTagHandler("tier", "rank", &L::onRank);
    Dispatcher::addCloseTagHandler("rank", &L::onRankClose);
}

void VornhelmBuildingClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    VornhelmBuildingClass& c = *typedItem;
    // Clears any state an earlier item left behind; top-level components go to the building's own
    // list.
    currentList = &c.components;
    currentTierName.clear();
    currentRankName.clear();
    currentTier.reset();
    currentRank.reset();
    // Every field read here takes its fixed default when the attribute is missing, whatever it
    // held before.
    c.layout = a.getString("layout", "");
    c.preRankDelay = a.getFloat("prerankdelay", 1.0f);
    c.postRankDelay = a.getFloat("postrankdelay", 1.0f);
    c.rankTime = a.getFloat("ranktime", 3.0f);
    c.hurryMult = a.getFloat("hurrymult", 1000000.0f);
    c.darkenRect = a.getString("darkenrect", "");
    c.finalBuildAttachName = a.getString("finalbuildattachname", "__default");
    c.maxBonusStatues = a.getInt("maxbonustatues", 2);
    splitCommaList(a.getString("buildingcompletesounds", ""), c.buildingCompleteSounds, true);
    // layout is the one required attribute, and it is checked only after all the reads.
    if (c.layout.empty())
        engine::fatalErrorNoBox("NO LAYOUT FOR BUILDING %s", itemName.c_str());
}

bool VornhelmBuildingClassLoader::finishItem()
{
    VornhelmBuildingClass& c = *typedItem;
    // Recounted from zero at each finish: tiers whose best ranks give 30 and 50 make 80.
    c.totalWorldPoints = 0;
    for (const auto& tier : c.tiers)
        c.totalWorldPoints += tier.second->maxWorldPoints;
    // Nothing after the element closes writes into this item's lists or tier.
    currentList = nullptr;
    currentTier.reset();
    currentRank.reset();
    return DataClassLoader::finishItem();
}

bool VornhelmBuildingClassLoader::onComponent(const engine::Params& a)
{
    RefPtr<VornhelmBuildingComponentDesc> d = new VornhelmBuildingComponentDesc;
    const std::string fadeIn = a.getString("fadeintime", "");
    const std::string fadeOut = a.getString("fadeouttime", "");
    d->persist = a.getBool("persist", false);
    std::string kill;
    // Without killtime: persist gives "__forever", otherwise a fadeouttime gives "0", otherwise
    // "100%". A given killtime of "__forever" is also turned into "20000000".
    if (a.has("killtime"))
        kill = a.getString("killtime", "");
    else
        kill = d->persist ? "__forever" : !fadeOut.empty() ? "0" : "100%";
    if (kill == "__forever")
        kill = "20000000";
    d->fadeInTime = parseRelativeValue(fadeIn);
    d->fadeOutTime = parseRelativeValue(fadeOut);
    d->killTime = parseRelativeValue(kill);
    d->delayTime = parseRelativeValue(a.getString("delaytime", ""));
    d->componentName = a.getString("componentname", "");
    d->spawnSound = a.getString("spawnsound", "");
    d->soundTime = parseRelativeValue(a.getString("soundtime", ""));
    d->timedSound = a.getString("timedsound", "");
    d->endSound = a.getString("endsound", "");
    d->spawnFx = a.getString("spawnfx", "");
    d->timedFx = a.getString("timedfx", "");
    d->fxTime = parseRelativeValue(a.getString("fxtime", ""));
    d->endFx = a.getString("endfx", "");
    d->composite = a.getBool("composite", false);
    d->save = a.getBool("save", false);
    d->dontShowIfHurried = a.getBool("dontshowifhurried", false);
    d->dontShowIfWasInvisible = a.getBool("dontshowifwasinvisible", false);
    d->tooltip = a.getString("tooltip", "");
    d->saveAtAlpha = a.getFloat("saveatalpha", -5000.0f);
    d->tooltipOffs = a.getVector2f("tooltipoffs", d->tooltipOffs);
    d->tooltipTime = parseRelativeValue(a.getString("tooltiptime", ""));
    d->stopMusicOnShow = a.getBool("stopmusiconshow", false);
    d->killDarkenLayerWhileOpaque = a.getBool("killdarkenlayerwhileopaque", false);
    // A piece with no name, or one read while currentList is null (after a phase closes, or in a
    // rank outside a named tier), is built but not kept. hiddenAtStart collects names from every
    // list unless startvisible is true.
    if (currentList && !d->componentName.empty()) {
        currentList->push_back(d);
        if (!a.getBool("startvisible", false))
            typedItem->hiddenAtStart.insert(d->componentName);
    }
    return true;
}

bool VornhelmBuildingClassLoader::onTimePct(const engine::Params& a)
{
    // A missing pct gives -2, which is below -1, so the attribute is required; any value from -1
    // up is accepted.
    const float pct = a.getFloat("pct", -2.0f);
    if (pct < -1.0f)
        engine::fatalErrorNoBox("TIME TIERS NEED A POSITIVE PCT!  pct=\"%.2f\"", static_cast<double>(pct));
    // Equal pct values share one list, so two timepct elements with pct 50 append to the same
    // pieces.
    currentList = &typedItem->timeTiers[pct];
    return true;
}

bool VornhelmBuildingClassLoader::onTimePctClose()
{
    // Later top-level pieces are the building's own again.
    currentList = &typedItem->components;
    return true;
}

bool VornhelmBuildingClassLoader::onBonusTier(const engine::Params& a)
{
    // Names are lowercased; an empty one is skipped, and repeats collapse in the set.
    const std::string name = toLowerCopy(a.getString("name", ""));
    if (!name.empty())
        typedItem->bonusTiers.insert(name);
    return true;
}

bool VornhelmBuildingClassLoader::onTier(const engine::Params& a)
{
    RefPtr<VornhelmBuildingTierClass> tier = new VornhelmBuildingTierClass;
    currentTierName = toLowerCopy(a.getString("name", ""));
    tier->bonusCoins = a.getInt("bonuscoins", 0);
    // Falls back to bonuscoins, so bonuscoins 5 gives 5.0.
    tier->coinsPerSecond = a.getFloat("coinspersecond", static_cast<float>(tier->bonusCoins));
    tier->boundsComponent = a.getString("boundscomponent", "");
    tier->fullName = itemName + ":" + currentTierName;
    // A nameless tier is built but not stored, and with currentTier null its ranks are skipped; a
    // repeated name replaces the earlier tier.
    if (currentTierName.empty()) {
        currentTier.reset();
    } else {
        typedItem->tiers[currentTierName] = tier;
        currentTier = tier;
    }
    return true;
}

bool VornhelmBuildingClassLoader::onTierClose()
{
    currentTier.reset();
    currentTierName.clear();
    // Later top-level pieces go to the building's own list again.
    currentList = &typedItem->components;
    return true;
}

bool VornhelmBuildingClassLoader::onPhaseClose()
{
    currentList = nullptr;
    return true;
}

bool VornhelmBuildingClassLoader::onRank(const engine::Params& a)
{
    if (!currentTier) {
        // Kept nowhere: its pieces go nowhere either.
        currentRank.reset();
        currentList = nullptr;
        return true;
    }
    const VornhelmBuildingClass& c = *typedItem;
    RefPtr<VornhelmBuildingTierRankClass> rank = new VornhelmBuildingTierRankClass;
    // Unnamed ranks share "__default", so a second one replaces the first in the tier's map.
    currentRankName = a.getString("name", "__default");
    rank->midasEvent = a.getString("midasevent", "");
    rank->startSound = a.getString("startsound", "");
    rank->textItem = a.getString("textitem", "");
    rank->scoreEvent = a.getString("scoreevent", "");
    rank->meterZone = a.getString("meterzone", "");
    rank->worldPoints = a.getInt("worldpoints", 0);
    // Defaults to the building's ranktime, read in startItem.
    rank->rankTime = a.getFloat("ranktime", c.rankTime);
    // The tier's maximum tracks its best rank: ranks of 10, 40 and 25 leave 40.
    currentTier->maxWorldPoints = std::max(currentTier->maxWorldPoints, rank->worldPoints);
    splitCommaList(a.getString("maincomponents", ""), rank->mainComponents, true);
    splitCommaList(a.getString("anticomponents", ""), rank->antiComponents, true);
    currentTier->ranks[currentRankName] = rank;
    currentRank = rank;
    currentList = &rank->components;
    return true;
}

bool VornhelmBuildingClassLoader::onRankClose()
{
    if (currentRank) {
        // Each maincomponents name must match a piece in this rank's own list; pieces in phase
        // lists or in the building do not count. A failure stops the load, naming the item, tier
        // and rank.
        for (const std::string& main : currentRank->mainComponents) {
            const auto& own = currentRank->components;
            const bool found = std::any_of(own.begin(), own.end(), [&main](const auto& piece) {
                return piece->componentName == main;
            });
            if (!found)
                engine::fatalErrorNoBox(
                    "MAINCOMPONENTS REFERENCING NON-EXISTENT COMPONENT \"%s\" IN BUILDING CLASS \"%s\" TIER/PIECE "
                    "\"%s\"/\"%s\"",
                    main.c_str(), itemName.c_str(), currentTierName.c_str(), currentRankName.c_str());
        }
    }
    currentRank.reset();
    currentRankName.clear();
    currentList = nullptr;
    return true;
}
