// One player of the user list: the player's name and further values (value
// name to text), kept as string values of the player's key in the store.
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"

#include <string>

namespace engine {
class PersistKey;
}

class UserInfo : public engine::Object {
public:
    explicit UserInfo(const std::string& name) : name_(name) {}

    const std::string& getName() const { return name_; }
    engine::Params& getValues() { return values_; }
    const engine::Params& getValues() const { return values_; }

    // Reads the key's string values in place of the held ones; names that
    // begin with "_" and empty texts are left out. False when the value names
    // cannot be listed.
    bool load(engine::PersistKey* key);
    // Writes every held value as a string value of the key; false at the
    // first write that fails.
    bool save(engine::PersistKey* key) const;

private:
    std::string name_;
    engine::Params values_;
};
