// The application's debug companion. Its switches are read directly across
// the game: whether debug statistics show, whether Control and Shift are
// held, whether the debug actions of the whole game are enabled and whether
// the manager's log prints. One manager exists at a time, held by a global
// counted pointer: making a new one releases the previous. Also the game's
// verbose trace, debugPrint.
//
// Debug actions are enabled at start when the application's data sets
// "allowdebugactions" or the command line holds the debug word
// (kDebugWord), and toggled by typing that word with Control and Shift held.
// With debug actions on, Ctrl+F1 steps the statistics overlay (DebugHud)
// through off, text, text and graph; Ctrl+I shows the scene's input routing.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StringUtil.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/tools/SceneObjectMixin.h"

#include <cstddef>
#include <string>

namespace engine {
class Container;
struct UpdateContext;
}
class DebugHud;
class GenericScreen;
class TextItem;
class TimingGraph;
class VornhelmDebugManagerClass;

class VornhelmDebugManager : public engine::Object,
                             public sigslot::HasSlots,
                             public SceneObjectMixin,
                             public VornhelmClassInstance<VornhelmDebugManagerClass> {
public:
    // The one debug word: the command-line option and the typed access code.
    static constexpr const char* kDebugWord = "quorbelt";
    // The debug font and the tree-statistics layout, from the data root.
    static constexpr const char* kFontFile = "res/fonts/debug.xml";
    static constexpr const char* kTreeStatsLayout = "config/screens/debug/treestats.xml";
    // Virtual-key codes the manager reads.
    static constexpr int kKeyShift = 16;
    static constexpr int kKeyControl = 17;
    static constexpr int kKeyI = 73;
    static constexpr int kKeyF1 = 112;

    // Becomes the global manager (counted), releasing the previous one;
    // listens to the engine's keys and frames and builds its hidden
    // displays, in the class's scene layer when it names one.
    explicit VornhelmDebugManager(VornhelmDebugManagerClass* dataClass);
    ~VornhelmDebugManager() override;

    virtual void onKeyDown(int key);
    virtual void onKeyUp(int key);
    // Refreshes the input-routing text and shows the manager's item exactly
    // while statistics are on.
    void update(engine::UpdateContext* context);

    // Control and Shift held with debug actions allowed.
    bool isDebugModifierDown() const { return ctrlDown && shiftDown && debugActionsAllowed; }
    // Sets the debug actions and the manager's log, and switches the
    // engine's log output the same way.
    void setDebugActionsAllowed(bool allowed);
    // The start-up switches, as the application sets them up: debug actions
    // when the data asks for them or the command line holds the debug word;
    // the log with them or when the command line holds "log". The engine's
    // log output follows.
    void initDebugActions(bool allowDebugActionsData);
    // What initDebugActions sets, for a start without a debug manager.
    static bool startUpDebugActions(bool allowDebugActionsData);
    static bool startUpLogging(bool allowDebugActionsData);
    // A printf-style line through the engine's debug output while logging is set.
    void log(const char* format, ...) VH_PRINTF(2, 3);

    DebugHud* getHud() const { return hud_.get(); }
    GenericScreen* getTreeStatsScreen() const { return treeStatsScreen_.get(); }
    TimingGraph* getTimingGraph() const { return timingGraph_.get(); }
    TextItem* getInputStackText() const { return inputStackText_.get(); }
    // How many letters of the access code have been typed.
    std::size_t getCodePosition() const { return codePosition_; }

    bool statsOn = false;
    bool ctrlDown = false;
    bool shiftDown = false;
    bool debugActionsAllowed = false;
    bool logging = false;

private:
    // One key typed with Control and Shift held, against the access code.
    void matchAccessCode(int key);
    // The code typed in full: debug actions switch, with the sound and
    // effect that confirm it.
    void toggleDebugActions();
    engine::Container* item() const;

    RefPtr<DebugHud> hud_;
    RefPtr<GenericScreen> treeStatsScreen_;
    RefPtr<TimingGraph> timingGraph_;
    RefPtr<TextItem> inputStackText_;
    std::string accessCode_ = kDebugWord;
    std::size_t codePosition_ = 0;
};

// The global manager, or null.
VornhelmDebugManager* getVornhelmDebugManager();
// Drops the global reference (the application's shutdown, tests).
void releaseVornhelmDebugManager();

// A printf-style verbose trace through the engine's debug output, which
// writes only while the engine's logging is on.
void debugPrint(const char* format, ...) VH_PRINTF(1, 2);
