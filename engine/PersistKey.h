// One key of the persistent store: typed values, string and integer maps kept
// as "^" sub-keys, child keys, and an integrity digest ("__verify") over the
// key's values. Value names of three or more characters whose first or second
// character is '_' are hidden: never listed, digested or cleared.
#pragma once

#include "engine/Interface.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class PersistKey : public virtual Interface {
public:
    virtual bool openChild(PersistKey* parent, const std::string& name) = 0;
    // Root 0 is machine-wide, 1 the user's.
    virtual bool openRoot(int root, const std::string& path) = 0;
    virtual bool close() = 0;
    virtual void clear() = 0;
    virtual bool getChildNames(std::vector<std::string>& out) = 0;
    virtual bool deleteChild(const std::string& name, bool recursive) = 0;
    virtual bool getValueNames(std::vector<std::string>& out) = 0;
    virtual bool setStringDeferred(const std::string& name, const std::string& text) = 0;
    virtual bool setString(const std::string& name, const std::string& text) = 0;
    virtual std::string getString(const std::string& name, const std::string& def) = 0;
    virtual bool setInt(const std::string& name, uint32_t value) = 0;
    virtual uint32_t getInt(const std::string& name, uint32_t def) = 0;
    virtual bool setFloat(const std::string& name, float value) = 0;
    virtual float getFloat(const std::string& name, float def) = 0;
    virtual bool setBinary(const std::string& name, const void* data, uint32_t size) = 0;
    // With no buffer or a size of 0: the value's size. Otherwise the value is
    // copied when it fits and its size returned; 0 when it does not fit.
    virtual uint32_t getBinary(const std::string& name, void* buffer, uint32_t size) = 0;
    virtual bool deleteValue(const std::string& name) = 0;
    virtual std::string getName() = 0;
    virtual bool exists() = 0;
    virtual bool getStringMap(const std::string& name, std::map<std::string, std::string>& out) = 0;
    virtual bool setStringMap(const std::string& name, const std::map<std::string, std::string>& map) = 0;
    virtual bool getIntMap(const std::string& name, std::map<std::string, int>& out) = 0;
    virtual bool setIntMap(const std::string& name, const std::map<std::string, int>& map) = 0;
    virtual bool getStringSet(const std::string& name, std::set<std::string>& out) = 0;
    virtual bool getStringVector(const std::string& name, std::vector<std::string>& out) = 0;
    virtual bool setStringSet(const std::string& name, const std::set<std::string>& items) = 0;
    virtual bool setStringVector(const std::string& name, const std::vector<std::string>& items) = 0;
    virtual bool verify() = 0;
    virtual void seal() = 0;

    // Copies every value of this key (hidden ones included) and every child
    // key with its contents into the target, a key of the same store, in one
    // transaction. False, with nothing copied, when either key is missing
    // and cannot be made or the store fails.
    virtual bool copyTo(PersistKey* target) = 0;
    // A transaction over the key's store (nested ones are savepoints): the
    // writes between begin and commit land together or not at all. A key
    // without one treats begin and commit as successes. Use it through
    // engine::PersistTransaction, on one thread.
    virtual bool beginTransaction() = 0;
    virtual bool commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;

protected:
    ~PersistKey() = default;
};

} // namespace engine
