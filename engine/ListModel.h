// The rows of a list box: a count and a text per row. A model emits changed
// when its items change.
#pragma once

#include "engine/Object.h"
#include "engine/sigslot.h"

#include <string>

namespace engine {

class ListModel : public Object {
public:
    ~ListModel() override = default;

    virtual int getCount() = 0;
    virtual void getItemText(std::string& out, int index) = 0;

    sigslot::signal0 changed;
};

} // namespace engine
