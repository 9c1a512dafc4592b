#include "source/tools/VornhelmDebugManager.h"

#include "engine/CmdLineParser.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "resources/IEffectHost.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/tools/VornhelmScene.h"
#include "ui/DebugHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"
#include "ui/TimingGraph.h"

#include <cctype>
#include <cstdarg>

namespace {

// Set only through assignCounted, so it holds a reference to the manager it names.
VornhelmDebugManager* g_manager = nullptr;  // counted

// Whether the engine's command line holds the option.
bool debugCommandLineHas(const char* option)
{
    engine::Engine* e = engine::getEngine();
    // With no engine or no parser the option counts as absent.
    const engine::CmdLineParser* commandLine = e ? e->getCmdLineParser() : nullptr;
    return commandLine && commandLine->has(option);
}

} // namespace

VornhelmDebugManager::VornhelmDebugManager(VornhelmDebugManagerClass* dataClass)
    : VornhelmClassInstance<VornhelmDebugManagerClass>(dataClass)
{
    // Without an engine no signals are connected, and the manager never sees keys or frames.
    if (engine::Engine* e = engine::getEngine()) {
        e->keyDownSignal.connect(this, &VornhelmDebugManager::onKeyDown);
        e->keyUpSignal.connect(this, &VornhelmDebugManager::onKeyUp);
        e->updateSignal.connect(this, &VornhelmDebugManager::update);
    }

    // The SceneObjectMixin constructor made sceneItem_ a Container, which item() relies on.
    engine::Container* own = item();
    hud_ = new DebugHud(kFontFile);
    own->addChild(hud_.get());

    IEffectHost* host = getEffectHost();
    treeStatsScreen_ = new GenericScreen(kTreeStatsLayout, host ? host->getTheme() : nullptr);
    own->addChild(treeStatsScreen_.get());
    treeStatsScreen_->setVisible(false);
    own->setVisible(false);

    // A layer the scene lacks is a fatal data error of the scene.
    if (dataClass && !dataClass->sceneLayer.empty())
        if (engine::Container* layer = host ? host->getSceneLayer(dataClass->sceneLayer) : nullptr)
            layer->addChild(own);

    timingGraph_ = new TimingGraph;
    own->addChild(timingGraph_.get());
    timingGraph_->setPosition(0.0f, 200.0f);
    timingGraph_->setVisible(false);

    // Last, so that a construction that fails leaves the previous manager.
    assignCounted(g_manager, this);
}

VornhelmDebugManager::~VornhelmDebugManager()
{
    // Signals are cut first, so no key or frame callback runs while the displays are released.
    disconnectAll();
    inputStackText_ = nullptr;
    timingGraph_ = nullptr;
    treeStatsScreen_ = nullptr;
    hud_ = nullptr;
    // Only a manager that was never counted can go while the pointer names it.
    if (g_manager == this)
        g_manager = nullptr;
}

engine::Container* VornhelmDebugManager::item() const
{
    return static_cast<engine::Container*>(sceneItem_.get());
}

void VornhelmDebugManager::onKeyDown(int key)
{
    engine::Engine* e = engine::getEngine();
    // Modifier state is kept here and cleared in onKeyUp; the later checks read it.
    if (key == kKeyControl)
        ctrlDown = true;
    else if (key == kKeyShift)
        shiftDown = true;

    if (key == kKeyI && ctrlDown && !shiftDown && !inputStackText_) {
        inputStackText_ = new TextItem;
        inputStackText_->setFontByName(kFontFile);
        inputStackText_->setXAlign(2);
        inputStackText_->setYAlign(0);
        inputStackText_->setPosition(798.0f, 20.0f);
        item()->addChild(inputStackText_.get());
    }

    if (key == kKeyF1 && ctrlDown && debugActionsAllowed) {
        if (hud_) {
            hud_->cycleMode();
            // Statistics stay on while the HUD mode is not off, or while the timing graph's mask
            // flags lack FLAG_VISIBLE.
            statsOn = hud_->getMode() != DebugHud::MODE_OFF ||
                      !(timingGraph_->getMaskFlags() & engine::Component::FLAG_VISIBLE);
        } else {
            // Without a HUD, Ctrl+F1 just flips the switch.
            statsOn = !statsOn;
        }
    }

    // Every key press pushes the current switch into the engine's debug drawing.
    if (e)
        e->setDebugDraw(statsOn);

    // Control and Shift themselves are not matched, so pressing them never resets the code.
    if (ctrlDown && shiftDown && key != kKeyControl && key != kKeyShift)
        matchAccessCode(key);
}

