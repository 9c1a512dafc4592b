#include "source/data/LoaderRegistry.h"

#include "engine/StringUtil.h"
#include "source/data/CellClassLoader.h"
#include "source/data/CellRewardClassLoader.h"
#include "source/data/CellRewardRandomClassLoader.h"
#include "source/data/CellRewardSequenceClassLoader.h"
#include "source/data/CellSpawningPoolClassLoader.h"
#include "source/data/ClickFrenzyMeterClassLoader.h"
#include "source/data/CoinScaleClassLoader.h"
#include "source/data/DataSetLoaderClassLoader.h"
#include "source/data/GameboardClassLoader.h"
#include "source/data/GameStringClassLoader.h"
#include "source/data/GameTimerClassLoader.h"
#include "source/data/MidasDudeClassLoader.h"
#include "source/data/ParamSequenceClassLoader.h"
#include "source/data/PathClassLoader.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/PathImageClassLoader.h"
#include "source/data/PathLengthMeterClassLoader.h"
#include "source/data/VornhelmHUDClassLoader.h"
#include "source/data/VornhelmScoringEventClassLoader.h"
#include "source/data/VornhelmSoundClassLoader.h"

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
    registry.registerLoader<MidasDudeClassLoader>("midasdudeclass");
    registry.registerLoader<PathClassLoader>("pathclass");
    registry.registerLoader<PathImageClassLoader>("pathimageclass");
    registry.registerLoader<PathLengthMeterClassLoader>("pathlengthmeterclass");
    //  5 "unlockprocessor"        UnlockProcessorClassLoader
    registry.registerLoader<DataSetLoaderClassLoader>("datasetloader");
    registry.registerLoader<VornhelmHUDClassLoader>("hudclass");
    //  8 "scene"                  VornhelmSceneClassLoader
    //  9 "tooltip"                VornhelmTooltipClassLoader
    registry.registerLoader<GameboardClassLoader>("board");
    // 11 "buildingscript"         VornhelmBuildingClassLoader
    // 12 "gameoptions"            VornhelmGameMgrClassLoader
    // 13 "appoptions"             VornhelmAppClassLoader
    // 14 "journalclass"           VornhelmJournalClassLoader
    // 15 "mapclass"               VornhelmMapClassLoader
    // 16 "tooltipbackgroundset"   VornhelmTooltipBackgroundSetClassLoader
    // 17 "bonuslevel"             BonusLevelClassLoader
    // 18 "bonuslevelsequence"     BonusLevelThingySequenceClassLoader
    registry.registerLoader<CellClassLoader>("cellclass");
    // 20 "gamelevel"              GameLevelClassLoader
    // 21 "chapter"                VornhelmChapterClassLoader
    registry.registerLoader<CellSpawningPoolClassLoader>("cellspawningpoolclass");
    registry.registerLoader<ParamSequenceClassLoader<PathIDPoolClass>>("pathidpoolclass");
    registry.registerLoader<GameStringClassLoader>("gamestring");
    registry.registerLoader<VornhelmSoundClassLoader>("sound");
    registry.registerLoader<CellRewardClassLoader>("cellreward");
    registry.registerLoader<CellRewardSequenceClassLoader>("cellrewardsequence");
    registry.registerLoader<CellRewardRandomClassLoader>("cellrewardrandom");
    registry.registerLoader<ClickFrenzyMeterClassLoader>("clickfrenzymeter");
    registry.registerLoader<VornhelmScoringEventClassLoader>("scoringevent");
    registry.registerLoader<CoinScaleClassLoader>("coinscale");
    // 32 "debugmanager"           VornhelmDebugManagerClassLoader
    registry.registerLoader<GameTimerClassLoader>("gametimer");
    // 34 "mousecursormgr"         MouseCursorMgrClassLoader
    // 35 "highscorescreen"        HighScoreScreenClassLoader
    // 36 "gamemode"               GameModeClassLoader
    // 37 "gamestats"              GameStatsClassLoader
    // 38 "gamestatsscreen"        GameStatsScreenClassLoader
}
