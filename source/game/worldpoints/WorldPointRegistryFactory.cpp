/*
 * Makes the world-point registry on a store key and files its factory in a dataset.
 */
#include "source/game/worldpoints/WorldPointRegistryFactory.h"

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/game/worldpoints/WorldPointRegistry.h"

AbstractClassInstance* WorldPointRegistryFactory::createInstance(void* argument)
{
    auto* registry = new WorldPointRegistry(static_cast<engine::PersistKey*>(argument), this);
    registry->load();
    // The immediate rewrite drops from the store what load left out, such as entries of 0 or less
    // and undecodable category keys; the registry is returned even when this save fails.
    registry->save();
    return registry;
}

void WorldPointRegistryFactory::addDefault(DataSet& set)
{
    RefPtr<WorldPointRegistryFactory> factory(new WorldPointRegistryFactory);
    set.addItem(dataItemKey<WorldPointRegistryFactory>(kDefaultName), factory.get());
}
