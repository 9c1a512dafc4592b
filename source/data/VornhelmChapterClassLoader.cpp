/*
 * Reads a "chapter" element into a VornhelmChapterClass. startItem first copies the base class,
 * then lays the element's attributes over the inherited values. Child handlers fill the wreath map
 * and auto stats, and hand inline "gamelevel" and "bonuslevel" elements to their own loaders. Both
 * kinds of inline level go into one private set, reached through levelSet. privateSetInherited is
 * set in startItem, cleared by the first inline level and reset in finishItem.
 */
#include "source/data/VornhelmChapterClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/AttributeLists.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/GameLevelClass.h"

namespace {

// Set name prefixes for inline levels. The first inline element's kind picks which prefix is used.
constexpr const char* kLevelSetPrefix = "__chapterclasslevelprivate/";
constexpr const char* kBonusLevelSetPrefix = "__chapterclassbonuslevelprivate/";

} // namespace

void VornhelmChapterClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    using L = VornhelmChapterClassLoader;
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "wreathworldpointmap", nullptr);
    Dispatcher::addOpenTagHandler("wreathworldpointmap", "tier", &L::onWreathTier);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "autogamestats", nullptr);
    Dispatcher::addOpenTagHandler("autogamestats", "autostat", &L::onAutoStat);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "gamelevel", &L::onGameLevel);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "bonuslevel", &L::onBonusLevel);
}

void VornhelmChapterClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    VornhelmChapterClass& c = *typedItem;
    // Inheritance must come before the attribute reads, since each read falls back to the value
    // just copied from the base.
    inheritBaseClass(a, "CHAPTER CLASS %s CANNOT FIND BASE CLASS %s");
    // A non-null set here can only have come from the base, so the first inline level must make it
    // the item's own before adding to it.
    privateSetInherited = c.privateLevels != nullptr;
    // Taken from the item after inheritance, so a base's name never survives.
    c.chapterName = itemName;

    c.explicitSelectBonusLevel = a.getString("explicitselectbonuslevel", c.explicitSelectBonusLevel);
    c.introLayout = a.getString("introlayout", c.introLayout);
    c.chapterDataSet = a.getString("chapterdataset", c.chapterDataSet);
    c.chapterPreDataSet = a.getString("chapterpredataset", c.chapterPreDataSet);
    c.outroLayout = a.getString("outrolayout", c.outroLayout);
    c.buildingScript = a.getString("buildingscript", c.buildingScript);
    c.buildingLayout = a.getString("buildinglayout", c.buildingLayout);
    c.preChapterDelay = a.getFloat("prechapterdelay", c.preChapterDelay);
    c.minPostChapterDelay = a.getFloat("minpostchapterdelay", c.minPostChapterDelay);
    c.introBackgroundLayout = a.getString("introbackgroundlayout", c.introBackgroundLayout);
    // Never taken from a base.
    c.unlockHeroMode = a.getBool("unlockheromode", false);
    c.description = a.getString("description", "");
    // Falls back to the item's own name, then lowercases the result. For example, no attribute on
    // item "Harbor" gives "harbor".
    c.mapKeypoint = toLowerCopy(a.getString("mapkeypoint", itemName));
    readStringListOverride(c.levelProgression, a, "levelprogression");
    readStringListOverride(c.introJournalPages, a, "introjournalpages");
    readStringListOverride(c.outroJournalPages, a, "outrojournalpages");
    c.introMusic = a.getString("intromusic", c.introMusic);
    c.outroMusic = a.getString("outromusic", c.outroMusic);
}

bool VornhelmChapterClassLoader::finishItem()
{
    // Clears the private set's parent before the item is finished.
    if (typedItem->privateLevels)
        typedItem->privateLevels->setParent(nullptr);
    // The loader is reused for the next item, so the flag must not carry over.
    privateSetInherited = false;
    return DataClassLoader::finishItem();
}

bool VornhelmChapterClassLoader::onWreathTier(const engine::Params& a)
{
    const std::string image = a.getString("image", "");
    const int points = a.getInt("worldpoints", 0);
    // A tier without an image is skipped. A repeated point value overwrites the earlier image,
    // while the threshold set keeps one entry. For example, two tiers at 50 points leave the
    // second image.
    if (!image.empty()) {
        typedItem->wreathImages[points] = image;
        typedItem->wreathThresholds.insert(points);
    }
    return true;
}

bool VornhelmChapterClassLoader::onAutoStat(const engine::Params& a)
{
    const std::string name = a.getString("name", "");
    // A stat without a name is a fatal error.
    if (name.empty())
        engine::fatalErrorNoBox("NAMELESS AUTO STAT!");
    // A missing value books 0. A repeated name keeps the last value.
    typedItem->autoStats[name] = a.getFloat("value", 0.0f);
    return true;
}

// Returns a reference to the item's own field, so the nested loader writes into the chapter
// itself. The prefix only matters on the first call after inheritance. Clearing the flag keeps
// later levels in the same set.
RefPtr<DataSet>& VornhelmChapterClassLoader::levelSet(const char* prefix)
{
    RefPtr<DataSet>& set = typedItem->privateLevels;
    if (privateSetInherited) {
        ownInheritedPrivateSet(set, prefix);
        privateSetInherited = false;
    }
    return set;
}

bool VornhelmChapterClassLoader::onGameLevel(const engine::Params& a)
{
    // Bonus and game levels share this set, and the prefix is passed on to the nested loader too.
    return handOffNestedElement<GameLevelClass>("gamelevel", a, levelSet(kLevelSetPrefix), kLevelSetPrefix);
}

bool VornhelmChapterClassLoader::onBonusLevel(const engine::Params& a)
{
    return handOffNestedElement<BonusLevelClass>("bonuslevel", a, levelSet(kBonusLevelSetPrefix),
                                                 kBonusLevelSetPrefix);
}
