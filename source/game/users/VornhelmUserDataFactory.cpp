/*
 * Makes player-data objects on a store key and files the factory in a dataset under the default
 * name.
 */
#include "source/game/users/VornhelmUserDataFactory.h"

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/game/users/VornhelmUserData.h"

AbstractClassInstance* VornhelmUserDataFactory::createInstance(void* argument)
{
    auto* data = new VornhelmUserData(static_cast<engine::PersistKey*>(argument), this);
    data->load();
    // The save also seals the key.
    data->save();
    return data;
}

void VornhelmUserDataFactory::addDefault(DataSet& set)
{
    RefPtr<VornhelmUserDataFactory> factory(new VornhelmUserDataFactory);
    set.addItem(dataItemKey<VornhelmUserDataFactory>(kDefaultName), factory.get());
}