void VornhelmDebugManager::onKeyUp(int key)
{
    if (key == kKeyControl)
        ctrlDown = false;
    else if (key == kKeyShift)
        shiftDown = false;
}

void VornhelmDebugManager::matchAccessCode(int key)
{
    // Key codes read as characters: the letter keys carry the upper-case
    // letter; a few other keys (F1 is 'p') read as lower-case letters.
    const int typed = key >= 0 && key <= 255 ? std::tolower(key) : -1;
    // Any wrong key resets the position to 0, and that key does not count as a new first letter.
    // Typing three right letters and then a wrong one starts over from nothing.
    if (codePosition_ >= accessCode_.size() ||
        typed != std::tolower(static_cast<unsigned char>(accessCode_[codePosition_]))) {
        codePosition_ = 0;
        return;
    }
    // The code has eight letters, so the eighth right letter moves the position from 7 to 8; the
    // match is then complete, the position resets and debug actions toggle.
    if (++codePosition_ < accessCode_.size())
        return;
    codePosition_ = 0;
    toggleDebugActions();
}

void VornhelmDebugManager::toggleDebugActions()
{
    // "off" is logged before logging stops and "on" after it starts, so both messages pass the
    // logging gate.
    const bool allowed = !debugActionsAllowed;
    if (!allowed)
        log("Debug actions off\n");
    setDebugActionsAllowed(allowed);
    if (allowed)
        log("Debug actions on\n");
    IEffectHost* host = getEffectHost();
    // Without a host the switch still happens, but there is no sound or effect.
    if (!host)
        return;
    if (allowed) {
        host->playSound("levelcomplete", 1.0f, 1.0f);
        host->spawnEffectAt("bonusFx", engine::Vector2<float>(400.0f, 300.0f));
    } else {
        host->playSound("acideat", 1.0f, 1.0f);
    }
}

void VornhelmDebugManager::update(engine::UpdateContext*)
{
    // The routing text is refreshed every frame while it exists.
    if (inputStackText_)
        if (engine::Scene* scene = engine::getScene())
            inputStackText_->setString(scene->getInputStackText());
    // The manager's own container shows exactly while statsOn is set.
    setVisible(statsOn);
}

void VornhelmDebugManager::setDebugActionsAllowed(bool allowed)
{
    debugActionsAllowed = allowed;
    // The manager's log and the engine's log follow the same switch here.
    logging = allowed;
    if (engine::Engine* e = engine::getEngine())
        e->setLogging(allowed);
}

bool VornhelmDebugManager::startUpDebugActions(bool allowDebugActionsData)
{
    return allowDebugActionsData || debugCommandLineHas(kDebugWord);
}

bool VornhelmDebugManager::startUpLogging(bool allowDebugActionsData)
{
    return startUpDebugActions(allowDebugActionsData) || debugCommandLineHas("log");
}

void VornhelmDebugManager::initDebugActions(bool allowDebugActionsData)
{
    // setDebugActionsAllowed also sets logging, so the line after it overrides that. With the data
    // off and only "log" on the command line, debug actions stay off but logging is on.
    setDebugActionsAllowed(startUpDebugActions(allowDebugActionsData));
    logging = startUpLogging(allowDebugActionsData);
    if (engine::Engine* e = engine::getEngine())
        e->setLogging(logging);
}

void VornhelmDebugManager::log(const char* format, ...)
{
    engine::Engine* e = engine::getEngine();
    // Both the logging switch and an engine are needed.
    if (!logging || !e)
        return;
    va_list args;
    va_start(args, format);
    e->vlog(format, args);
    va_end(args);
}

VornhelmDebugManager* getVornhelmDebugManager()
{
    return g_manager;
}

void releaseVornhelmDebugManager()
{
    // Releases the global's reference and leaves the global null.
    assignCounted(g_manager, static_cast<VornhelmDebugManager*>(nullptr));
}

void debugPrint(const char* format, ...)
{
    // Ignores the manager's logging switch; only the engine's own logging state decides.
    engine::Engine* e = engine::getEngine();
    if (!e)
        return;
    va_list args;
    va_start(args, format);
    e->vlog(format, args);
    va_end(args);
}
