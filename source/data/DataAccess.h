// Finding data by name: game code names an item by class and name and gets
// it, or a runtime object made from it, from a set's chain or from the top of
// the dataset stack down. Every failure is one of four fatal reports at the
// location "source/data/DataAccess", silent while the calling thread
// suppresses data errors (DataErrorSuppression), in which case the lookup
// yields null. Also: the class type names that keys are built from, the
// current theme and game strings by name.
//
// A key is the class type name, " / " and the item name; the set trims and
// lower-cases it, the reports name it as the caller built it.
#pragma once

#include "engine/RefPtr.h"
#include "engine/TypeName.h"
#include "source/data/AbstractClassInstance.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/IBaseDataItem.h"

#include <set>
#include <string>

class DataSet;
class GameStringClass;
class Theme;

// The class type name of a type: its readable name without "struct " and
// "class ", '<' as '_', '>' and blanks dropped, lower-cased. Namespaces stay
// (engine::Image gives "engine::image"), so data classes and persisted types
// live in the global namespace.
template <class T>
std::string dataClassTypeName()
{
    return typeKey<T>();
}

// The key of the item of class T with that name.
template <class T>
std::string dataItemKey(const std::string& name)
{
    return dataClassTypeName<T>() + " / " + name;
}

// The four reports; each returns only while data errors are suppressed.
void reportMissingItem(const std::string& key);
void reportNotDataClass(const std::string& key);
void reportInstanceCastFailed(const std::string& key);
void reportInstantiationFailed(const std::string& key);

// The item under the key in the set's chain (null: from the stack's top), or
// null after reporting it missing.
IBaseDataItem* findDataItem(DataSet* set, const std::string& key);
// A new object of the data class under the key (count 0: the caller takes
// the first reference); the argument goes to createInstance. Null after a
// report: no such item, not a data class, or no object came out.
AbstractClassInstance* instantiateClass(DataSet* set, const std::string& key, void* argument);
// DataSet::findItems of the stack's top: every item of the chain whose key
// contains both substrings. 0 when the stack is empty.
int findDataItems(std::set<IBaseDataItem*>& out, const std::string& first, const std::string& second);
// The theme of the stack's top set; null after reporting "THEME" missing
// when the stack is empty.
Theme* getCurrentTheme();
// The game string of that name from the stack's top, or null after a report.
GameStringClass* findGameString(const std::string& name);

// --- typed lookups ------------------------------------------------------------

// The item of class T with that name (in the set's chain; null: from the
// stack's top), or null after a report.
template <class T>
T* findDataItemAs(const std::string& name, DataSet* set = nullptr)
{
    const std::string key = dataItemKey<T>(name);
    IBaseDataItem* item = findDataItem(set, key);
    T* typed = dynamic_cast<T*>(item);
    if (!typed)
        reportNotDataClass(key);
    return typed;
}

// instantiateClass with the argument and a ready key, from the stack's top,
// typed as T. An object of another type is destroyed and reported.
template <class T>
T* instantiateWithArgAs(void* argument, const std::string& key)
{
    AbstractClassInstance* instance = instantiateClass(nullptr, key, argument);
    if (!instance)
        return nullptr;
    T* typed = dynamic_cast<T*>(instance);
    if (!typed) {
        delete instance;
        reportInstanceCastFailed(key);
    }
    return typed;
}

// A new T from the item of that name of T's data class (count 0), or null
// after a report. TClass names the data class of a T that is not a class
// instance itself (an interface).
template <class T, class TClass = typename T::DataClassType>
T* instantiateClassAs(const std::string& name)
{
    return instantiateWithArgAs<T>(nullptr, dataItemKey<TClass>(name));
}

// instantiateClassAs, held counted (empty after a report).
template <class T, class TClass = typename T::DataClassType>
RefPtr<T> instantiateClassRefAs(const std::string& name)
{
    return RefPtr<T>(instantiateClassAs<T, TClass>(name));
}
