#include "source/tools/VornhelmDebugManager.h"

#include "engine/CmdLineParser.h"
#include "engine/Engine.h"
#include "engine/RefPtr.h"

#include <cstdarg>

namespace {

VornhelmDebugManager* g_manager = nullptr;  // counted

} // namespace

VornhelmDebugManager::VornhelmDebugManager(VornhelmDebugManagerClass* dataClass)
    : VornhelmClassInstance<VornhelmDebugManagerClass>(dataClass)
{
    assignCounted(g_manager, this);
}

VornhelmDebugManager::~VornhelmDebugManager()
{
    // Only a manager that was never counted can go while the pointer names it.
    if (g_manager == this)
        g_manager = nullptr;
}

void VornhelmDebugManager::setDebugActionsAllowed(bool allowed)
{
    debugActionsAllowed = allowed;
    logging = allowed;
    if (engine::Engine* e = engine::getEngine())
        e->setLogging(allowed);
}

void VornhelmDebugManager::initDebugActions(bool allowDebugActionsData)
{
    engine::Engine* e = engine::getEngine();
    const engine::CmdLineParser* commandLine = e ? e->getCmdLineParser() : nullptr;
    setDebugActionsAllowed(allowDebugActionsData || (commandLine && commandLine->has(kDebugWord)));
}

void VornhelmDebugManager::log(const char* format, ...)
{
    engine::Engine* e = engine::getEngine();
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
    assignCounted(g_manager, static_cast<VornhelmDebugManager*>(nullptr));
}

void debugPrint(const char* format, ...)
{
    engine::Engine* e = engine::getEngine();
    if (!e)
        return;
    va_list args;
    va_start(args, format);
    e->vlog(format, args);
    va_end(args);
}
