/*
 * Loads one cell class per "cellclass" element and the children nested in it. registerTagHandlers
 * maps each child element, keyed by its parent's name, to a handler. For each element, startItem
 * runs first: it clears the state kept from the previous element, applies the base class, merges
 * the element's attributes and reads the fields. The handlers then add to the same typedItem:
 * layers through layerReader_, random items, energize colour records and sounds. currentColour_
 * links the handlers in order: each "energizeparms" sets it, and the "addrandomitems" handlers
 * after it find their record through it.
 */
#include "source/data/CellClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/AttributeLists.h"

namespace {

// The test is written as !(weight > 0) so that zero, negative and NaN weights are all skipped; for
// example, weight="0" or weight="-2" adds nothing.
void addRandomItem(CellClass::RandomItems& items, const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "");
    const float weight = attributes.getFloat("weight", 0.0f);
    if (name.empty() || !(weight > 0.0f))
        return;
    RefPtr<CellClass::WeightedItem> item(new CellClass::WeightedItem);
    item->name = name;
    // Every attribute is copied, "name" and "weight" included; the weight used for picking is the
    // one given to the list.
    attributes.copyInto(item->attributes);
    items.add(item, weight);
}

// One sound of an event or a loop, the only entry of its name from now on.
void setSound(CellClass::SoundMap& sounds, const std::string& name, const engine::Params& attributes,
              const std::string& sound)
{
    RefPtr<CellSoundEvent> event(new CellSoundEvent);
    event->pitch = attributes.getRange("pitch", {1.0f, 1.0f});
    event->volume = attributes.getFloat("volume", 1.0f);
    event->sound = sound;
    // operator[] makes an empty list for a new name; clearing it drops whatever the name held
    // before, so a later event or loop of the same name replaces an earlier one.
    std::vector<RefPtr<CellSoundEvent>>& list = sounds[name];
    list.clear();
    list.push_back(event);
}

} // namespace

// "randomitems", "energizemap" and "sounds" are registered with no handler; their children are
// keyed by these parent names. "item" therefore goes to onRandomItem under "randomitems" and to
// onColourRandomItem under "addrandomitems".
void CellClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "layers", &CellClassLoader::onLayers);
    Dispatcher::addOpenTagHandler("layers", "layer", &CellClassLoader::onLayer);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "randomitems", nullptr);
    Dispatcher::addOpenTagHandler("randomitems", "item", &CellClassLoader::onRandomItem);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "energizemap", nullptr);
    Dispatcher::addOpenTagHandler("energizemap", "energizeparms", &CellClassLoader::onEnergizeParms);
    Dispatcher::addOpenTagHandler("energizeparms", "addrandomitems", &CellClassLoader::onAddRandomItems);
    Dispatcher::addOpenTagHandler("addrandomitems", "item", &CellClassLoader::onColourRandomItem);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "sounds", nullptr);
    Dispatcher::addOpenTagHandler("sounds", "soundevent", &CellClassLoader::onSoundEvent);
    Dispatcher::addOpenTagHandler("sounds", "soundloop", &CellClassLoader::onSoundLoop);
}

void CellClassLoader::startItem(const engine::Params& elementAttributes)
{
    DataClassLoader::startItem(elementAttributes);
    // Without these two resets, the insertion point, group view modes and energize colour of the
    // previous element would carry into this one.
    layerReader_.reset();
    currentColour_.clear();
    // The base is applied before the element's attributes are merged, so the element's own values
    // win over the base's.
    inheritBaseClass(elementAttributes, "CELL CLASS %s CANNOT FIND BASE CLASS %s");
    CellClass& c = *typedItem;
    c.name = itemName;
    elementAttributes.copyInto(c.attributes);

    // From here on the class's own set, so a base's attributes count as
    // written unless the element writes them again.
    const engine::Params& a = c.attributes;
    // Each field falls back on its current value, which is the base's or the type's default, so a
    // field named by neither keeps that value.
    c.type = a.getString("type", c.type);
    c.canHostPaths = a.getBool("canhostpaths", c.canHostPaths);
    c.pathVisible = a.getBool("pathvisible", c.pathVisible);
    c.explicitPathId = a.getString("explicitpathid", c.explicitPathId);
    c.explicitPathClass = a.getString("explicitpathclass", c.explicitPathClass);
    c.indestructable = a.getBool("indestructable", c.indestructable);
    c.noRotate = a.getBool("norotate", c.noRotate);
    c.unlockProcessor = a.getString("unlockprocessor", c.unlockProcessor);
    c.previewPathImageClass = a.getString("previewpathimageclass", c.previewPathImageClass);
    c.sparklePathImageClass = a.getString("sparklepathimageclass", c.sparklePathImageClass);
    c.endpointRank = a.getInt("endpointrank", c.endpointRank);
    // Unlike the other fields, the fallback here is this class's own name rather than the
    // inherited value. If neither "b" nor its base "a" writes clonespawn, cloneSpawn becomes "b";
    // if "a" wrote it, the merged set still holds "a"'s value.
    c.cloneSpawn = a.getString("clonespawn", itemName);
    c.scaleUnderPathOnMouseOver = a.getBool("scaleunderpathonmouseover", c.scaleUnderPathOnMouseOver);
    c.scaleOverPathOnMouseOver = a.getBool("scaleoverpathonmouseover", c.scaleOverPathOnMouseOver);
    c.timeBombTimeRange = a.getRange("timebombtimerange", c.timeBombTimeRange);
    c.explodeFx = a.getString("explodefx", c.explodeFx);
    c.cellSwitchAllowed = a.getBool("cellswitchallowed", c.cellSwitchAllowed);
    c.rotateSpeed = a.getFloat("rotatespeed", c.rotateSpeed);
    c.fastRotateSpeed = a.getFloat("fastrotatespeed", c.fastRotateSpeed);
    c.advancesPathMeter = a.getBool("advancespathmeter", c.advancesPathMeter);
    c.midasSpawnEvent = a.getString("midasspawnevent", c.midasSpawnEvent);
    c.midasPopEvent = a.getString("midaspopevent", c.midasPopEvent);
    c.switchFx = a.getString("switchfx", c.switchFx);
    c.tooltip = a.getString("tooltip", c.tooltip);
    c.canFall = a.getBool("canfall", c.canFall);
    c.fallAccel = a.getRange("fallaccel", c.fallAccel);
    c.fallStartSpeed = a.getRange("fallstartspeed", c.fallStartSpeed);
    c.minotaurCrushable = a.getBool("minotaurcrushable", c.minotaurCrushable);
    c.lifetime = a.getRange("lifetime", c.lifetime);
    c.limitPathIds = a.getBool("limitpathids", c.limitPathIds);
    c.frenzyReward = a.getString("frenzyreward", c.frenzyReward);
    c.notifyMouseCursorMgr = a.getBool("notifymousecursormgr", c.notifyMouseCursorMgr);
    c.countInPathLength = a.getBool("countinpathlength", c.countInPathLength);
    c.canMedusaZap = a.getBool("canmedusazap", c.canMedusaZap);
    c.switchToOnPop = a.getString("switchtoonpop", c.switchToOnPop);

    readStringListOverride(c.gameStats, a, "gamestats", true, true);
    // Both lists are read from the merged set, so a list written by the base counts unless the
    // element writes it again.
    splitCommaList(a.getString("pathtags", ""), c.pathTags, true);
    splitCommaList(a.getString("spawnavoidclasses", ""), c.spawnAvoidClasses, true);
}

