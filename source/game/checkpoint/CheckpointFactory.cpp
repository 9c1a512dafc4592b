/*
 * Implements the checkpoint data class. It creates GameCheckpoint objects from persisted keys and
 * supplies the first chapter and bonus level of the game manager class as their defaults.
 * registerCheckpointFactory files a new factory in the top dataset, and deletePersistedCheckpoint
 * removes a stored checkpoint.
 */
#include "source/game/checkpoint/CheckpointFactory.h"

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/checkpoint/GameCheckpoint.h"

namespace {

std::string firstOf(const std::vector<std::string>& names)
{
    // An empty progression yields an empty name.
    return names.empty() ? std::string() : names.front();
}

} // namespace

AbstractClassInstance* CheckpointFactory::createInstance(void* argument)
{
    // The argument is taken to be a PersistKey; the checkpoint reads its values from it.
    return new GameCheckpoint(static_cast<engine::PersistKey*>(argument), this);
}

std::string CheckpointFactory::firstChapter() const
{
    // Without a manager class both firsts are empty.
    return managerClass_ ? firstOf(managerClass_->chapterProgression) : std::string();
}

std::string CheckpointFactory::firstBonusLevel() const
{
    return managerClass_ ? firstOf(managerClass_->bonusLevelProgression) : std::string();
}

bool registerCheckpointFactory(const VornhelmGameMgrClass* managerClass)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    // Without a top dataset nothing is created or filed.
    if (!top)
        return false;
    RefPtr<CheckpointFactory> factory(new CheckpointFactory(managerClass));
    top->addItem(dataItemKey<CheckpointFactory>(CheckpointFactory::kDefaultName), factory.get());
    return true;
}

bool deletePersistedCheckpoint(const std::string& name)
{
    return deletePersistedObject(GameCheckpoint::kPersistRoot, dataClassTypeName<GameCheckpoint>(), name);
}
