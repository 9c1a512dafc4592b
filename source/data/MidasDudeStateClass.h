// A longer-lasting mood of the commenting character: how often it quotes and
// changes its visual, the visuals and quotes it draws from, and the events it
// handles its own way. Its name is its key in the class's state table.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/MidasDudeEventClass.h"

#include <map>
#include <string>

class MidasDudeStateClass : public engine::Object {
public:
    using Events = std::map<std::string, RefPtr<MidasDudeEventClass>>;

    ~MidasDudeStateClass() override = default;

    float quotePeriod = 5.0f;
    float animSwitchPeriod = 5.0f;
    MidasDudeEventClass::Visuals visuals;
    MidasDudeEventClass::Quotes quotes;
    Events events;
};
