// The typed restores of persisted runtime objects: find or make the object's
// sub-key under its root (restorePersistedInstance) and make the object of
// the stored class, or of the default class the first time, with the key.
// The object holds the key; a lookup failure is reported as by
// instantiateWithArgAs.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/PersistRootMap.h"
#include "source/data/PersistedKind.h"

#include <string>

// The object of type T with the instance id under the given root.
template <class T>
T* restorePersistedAs(int rootId, const std::string& instanceId, const std::string& defaultClassName)
{
    std::string itemKey;
    RefPtr<engine::PersistKey> key;
    if (!restorePersistedInstance(instanceId, rootId, defaultClassName, dataClassTypeName<T>(),
                                  dataClassTypeName<typename PersistedKind<T>::DataClass>(), itemKey, key))
        return nullptr;
    return instantiateWithArgAs<T>(key.get(), itemKey);
}

// The object of type T with the instance id under T's own root.
template <class T>
T* restorePersistedAs(const std::string& instanceId, const std::string& defaultClassName)
{
    return restorePersistedAs<T>(PersistedKind<T>::root(), instanceId, defaultClassName);
}

// restorePersistedAs under T's own root, held counted (empty when none).
template <class T>
RefPtr<T> restorePersistedRefAs(const std::string& instanceId, const std::string& defaultClassName)
{
    return RefPtr<T>(restorePersistedAs<T>(instanceId, defaultClassName));
}

// restorePersistedAs under the caller's root, held counted.
template <class T>
RefPtr<T> restorePersistedRef(int rootId, const std::string& instanceId, const std::string& defaultClassName)
{
    return RefPtr<T>(restorePersistedAs<T>(rootId, instanceId, defaultClassName));
}

// The object of type T (an interface of a class made elsewhere) under the
// root, stored under the sub-key typePrefix ":" id and made by the data
// class TClass, held counted (empty when none).
template <class T, class TClass>
RefPtr<T> restorePersistedRefNamed(int rootId, const std::string& typePrefix, const std::string& instanceId,
                                   const std::string& defaultClassName)
{
    std::string itemKey;
    RefPtr<engine::PersistKey> key;
    if (!restorePersistedInstance(instanceId, rootId, defaultClassName, typePrefix, dataClassTypeName<TClass>(),
                                  itemKey, key))
        return RefPtr<T>();
    return RefPtr<T>(instantiateWithArgAs<T>(key.get(), itemKey));
}

// Removes the stored object (with everything under it) of the type prefix
// named by the id or by its whole sub-key name from the root; false when the
// root is not set, the name cannot be a key, or the store refuses.
bool deletePersistedObject(int rootId, const std::string& typePrefix, const std::string& name);
