#include "source/data/DataAccess.h"

#include "engine/FatalError.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameStringClass.h"

namespace {

// The location and lines the reports name: fixed, whatever this file's
// layout, so that the texts a data author sees stay the same.
const char* const kLocation = "source/data/DataAccess";
constexpr unsigned int kMissingItemLine = 21;
constexpr unsigned int kNotDataClassLine = 28;
constexpr unsigned int kInstanceCastLine = 35;
constexpr unsigned int kInstantiationLine = 42;

} // namespace

void reportMissingItem(const std::string& key)
{
    if (!dataErrorsSuppressed())
        engine::fatalErrorAt(kLocation, kMissingItemLine, "COULD NOT LOAD REQUESTED ITEM \"%s\"\n", key.c_str());
}

void reportNotDataClass(const std::string& key)
{
    if (!dataErrorsSuppressed())
        engine::fatalErrorAt(kLocation, kNotDataClassLine, "COULD NOT CONVERT DATA ITEM TO DATA CLASS \"%s\"\n",
                             key.c_str());
}

void reportInstanceCastFailed(const std::string& key)
{
    if (!dataErrorsSuppressed())
        engine::fatalErrorAt(kLocation, kInstanceCastLine,
                             "COULD NOT CONVERT BASE INSTANCE TO DERIVED INSTANCE (class:\"%s\")\n", key.c_str());
}

void reportInstantiationFailed(const std::string& key)
{
    if (!dataErrorsSuppressed())
        engine::fatalErrorAt(kLocation, kInstantiationLine, "COULD NOT INSTANTIATE CLASS \"%s\"\n", key.c_str());
}

IBaseDataItem* findDataItem(DataSet* set, const std::string& key)
{
    // The caller holds a set it names; the stack's top is held here, so that
    // a top another thread removes meanwhile lives until the lookup ends.
    RefPtr<DataSet> top;
    if (!set) {
        top = getDataSetStack().getTop();
        set = top.get();
    }
    IBaseDataItem* item = set ? set->findItem(key) : nullptr;
    if (!item)
        reportMissingItem(key);
    return item;
}

AbstractClassInstance* instantiateClass(DataSet* set, const std::string& key, void* argument)
{
    IBaseDataItem* item = findDataItem(set, key);
    if (!item)
        return nullptr;
    IBaseDataClass* dataClass = dynamic_cast<IBaseDataClass*>(item);
    if (!dataClass) {
        reportNotDataClass(key);
        return nullptr;
    }
    AbstractClassInstance* instance = dataClass->createInstance(argument);
    if (instance && !instance->valid) {
        // A class that hands out an invalid object breaks its contract; the
        // object is nobody's, so it goes here.
        delete instance;
        instance = nullptr;
    }
    if (!instance)
        reportInstantiationFailed(key);
    return instance;
}

int findDataItems(std::set<IBaseDataItem*>& out, const std::string& first, const std::string& second)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    return top ? top->findItems(out, first, second) : 0;
}

Theme* getCurrentTheme()
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    if (!top) {
        reportMissingItem("THEME");
        return nullptr;
    }
    return top->getTheme();
}

GameStringClass* findGameString(const std::string& name)
{
    return findDataItemAs<GameStringClass>(name);
}
