// The table from which loaders are made: each row maps a top-level element
// tag and the type name of its data class to the factory of the class's
// loader. The process has one registry (getLoaderRegistry), filled once by
// registerLoaders and then only read, so loader threads share it without a
// lock. A lookup never adds an entry.
#pragma once

#include "source/data/AbstractDataItemLoader.h"
#include "source/data/DataAccess.h"

#include <map>
#include <string>

class LoaderRegistry {
public:
    using FactoryMap = std::map<std::string, LoaderFactory>;

    // Stores the factory under the lower-cased tag and the lower-cased class
    // type name, replacing what either held.
    void registerLoader(LoaderFactory factory, const std::string& tag, const std::string& className);
    // The row of a loader class: its factory, its tag, its data class's
    // type name (TLoader::DataClass).
    template <class TLoader>
    void registerLoader(const std::string& tag)
    {
        registerLoader(&TLoader::create, tag, dataClassTypeName<typename TLoader::DataClass>());
    }

    // The factory of the tag (matched exactly), or null.
    LoaderFactory findByTag(const std::string& tag) const;
    // The factory of the class type name, or null.
    LoaderFactory findByClassName(const std::string& className) const;

    const FactoryMap& getByTag() const { return byTag_; }
    const FactoryMap& getByClassName() const { return byClassName_; }

private:
    FactoryMap byTag_;
    FactoryMap byClassName_;
};

// The process's registry, made and filled by the first call, never destroyed.
LoaderRegistry& getLoaderRegistry();

// Registers the loader of every data class, in the order of the loader table.
void registerLoaders(LoaderRegistry& registry);

// A new loader (count 0) of the data class T reading into the set, or null
// when no row registers T.
template <class T>
AbstractDataItemLoader* createLoaderForClass(const LoaderRegistry& registry, DataSet* target)
{
    LoaderFactory factory = registry.findByClassName(dataClassTypeName<T>());
    return factory ? factory(target) : nullptr;
}
