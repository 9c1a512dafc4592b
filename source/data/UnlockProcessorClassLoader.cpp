/*
 * Fills an UnlockProcessorClass from its element. startItem copies the base, overrides the scalars
 * and appends to the sound sets, and the child handlers registered here build the lists. Opening
 * tageventmap always empties the tag events. Opening sparkles or midascomboemotes empties that
 * list unless "clearinherited" is false. Length sounds and bonus entries are merged by key. A
 * trigger's requirements gather in pendingRequirements between the trigger's open and close and
 * are then appended to the last combo emote read, which is the one enclosing it.
 */
#include "source/data/UnlockProcessorClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/AttributeLists.h"
#include "source/data/GameboardClassLoader.h"

// The count of cells in a square of side 2 * extent + 1; for an extent of 10 that is 21 * 21 =
// 441.
const int UnlockProcessorClass::kMaxEndpointHeads =
    (2 * GameboardClassLoader::kMaxLayoutExtent + 1) * (2 * GameboardClassLoader::kMaxLayoutExtent + 1);

void UnlockProcessorClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    using L = UnlockProcessorClassLoader;
    // Null handlers make endpointbonuses and lengthpopsoundmap plain groupings, so opening them
    // clears nothing.
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "endpointbonuses", nullptr);
    Dispatcher::addOpenTagHandler("endpointbonuses", "endpointbonus", &L::onEndpointBonus);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "tageventmap", &L::onTagEventMap);
    Dispatcher::addOpenTagHandler("tageventmap", "tagevent", &L::onTagEvent);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "sparkles", &L::onSparkles);
    Dispatcher::addOpenTagHandler("sparkles", "sparkle", &L::onSparkle);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "midascomboemotes", &L::onComboEmotes);
    Dispatcher::addOpenTagHandler("midascomboemotes", "comboemote", &L::onComboEmote);
    // The trigger handlers bracket its req children: open empties the pending map, each req adds
    // to it, and close hands the map to the enclosing emote.
    Dispatcher::addOpenTagHandler("comboemote", "trigger", &L::onTriggerOpen);
    Dispatcher::addCloseTagHandler("trigger", &L::onTriggerClose);
    Dispatcher::addOpenTagHandler("trigger", "req", &L::onRequirement);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "lengthpopsoundmap", nullptr);
    Dispatcher::addOpenTagHandler("lengthpopsoundmap", "item", &L::onLengthPopSound);
}

void UnlockProcessorClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    UnlockProcessorClass& c = *typedItem;
    // A new item holds the defaults; a base replaces them.
    inheritBaseClass(a, "UNLOCK PROCESSOR CLASS %s CANNOT FIND BASE CLASS %s");

    // Each read falls back to the current, possibly inherited, value, so an attribute that is left
    // out keeps the base's setting.
    c.loopCompleteGraceTime = a.getFloat("loopcompletegracetime", c.loopCompleteGraceTime);
    c.rewardDelayRange = a.getRange("rewarddelayrange", c.rewardDelayRange);
    c.endpointBonus = static_cast<float>(a.getInt("endpointbonus", static_cast<int>(c.endpointBonus)));
    c.preRewardDelay = a.getFloat("prerewarddelay", c.preRewardDelay);
    c.pathEndScoreEvent = a.getString("pathendscoreevent", c.pathEndScoreEvent);
    c.tallySplat = a.getString("tallysplat", c.tallySplat);
    // The sound sets gain the written names; inherited ones stay.
    splitCommaList(a.getString("rewardsounds", ""), c.rewardSounds, true);
    splitCommaList(a.getString("previewsounds", ""), c.previewSounds, true);
    splitCommaList(a.getString("pathlockedinsounds", ""), c.pathLockedInSounds, true);
    readStringListOverride(c.pathGameStats, a, "pathgamestats", a.getBool("clearstats", true), true);
    // Only the first two entries of an inherited table stay.
    c.endpointBonuses.resize(2, 0);
}

bool UnlockProcessorClassLoader::onEndpointBonus(const engine::Params& a)
{
    const int heads = a.getInt("heads", 0);
    const int points = a.getInt("points", 0);
    // Both attributes must be at least 1, so entry 0 is never written here.
    if (heads < 1 || points < 1)
        engine::fatalErrorNoBox("ENPODINT BONUS NEEDS POSITIVE \"heads\" AND \"points\" properties\n");
    // The table grows to "heads" entries: a wild count is refused here
    // rather than allocated.
    if (heads > UnlockProcessorClass::kMaxEndpointHeads)
        engine::fatalErrorNoBox(
            "UNLOCK PROCESSOR %s: \"endpointbonus\" \"heads\" %d IS MORE THAN A BOARD HOLDS (AT MOST %d)",
            itemName.c_str(), heads, UnlockProcessorClass::kMaxEndpointHeads);
    // Entry heads gets the points; past the end, the table grows to heads + 1 entries and every
    // new entry gets these points. From {0, 0}, heads 4 with points 50 gives {0, 0, 50, 50, 50},
    // and a later heads 3 with points 30 gives {0, 0, 50, 30, 50}. In the other order, heads 3 and
    // then 4 give {0, 0, 30, 30, 50}.
    std::vector<int>& table = typedItem->endpointBonuses;
    if (static_cast<std::size_t>(heads) < table.size())
        table[static_cast<std::size_t>(heads)] = points;
    else
        table.resize(static_cast<std::size_t>(heads) + 1, points);
    return true;
}

