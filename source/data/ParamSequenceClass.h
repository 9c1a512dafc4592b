// The base of the data classes whose item is an ordered list of attribute
// sets that runtime pools walk one entry per request, starting again at the
// first after the last: fixed sets ("item"), weighted random choices
// ("random") and cycling choices kept per pool ("selector"). The two kinds
// are CellSpawningPoolClass and PathIDPoolClass.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/ParamSequenceEntryBase.h"

#include <string>
#include <vector>

class ParamSequenceClass : public engine::Object, public IBaseDataClass {
public:
    ~ParamSequenceClass() override = default;

    std::string name;                                     // lower-cased
    std::vector<RefPtr<ParamSequenceEntryBase>> entries;  // in document order
};
