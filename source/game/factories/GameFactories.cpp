#include "source/game/factories/GameFactories.h"

#include "source/game/app/AppFactories.h"
#include "source/game/board/BoardFactories.h"
#include "source/game/bonuslevel/BonusLevelFactories.h"
#include "source/game/cells/kinds/CellFactories.h"
#include "source/game/cells/rewards/RewardFactories.h"
#include "source/game/hud/HudFactories.h"
#include "source/game/map/MapFactories.h"
#include "source/game/mode/ModeFactories.h"
#include "source/game/stats/StatsFactories.h"
#include "source/tools/ScreenFactories.h"
#include "source/tools/ToolsFactories.h"

#include "source/data/FactorySlot.h"

#include "source/game/ShellFactories.h"

#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/gamestates/GameStates.h"
#include "source/game/chapterstates/ChapterStates.h"

#include "source/game/gamelevel/GameLevelFactories.h"

#include "source/data/VornhelmChapterClass.h"
#include "source/game/VornhelmChapter.h"

#include "source/data/VornhelmBuildingClass.h"
#include "source/game/building/VornhelmBuilding.h"

#include "source/game/BuildingCompRegistry.h"

#include "source/data/GameStatsScreenClass.h"
#include "source/game/statscreen/GameStatsScreen.h"

void registerGameFactories()
{
    registerBoardFactories();
    registerCellFactories();
    registerRewardFactories();
    registerScreenFactories();
    registerAppFactories();
    registerModeFactories();
    registerStatsFactories();
    registerHudFactories();
    registerMapFactories();

    // The game scene and the debug manager live in source/tools, above the
    // data core.
    registerToolsFactories();

    // The shell's screens: the journal (restored with its key) and tooltips.
    registerShellFactories();

    // The game manager of a game mode's "currentgame" ("gameoptions"),
    // restored with its key.
    FactorySlot<VornhelmGameMgrClass>::fill(
        [](VornhelmGameMgrClass* managerClass, void* key) -> AbstractClassInstance* {
            return new VornhelmGameMgr(managerClass, static_cast<engine::PersistKey*>(key));
        });

    // Every new game manager gets its states.
    registerGameStates();

    // Every new chapter gets its states.
    registerChapterStates();

    // The normal level a chapter makes of a "gamelevel" item.
    registerGameLevelFactories();

    // The bonus level a chapter makes of its "__bonus" entry, and the thingy
    // sequence it makes when its play begins.
    registerBonusLevelFactories();

    // The chapter of a game's progression, restored with its key.
    FactorySlot<VornhelmChapterClass>::fill(&makeVornhelmChapter);

    // The chapter's building, restored with its key under the game's.
    FactorySlot<VornhelmBuildingClass>::fill(&makeVornhelmBuilding);

    // The building-component registries of a game ("local") and of a game
    // mode ("bestbuildings"), restored with their keys.
    registerBuildingCompRegistryFactory();

    // The statistics screens of a chapter's outro.
    FactorySlot<GameStatsScreenClass>::fill([](GameStatsScreenClass* screenClass, void*) -> AbstractClassInstance* {
        return new GameStatsScreen(screenClass);
    });
}