bool UnlockProcessorClassLoader::onTagEventMap(const engine::Params&)
{
    // Opening tageventmap always drops the inherited tag events; unlike sparkles, there is no
    // clearinherited switch.
    typedItem->tagEvents.clear();
    return true;
}

bool UnlockProcessorClassLoader::onTagEvent(const engine::Params& a)
{
    UnlockProcessorClass::TagEvent event;
    event.points = a.getInt("points", 0);
    event.splat = a.getString("splat", "");
    splitCommaList(a.getString("tags", ""), event.tags, true);
    // Both tags and splat are required; points may be left out and then count 0.
    if (event.tags.empty() || event.splat.empty())
        engine::fatalErrorNoBox("TAG EVENT WITHOUT TRIGGER TAGS OR A SPLAT!");
    typedItem->tagEvents.push_back(std::move(event));
    return true;
}

bool UnlockProcessorClassLoader::onSparkles(const engine::Params& a)
{
    // clearinherited defaults to true, so a sparkles element replaces the base's list unless it
    // says false.
    if (a.getBool("clearinherited", true))
        typedItem->sparkles.clear();
    return true;
}

bool UnlockProcessorClassLoader::onSparkle(const engine::Params& a)
{
    const float weight = a.getFloat("weight", 1.0f);
    RefPtr<UnlockProcessorClass::SparkleDesc> sparkle = new UnlockProcessorClass::SparkleDesc;
    sparkle->img = a.getString("img", sparkle->img);
    sparkle->fx = a.getString("fx", sparkle->fx);
    sparkle->delay = a.getRange("delay", sparkle->delay);
    sparkle->speed = a.getRange("speed", sparkle->speed);
    sparkle->accel = a.getRange("accel", sparkle->accel);
    sparkle->accelDelay = a.getRange("acceldelay", sparkle->accelDelay);
    sparkle->maxSpeed = a.getRange("maxspeed", sparkle->speed);
    sparkle->fireSound = a.getString("firesound", sparkle->fireSound);
    // A weight of 0 or less builds the sparkle but never adds it to the list.
    if (weight > 0.0f)
        typedItem->sparkles.add(sparkle, weight);
    return true;
}

bool UnlockProcessorClassLoader::onComboEmotes(const engine::Params& a)
{
    if (a.getBool("clearinherited", true))
        typedItem->comboEmotes.clear();
    return true;
}

bool UnlockProcessorClassLoader::onComboEmote(const engine::Params& a)
{
    UnlockProcessorClass::ComboEmote emote;
    emote.midasEvent = a.getString("midasevent", "");
    // midasevent is required; gamestats is optional, and triggers stay empty until trigger
    // children close.
    if (emote.midasEvent.empty())
        engine::fatalErrorNoBox("COMBO EMOTE NEEDS A \"midasevent\" PROPERTY!");
    splitCommaList(a.getString("gamestats", ""), emote.gameStats, true);
    typedItem->comboEmotes.push_back(std::move(emote));
    return true;
}

bool UnlockProcessorClassLoader::onTriggerOpen(const engine::Params&)
{
    // Starts a fresh set so that a trigger never carries over the previous trigger's requirements.
    pendingRequirements.clear();
    return true;
}

bool UnlockProcessorClassLoader::onTriggerClose()
{
    // A trigger only opens inside a combo emote, so there is a last one.
    if (!pendingRequirements.empty())
        typedItem->comboEmotes.back().triggers.push_back(pendingRequirements);
    pendingRequirements.clear();
    return true;
}

bool UnlockProcessorClassLoader::onRequirement(const engine::Params& a)
{
    const std::string tag = a.getString("pathtag", "");
    const int count = a.getInt("num", 0);
    // A req without a pathtag, or with num 0 or less, is skipped; a repeated pathtag keeps the
    // last num, so "stone" 2 and then "stone" 3 give stone → 3.
    if (!tag.empty() && count > 0)
        pendingRequirements[tag] = count;
    return true;
}

bool UnlockProcessorClassLoader::onLengthPopSound(const engine::Params& a)
{
    // A missing length is key 0 and a missing cellsoundevent is "pop"; a repeated length replaces
    // the earlier sound, and inherited lengths that are not named keep theirs.
    typedItem->lengthPopSounds[a.getInt("length", 0)] = a.getString("cellsoundevent", "pop");
    return true;
}
