// Named messages: data names a message (a scoring event's message item, a
// commenting character's animation event) and whatever listens to that name
// reacts. Each name, compared exactly (case included), owns one argument-less
// signal, made on first request; the application holds the game's one map.
#pragma once

#include "engine/sigslot.h"

#include <map>
#include <string>

using MessageMap = std::map<std::string, sigslot::signal0>;

// The signal of the name in the map, made empty when there is none.
sigslot::signal0& getMessageSignal(const std::string& name, MessageMap& map);
// Logs "DISPATCHING MESSAGE \"name\"" and emits the name's signal.
void dispatchNamedMessage(const std::string& name, MessageMap& map);
