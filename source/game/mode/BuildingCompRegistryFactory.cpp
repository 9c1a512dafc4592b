/*
 * Builds registry instances through the factory slot, and files a new factory in a data set under
 * the default name.
 */
#include "source/game/mode/BuildingCompRegistryFactory.h"

#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* BuildingCompRegistryFactory::createInstance(void* argument)
{
    // The slot builds the instance; this class only passes itself and the argument through.
    return FactorySlot<BuildingCompRegistryFactory>::create(this, argument);
}

void BuildingCompRegistryFactory::addDefault(DataSet& set)
{
    RefPtr<BuildingCompRegistryFactory> factory(new BuildingCompRegistryFactory);
    set.addItem(dataItemKey<BuildingCompRegistryFactory>(kDefaultName), factory.get());
}
