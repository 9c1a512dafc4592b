// The debug manager's switches, read directly across the game: whether debug
// statistics show, whether Control and Shift are held, whether the debug
// actions of the whole game are enabled and whether the manager's log prints.
// One manager exists at a time, held by a global counted pointer: making a
// new one releases the previous. Also the game's verbose trace, debugPrint.
//
// Debug actions are enabled at start when the application's data sets
// "allowdebugactions" or the command line holds the debug word
// (kDebugWord), and toggled by typing that word with Control and Shift held.
#pragma once

#include "engine/Object.h"
#include "engine/StringUtil.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"

class VornhelmDebugManagerClass;

class VornhelmDebugManager : public engine::Object,
                             public sigslot::HasSlots,
                             public VornhelmClassInstance<VornhelmDebugManagerClass> {
public:
    // The one debug word: the command-line option and the typed access code.
    static constexpr const char* kDebugWord = "quorbelt";

    // Becomes the global manager (counted), releasing the previous one.
    explicit VornhelmDebugManager(VornhelmDebugManagerClass* dataClass);
    ~VornhelmDebugManager() override;

    // Control and Shift held with debug actions allowed.
    bool isDebugModifierDown() const { return ctrlDown && shiftDown && debugActionsAllowed; }
    // Sets the debug actions and the manager's log, and switches the
    // engine's log output the same way.
    void setDebugActionsAllowed(bool allowed);
    // The start-up switch: allowed when the data asks for it or the command
    // line holds the debug word.
    void initDebugActions(bool allowDebugActionsData);
    // A printf-style line through the engine's debug output while logging is set.
    void log(const char* format, ...) VH_PRINTF(2, 3);

    bool statsOn = false;
    bool ctrlDown = false;
    bool shiftDown = false;
    bool debugActionsAllowed = false;
    bool logging = false;
};

// The global manager, or null.
VornhelmDebugManager* getVornhelmDebugManager();
// Drops the global reference (the application's shutdown, tests).
void releaseVornhelmDebugManager();

// A printf-style verbose trace through the engine's debug output, which
// writes only while the engine's logging is on.
void debugPrint(const char* format, ...) VH_PRINTF(1, 2);