bool CellClassLoader::onLayers(const engine::Params& attributes)
{
    // The class's own order and map are passed each time, so layers inherited from the base are
    // there to be replaced, deleted or cleared.
    layerReader_.openGroup(attributes, typedItem->layerOrder, typedItem->layers);
    return true;
}

bool CellClassLoader::onLayer(const engine::Params& attributes)
{
    layerReader_.openLayer(attributes, typedItem->layerOrder, typedItem->layers);
    return true;
}

bool CellClassLoader::onRandomItem(const engine::Params& attributes)
{
    addRandomItem(typedItem->randomItems, attributes);
    return true;
}

bool CellClassLoader::onEnergizeParms(const engine::Params& attributes)
{
    // The colour is stored before the empty check, so an "energizeparms" with no colour also makes
    // the "addrandomitems" after it ignored.
    currentColour_ = attributes.getString("energizecolour", "");
    if (currentColour_.empty())
        return true;
    CellColourReward record;
    splitCommaList(attributes.getString("explodefx", ""), record.explodeFx, true);
    record.switchToOnPop = attributes.getString("switchtoonpop", "");
    record.reward = attributes.getString("reward", "");
    // With reward="gold" and no extrareward, both reward and extraReward become "gold".
    record.extraReward = attributes.getString("extrareward", record.reward);
    attributes.copyInto(record.attributes);
    // The whole record is replaced, so the new record's random items start empty until an
    // "addrandomitems" fills them.
    typedItem->colourRewards[currentColour_] = record;
    return true;
}

bool CellClassLoader::onAddRandomItems(const engine::Params&)
{
    if (CellColourReward* record = currentColourReward())
        record->randomItems = typedItem->randomItems;
    return true;
}

bool CellClassLoader::onColourRandomItem(const engine::Params& attributes)
{
    if (CellColourReward* record = currentColourReward())
        addRandomItem(record->randomItems, attributes);
    return true;
}

bool CellClassLoader::onSoundEvent(const engine::Params& attributes)
{
    const std::string name = attributes.getString("onevent", "");
    if (name.empty())
        engine::fatalErrorNoBox("NO NAME FOR SOUND EVENT!");
    // Present but empty is a sound name too; only a missing one is refused.
    if (!attributes.has("playsound"))
        engine::fatalErrorNoBox("SOUND EVENT %s HAS NO SOUNDNAME ASSOCIATED!", name.c_str());
    // The sound name is read with has() already checked, so the empty default is only used when
    // the attribute is present but empty.
    setSound(typedItem->sounds, name, attributes, attributes.getString("playsound", ""));
    return true;
}

bool CellClassLoader::onSoundLoop(const engine::Params& attributes)
{
    const std::string name = attributes.getString("loopname", "");
    if (name.empty())
        engine::fatalErrorNoBox("NO NAME FOR SOUND LOOP!");
    const std::string sound = attributes.getString("sound", "");
    // Unlike a sound event, an empty "sound" is refused as well as a missing one.
    if (sound.empty())
        engine::fatalErrorNoBox("SOUND LOOP %s HAS NO SOUNDNAME ASSOCIATED!", name.c_str());
    setSound(typedItem->sounds, name, attributes, sound);
    return true;
}

CellColourReward* CellClassLoader::currentColourReward()
{
    // Returns null when no colour is current or the colour has no record. The pointer points into
    // colourRewards and is only used within the handler that asked for it.
    if (currentColour_.empty())
        return nullptr;
    auto it = typedItem->colourRewards.find(currentColour_);
    return it == typedItem->colourRewards.end() ? nullptr : &it->second;
}
