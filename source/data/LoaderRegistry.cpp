#include "source/data/LoaderRegistry.h"

#include "engine/StringUtil.h"
#include "source/data/DataSetLoaderClassLoader.h"
#include "source/data/GameModeClassLoader.h"
#include "source/data/GameStatsClassLoader.h"
#include "source/data/GameStatsScreenClassLoader.h"
#include "source/data/GameStringClassLoader.h"
#include "source/data/HighScoreScreenClassLoader.h"
#include "source/data/MouseCursorMgrClassLoader.h"
#include "source/data/VornhelmAppClassLoader.h"
#include "source/data/VornhelmDebugManagerClassLoader.h"
#include "source/data/VornhelmGameMgrClassLoader.h"
#include "source/data/VornhelmJournalClassLoader.h"
#include "source/data/VornhelmSceneClassLoader.h"
#include "source/data/VornhelmSoundClassLoader.h"
#include "source/data/VornhelmTooltipBackgroundSetClassLoader.h"
#include "source/data/VornhelmTooltipClassLoader.h"

namespace {

LoaderFactory find(const LoaderRegistry::FactoryMap& map, const std::string& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

} // namespace

void LoaderRegistry::registerLoader(LoaderFactory factory, const std::string& tag, const std::string& className)
{
    byTag_[toLowerCopy(tag)] = factory;
    byClassName_[toLowerCopy(className)] = factory;
}

LoaderFactory LoaderRegistry::findByTag(const std::string& tag) const
{
    return find(byTag_, tag);
}

LoaderFactory LoaderRegistry::findByClassName(const std::string& className) const
{
    return find(byClassName_, className);
}

LoaderRegistry& getLoaderRegistry()
{
    // Made on first use (thread-safe), filled before any caller sees it.
    static LoaderRegistry* registry = [] {
        auto* made = new LoaderRegistry;
        registerLoaders(*made);
        return made;
    }();
    return *registry;
}

void registerLoaders(LoaderRegistry& registry)
{
    // One row per data class, in the order of the loader table: tag, loader.
    // The rows still commented out come with their classes.
    //  1 "midasdudeclass"         MidasDudeClassLoader
    //  2 "pathclass"              PathClassLoader
    //  3 "pathimageclass"         PathImageClassLoader
    //  4 "pathlengthmeterclass"   PathLengthMeterClassLoader
    //  5 "unlockprocessor"        UnlockProcessorClassLoader
    registry.registerLoader<DataSetLoaderClassLoader>("datasetloader");
    //  7 "hudclass"               VornhelmHUDClassLoader
    registry.registerLoader<VornhelmSceneClassLoader>("scene");
    registry.registerLoader<VornhelmTooltipClassLoader>("tooltip");
    // 10 "board"                  GameboardClassLoader
    // 11 "buildingscript"         VornhelmBuildingClassLoader
    registry.registerLoader<VornhelmGameMgrClassLoader>("gameoptions");
    registry.registerLoader<VornhelmAppClassLoader>("appoptions");
    registry.registerLoader<VornhelmJournalClassLoader>("journalclass");
    // 15 "mapclass"               VornhelmMapClassLoader
    registry.registerLoader<VornhelmTooltipBackgroundSetClassLoader>("tooltipbackgroundset");
    // 17 "bonuslevel"             BonusLevelClassLoader
    // 18 "bonuslevelsequence"     BonusLevelThingySequenceClassLoader
    // 19 "cellclass"              CellClassLoader
    // 20 "gamelevel"              GameLevelClassLoader
    // 21 "chapter"                VornhelmChapterClassLoader
    // 22 "cellspawningpoolclass"  CellSpawningPoolClassLoader
    // 23 "pathidpoolclass"        ParamSequenceClassLoader<PathIDPoolClass>
    registry.registerLoader<GameStringClassLoader>("gamestring");
    registry.registerLoader<VornhelmSoundClassLoader>("sound");
    // 26 "cellreward"             CellRewardClassLoader
    // 27 "cellrewardsequence"     CellRewardSequenceClassLoader
    // 28 "cellrewardrandom"       CellRewardRandomClassLoader
    // 29 "clickfrenzymeter"       ClickFrenzyMeterClassLoader
    // 30 "scoringevent"           VornhelmScoringEventClassLoader
    // 31 "coinscale"              CoinScaleClassLoader
    registry.registerLoader<VornhelmDebugManagerClassLoader>("debugmanager");
    // 33 "gametimer"              GameTimerClassLoader
    registry.registerLoader<MouseCursorMgrClassLoader>("mousecursormgr");
    registry.registerLoader<HighScoreScreenClassLoader>("highscorescreen");
    registry.registerLoader<GameModeClassLoader>("gamemode");
    registry.registerLoader<GameStatsClassLoader>("gamestats");
    registry.registerLoader<GameStatsScreenClassLoader>("gamestatsscreen");
}
