// The data class of the application (the "appoptions" element): frame rates,
// window size, where settings and profiles are stored, title, version and
// build, the names of the scene class, the shell's screens, the first
// dataset list and the title music, the debug switch and the difficulty
// modes. The application is made from the item "std" of the base dataset;
// createInstance hands the persisted key on to its factory slot.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "source/data/DifficultyMode.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <string>

namespace engine {
class Params;
}

class VornhelmAppClass : public engine::Object, public IBaseDataClass {
public:
    VornhelmAppClass() = default;
    ~VornhelmAppClass() override = default;

    // The application (count 0), bound to this class and keeping the key
    // (an engine::PersistKey*) it restores from; null when the slot is empty
    // or the object is not valid.
    AbstractClassInstance* createInstance(void* argument) override;

    // Reads every attribute of the element with its fixed default, so a key
    // the element leaves out always gets the default, whatever was set before.
    void readAttributes(const engine::Params& attributes);
    // A "difficultymode" element: sets (or replaces) the mode of its name.
    // A nameless one stops the load: "DIFFICULTY MODES NEED NAMES!".
    void parseDifficultyMode(const engine::Params& attributes);

    // Whether a vendor name or game key may become one part of the store
    // path: 1 to 64 letters, digits, blanks, '-', '_' or '.', not starting
    // with '.' or a blank (so it can neither leave its key nor split it).
    static bool isSafeStoreName(const std::string& name);
    // Both parts are safe store names.
    bool hasSafeStorePath() const;
    // "Software\" + vendor name + "\" + game key: where the player's
    // settings, profiles and high scores live.
    std::string getStorePath() const;

    int lowPriorityTargetFps = 0;
    int targetFps = 0;
    engine::Vector2<int> screenDimensions{0, 0};
    std::string vendorName;
    std::string gameKey;
    std::string gameTitle;
    std::string sceneClass;
    std::string mainMenuLayout;
    std::string optionsMenuLayout;
    std::string userSelectLayout;
    std::string userDeleteLayout;
    std::string userEntryLayout;
    std::string loadingScreenLayout;
    std::string initialDataset;
    std::string titleMusic;
    std::string highScoreMenuLayout;
    std::string buildName;
    std::string gameVersion;
    int gameBuild = 0;
    // Turns on the debug actions and the log at init, as the command-line
    // switches "quorbelt" and "log" do.
    bool allowDebugActions = false;
    std::string askNewGameLayout;
    std::string quitConfirmDialog;
    std::string windowOverLayout;
    std::string defaultDifficultyMode;
    std::map<std::string, DifficultyMode> difficultyModes;
};
