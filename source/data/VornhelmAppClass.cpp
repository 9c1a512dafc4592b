/*
 * Holds the application's settings read from its element and builds the application through the
 * factory slot, passing on the given argument. readAttributes and parseDifficultyMode fill the
 * fields during load. The store path helpers join the vendor name and game key into the settings
 * location, which the loader accepts only when hasSafeStorePath holds.
 */
#include "source/data/VornhelmAppClass.h"

#include "engine/FatalError.h"
#include "engine/Params.h"
#include "engine/PersistKeyName.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmAppClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmAppClass>::create(this, argument);
}

void VornhelmAppClass::readAttributes(const engine::Params& attributes)
{
    // Every key is read with a literal default: for example 60 fps, 10 in low priority, 800 by
    // 600, version "1.0" and difficulty "medium".
    lowPriorityTargetFps = attributes.getInt("lowprioritytargetfps", 10);
    targetFps = attributes.getInt("targetfps", 60);
    screenDimensions = attributes.getVector2i("screendimensions", engine::Vector2<int>(800, 600));
    vendorName = attributes.getString("vendorname", "");
    gameKey = attributes.getString("gamekey", "");
    gameTitle = attributes.getString("gametitle", "");
    sceneClass = attributes.getString("sceneclass", "");
    mainMenuLayout = attributes.getString("mainmenulayout", "");
    optionsMenuLayout = attributes.getString("optionsmenulayout", "");
    userSelectLayout = attributes.getString("userselectlayout", "");
    userDeleteLayout = attributes.getString("userdeletelayout", "");
    userEntryLayout = attributes.getString("userentrylayout", "");
    loadingScreenLayout = attributes.getString("loadingscreenlayout", "");
    initialDataset = attributes.getString("initialdataset", "");
    titleMusic = attributes.getString("titlemusic", "");
    highScoreMenuLayout = attributes.getString("highscoremenulayout", "");
    gameVersion = attributes.getString("gameversion", "1.0");
    gameBuild = attributes.getInt("gamebuild", 0);
    allowDebugActions = attributes.getBool("allowdebugactions", false);
    askNewGameLayout = attributes.getString("asknewgamelayout", "");
    quitConfirmDialog = attributes.getString("quitconfirmdialog", "");
    windowOverLayout = attributes.getString("windowoverlayout", "");
    defaultDifficultyMode = attributes.getString("defaultdifficultymode", "medium");
    buildName = attributes.getString("buildname", "");
}

void VornhelmAppClass::parseDifficultyMode(const engine::Params& attributes)
{
    const std::string zen = attributes.getString("zengamemgrclass", "");
    const std::string hero = attributes.getString("herogamemgrclass", "");
    const std::string name = attributes.getString("name", "");
    if (name.empty())
        engine::fatalErrorNoBox("DIFFICULTY MODES NEED NAMES!");
    // operator[] adds the mode or reuses the one of that name; both class names are overwritten,
    // so one that is left out becomes empty.
    DifficultyMode& mode = difficultyModes[name];
    mode.heroGameMgrClass = hero;
    mode.zenGameMgrClass = zen;
}

bool VornhelmAppClass::isSafeStoreName(const std::string& name)
{
    // Delegates the check to PersistKeyName.
    return PersistKeyName::isSafeStoreName(name);
}

bool VornhelmAppClass::hasSafeStorePath() const
{
    return isSafeStoreName(vendorName) && isSafeStoreName(gameKey);
}

std::string VornhelmAppClass::getStorePath() const
{
    // No check is made here: "Studio" and "Puzzle" give "Software\Studio\Puzzle"; the loader has
    // already refused unsafe names.
    return "Software\\" + vendorName + "\\" + gameKey;
}
