// The data class of a game's checkpoint, made in code: the game manager
// files one in the current dataset as "__default" (registerCheckpointFactory)
// so that its stored checkpoint "save" can be restored by that class name.
// It keeps the game manager's class, whose first chapter and bonus level a
// checkpoint that was never saved starts from.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <string>

class VornhelmGameMgrClass;

class CheckpointFactory : public engine::Object, public IBaseDataClass {
public:
    static constexpr const char* kDefaultName = "__default";

    explicit CheckpointFactory(const VornhelmGameMgrClass* managerClass = nullptr) : managerClass_(managerClass) {}

    // A GameCheckpoint read from the persisted key.
    AbstractClassInstance* createInstance(void* argument) override;

    // The first entries of the game manager class's chapter and bonus-level
    // progressions; "" without a class or an entry.
    std::string firstChapter() const;
    std::string firstBonusLevel() const;

private:
    const VornhelmGameMgrClass* managerClass_;  // not counted
};

// Files a new factory for the game manager's class in the top dataset as
// "__default" (in place of one the set held); false without a dataset.
bool registerCheckpointFactory(const VornhelmGameMgrClass* managerClass);
// Removes a stored checkpoint, named by its id or its whole key name, from
// under the game manager's key (root 503); false when that fails.
bool deletePersistedCheckpoint(const std::string& name);
