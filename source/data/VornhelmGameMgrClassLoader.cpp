/*
 * Reads a "gameoptions" element into a VornhelmGameMgrClass. startItem copies the base item and
 * then applies the element's attributes, using the current values as defaults. A "randomcoins"
 * child empties the coin list, and each "randcoin" inside it adds one coin through the class's own
 * parser. Parsing keeps going past any coin the class rejects.
 */
#include "source/data/VornhelmGameMgrClassLoader.h"

#include "engine/StringUtil.h"
#include "source/data/AttributeLists.h"

void VornhelmGameMgrClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "randomcoins", &VornhelmGameMgrClassLoader::parseRandomCoins);
    Dispatcher::addOpenTagHandler("randomcoins", "randcoin", &VornhelmGameMgrClassLoader::parseRandomCoin);
}

void VornhelmGameMgrClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    // Must precede the reads below, because each of them defaults to the value the base supplied.
    inheritBaseClass(attributes, "GAMEMGR CLASS %s CANNOT FIND BASE CLASS %s");

    VornhelmGameMgrClass& item = *typedItem;
    item.dataset = attributes.getString("dataset", item.dataset);
    item.preChapterDelay = attributes.getFloat("prechapterdelay", item.preChapterDelay);
    item.postChapterDelay = attributes.getFloat("postchapterdelay", item.postChapterDelay);
    item.autoPauseOnBlur = attributes.getBool("autopauseonblur", item.autoPauseOnBlur);
    item.tooltipsAllowed = attributes.getBool("tooltipsallowed", item.tooltipsAllowed);
    readStringListOverride(item.splatsFiles, attributes, "splatsfiles", false, false);
    item.hudClass = attributes.getString("hudclass", item.hudClass);
    item.mapClass = attributes.getString("mapclass", item.mapClass);
    item.journalClass = attributes.getString("journalclass", item.journalClass);
    item.growStarImg = attributes.getString("growstarimg", item.growStarImg);
    item.growStarFx = attributes.getString("growstarfx", item.growStarFx);
    item.growStarSound = attributes.getString("growstarsound", item.growStarSound);
    item.growStarSpeedMult = attributes.getFloat("growstarspeedmult", item.growStarSpeedMult);
    item.inGameMenuMusic = attributes.getString("ingamemenumusic", item.inGameMenuMusic);
    item.inGameMenuLayout = attributes.getString("ingamemenulayout", item.inGameMenuLayout);
    item.totalWorldPointsAvailable = attributes.getInt("totalworldpointsavailable", item.totalWorldPointsAvailable);
    item.inGameQuitConfirmDialog = attributes.getString("ingamequitconfirmdialog", item.inGameQuitConfirmDialog);
    item.endGameConfirmDialog = attributes.getString("endgameconfirmdialog", item.endGameConfirmDialog);
    readStringListOverride(item.chapterProgression, attributes, "chapterprogression");
    readStringListOverride(item.bonusLevelProgression, attributes, "bonuslevelprogression");

    // Parsed into a temporary set first, so the thresholds are only replaced when at least one
    // entry was read. An absent or empty attribute keeps 10000 or the base's thresholds.
    std::set<std::string> thresholds;
    if (readStringListOverride(thresholds, attributes, "continuesat", true, true) > 0) {
        item.continuesAt.clear();
        for (const std::string& threshold : thresholds)
            item.continuesAt.insert(parseIntClamped(threshold));
    }

    readStringListOverride(item.debugCellClasses, attributes, "debugcellclasses");
}

bool VornhelmGameMgrClassLoader::parseRandomCoins(const engine::Params&)
{
    // Drops the coins copied from the base, so the element's own "randcoin" children replace them
    // rather than adding to them.
    typedItem->randomCoins.clear();
    return true;
}

bool VornhelmGameMgrClassLoader::parseRandomCoin(const engine::Params& attributes)
{
    // Always reports success, so a rejected coin does not stop the rest of the element from
    // loading.
    typedItem->parseRandomCoin(attributes);
    return true;
}
