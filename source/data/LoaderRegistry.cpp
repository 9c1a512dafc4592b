#include "source/data/LoaderRegistry.h"

#include "engine/StringUtil.h"
#include "source/data/DataSetLoaderClassLoader.h"
#include "source/data/GameStringClassLoader.h"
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
    //  1 "midasdudeclass"         MidasDudeClassLoader
    //  2 "pathclass"              PathClassLoader
    //  3 "pathimageclass"         PathImageClassLoader
    //  4 "pathlengthmeterclass"   PathLengthMeterClassLoader
    //  5 "unlockprocessor"        UnlockProcessorClassLoader
    registry.registerLoader<DataSetLoaderClassLoader>("datasetloader");
    //  7 "hudclass"               VornhelmHUDClassLoader
    //  8 "scene"                  VornhelmSceneClassLoader
    //  9 "tooltip"                VornhelmTooltipClassLoader
    // 10 "board"                  GameboardClassLoader
    // 11 "buildingscript"         VornhelmBuildingClassLoader
    // 12 "gameoptions"            VornhelmGameMgrClassLoader
    // 13 "appoptions"             VornhelmAppClassLoader
    // 14 "journalclass"           VornhelmJournalClassLoader
    // 15 "mapclass"               VornhelmMapClassLoader
    // 16 "tooltipbackgroundset"   VornhelmTooltipBackgroundSetClassLoader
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
    // 32 "debugmanager"           VornhelmDebugManagerClassLoader
    // 33 "gametimer"              GameTimerClassLoader
    // 34 "mousecursormgr"         MouseCursorMgrClassLoader
    // 35 "highscorescreen"        HighScoreScreenClassLoader
    // 36 "gamemode"               GameModeClassLoader
    // 37 "gamestats"              GameStatsClassLoader
    // 38 "gamestatsscreen"        GameStatsScreenClassLoader
}
