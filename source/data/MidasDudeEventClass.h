// Something that happened in play, as the commenting character reacts to it:
// the visuals and quotes it draws from, whether it interrupts what the
// character shows, and whether it is ignored (a state silencing an event of
// the class). Its name is its key in the table that holds it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/WeightedList.h"
#include "source/data/MidasDudeQuote.h"
#include "source/data/MidasDudeVisualClass.h"

class MidasDudeEventClass : public engine::Object {
public:
    using Visuals = WeightedList<RefPtr<MidasDudeVisualClass>>;
    using Quotes = WeightedList<RefPtr<MidasDudeQuote>>;

    ~MidasDudeEventClass() override = default;

    Visuals visuals;
    Quotes quotes;
    bool interrupt = false;
    bool ignore = false;
};
