/*
 * Looks up or creates a name's signal and emits it, logging each dispatch when an engine exists.
 */
#include "source/data/MessageMap.h"

#include "engine/Engine.h"

sigslot::signal0& getMessageSignal(const std::string& name, MessageMap& map)
{
    return map[name];
}

void dispatchNamedMessage(const std::string& name, MessageMap& map)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("DISPATCHING MESSAGE \"%s\"\n", name.c_str());
    getMessageSignal(name, map).emit();
}
