/*
 * Keeps two lookup maps, from lower-cased element tags and from data class type names, to loader
 * factories, and fills the one process-wide registry with a row per data class. registerLoader
 * writes both maps. findByTag and findByClassName only read them, through a helper that never
 * inserts. getLoaderRegistry builds the registry once and runs registerLoaders on it before
 * returning it, so every caller sees the full table.
 */
#include "source/data/LoaderRegistry.h"

#include "engine/StringUtil.h"
#include "source/data/BonusLevelClassLoader.h"
#include "source/data/BonusLevelThingySequenceClassLoader.h"
#include "source/data/CellClassLoader.h"
#include "source/data/CellRewardClassLoader.h"
#include "source/data/CellRewardRandomClassLoader.h"
#include "source/data/CellRewardSequenceClassLoader.h"
#include "source/data/CellSpawningPoolClassLoader.h"
#include "source/data/ClickFrenzyMeterClassLoader.h"
#include "source/data/CoinScaleClassLoader.h"
#include "source/data/DataSetLoaderClassLoader.h"
#include "source/data/GameLevelClassLoader.h"
#include "source/data/GameModeClassLoader.h"
#include "source/data/GameStatsClassLoader.h"
#include "source/data/GameStatsScreenClassLoader.h"
#include "source/data/GameStringClassLoader.h"
#include "source/data/GameTimerClassLoader.h"
#include "source/data/GameboardClassLoader.h"
#include "source/data/HighScoreScreenClassLoader.h"
#include "source/data/MidasDudeClassLoader.h"
#include "source/data/MouseCursorMgrClassLoader.h"
#include "source/data/ParamSequenceClassLoader.h"
#include "source/data/PathClassLoader.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/PathImageClassLoader.h"
#include "source/data/PathLengthMeterClassLoader.h"
#include "source/data/UnlockProcessorClassLoader.h"
#include "source/data/VornhelmAppClassLoader.h"
#include "source/data/VornhelmBuildingClassLoader.h"
#include "source/data/VornhelmChapterClassLoader.h"
#include "source/data/VornhelmDebugManagerClassLoader.h"
#include "source/data/VornhelmGameMgrClassLoader.h"
#include "source/data/VornhelmHUDClassLoader.h"
#include "source/data/VornhelmJournalClassLoader.h"
#include "source/data/VornhelmMapClassLoader.h"
#include "source/data/VornhelmSceneClassLoader.h"
#include "source/data/VornhelmScoringEventClassLoader.h"
#include "source/data/VornhelmSoundClassLoader.h"
#include "source/data/VornhelmTooltipBackgroundSetClassLoader.h"
#include "source/data/VornhelmTooltipClassLoader.h"

namespace {

// Uses find rather than operator[], so a miss returns null and leaves the map unchanged; a lookup
// therefore never writes to the shared maps.
LoaderFactory find(const LoaderRegistry::FactoryMap& map, const std::string& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

} // namespace

void LoaderRegistry::registerLoader(LoaderFactory factory, const std::string& tag, const std::string& className)
{
    // Both keys are lower-cased here but lookups are not, so callers must pass lower-case text:
    // findByTag("GameLevel") returns null while findByTag("gamelevel") finds the factory.
    byTag_[toLowerCopy(tag)] = factory;
    byClassName_[toLowerCopy(className)] = factory;
}

LoaderFactory LoaderRegistry::findByTag(const std::string& tag) const
{
    return find(byTag_, tag);
}

LoaderFactory LoaderRegistry::findByClassName(const std::string& className) const
{
    // The key is the dataClassTypeName of a data class, the same value createLoaderForClass passes
    // in.
    return find(byClassName_, className);
}

LoaderRegistry& getLoaderRegistry()
{
    // Made on first use (thread-safe), filled before any caller sees it.
    static LoaderRegistry* registry = [] {
        // The registry is allocated on the heap and never deleted, so it stays usable during
        // static destruction; registerLoaders must not call getLoaderRegistry, because re-entering
        // a static's initialization is undefined behavior.
        auto* made = new LoaderRegistry;
        registerLoaders(*made);
        return made;
    }();
    return *registry;
}

// Rows are applied in order, so when two rows share a tag or a class type name, the later row's
// factory wins in that map.
void registerLoaders(LoaderRegistry& registry)
{
    // One row per data class, in the order of the loader table: tag, loader.
    registry.registerLoader<MidasDudeClassLoader>("midasdudeclass");
    registry.registerLoader<PathClassLoader>("pathclass");
    registry.registerLoader<PathImageClassLoader>("pathimageclass");
    registry.registerLoader<PathLengthMeterClassLoader>("pathlengthmeterclass");
    registry.registerLoader<UnlockProcessorClassLoader>("unlockprocessor");
    registry.registerLoader<DataSetLoaderClassLoader>("datasetloader");
    registry.registerLoader<VornhelmHUDClassLoader>("hudclass");
    registry.registerLoader<VornhelmSceneClassLoader>("scene");
    registry.registerLoader<VornhelmTooltipClassLoader>("tooltip");
    registry.registerLoader<GameboardClassLoader>("board");
    registry.registerLoader<VornhelmBuildingClassLoader>("buildingscript");
    registry.registerLoader<VornhelmGameMgrClassLoader>("gameoptions");
    registry.registerLoader<VornhelmAppClassLoader>("appoptions");
    registry.registerLoader<VornhelmJournalClassLoader>("journalclass");
    registry.registerLoader<VornhelmMapClassLoader>("mapclass");
    registry.registerLoader<VornhelmTooltipBackgroundSetClassLoader>("tooltipbackgroundset");
    registry.registerLoader<BonusLevelClassLoader>("bonuslevel");
    registry.registerLoader<BonusLevelThingySequenceClassLoader>("bonuslevelsequence");
    registry.registerLoader<CellClassLoader>("cellclass");
    registry.registerLoader<GameLevelClassLoader>("gamelevel");
    registry.registerLoader<VornhelmChapterClassLoader>("chapter");
    registry.registerLoader<CellSpawningPoolClassLoader>("cellspawningpoolclass");
    // Registered through the parameter-sequence loader template instantiated with PathIDPoolClass;
    // the class-name key is whatever that instantiation declares as its DataClass.
    registry.registerLoader<ParamSequenceClassLoader<PathIDPoolClass>>("pathidpoolclass");
    registry.registerLoader<GameStringClassLoader>("gamestring");
    registry.registerLoader<VornhelmSoundClassLoader>("sound");
    registry.registerLoader<CellRewardClassLoader>("cellreward");
    registry.registerLoader<CellRewardSequenceClassLoader>("cellrewardsequence");
    registry.registerLoader<CellRewardRandomClassLoader>("cellrewardrandom");
    registry.registerLoader<ClickFrenzyMeterClassLoader>("clickfrenzymeter");
    registry.registerLoader<VornhelmScoringEventClassLoader>("scoringevent");
    registry.registerLoader<CoinScaleClassLoader>("coinscale");
    registry.registerLoader<VornhelmDebugManagerClassLoader>("debugmanager");
    registry.registerLoader<GameTimerClassLoader>("gametimer");
    registry.registerLoader<MouseCursorMgrClassLoader>("mousecursormgr");
    registry.registerLoader<HighScoreScreenClassLoader>("highscorescreen");
    // A data class without a row here gets null from createLoaderForClass, and its tag finds no
    // loader.
    registry.registerLoader<GameModeClassLoader>("gamemode");
    registry.registerLoader<GameStatsClassLoader>("gamestats");
    registry.registerLoader<GameStatsScreenClassLoader>("gamestatsscreen");
}
