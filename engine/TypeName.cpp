/*
 * Turns type names into lower-case keys and caches each raw name's key in a map under a mutex.
 * typeKey demangles a type_info's name first and then goes through the same cache.
 */
#include "engine/TypeName.h"

#include "engine/StringUtil.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Cache {
    std::mutex lock;
    std::map<std::string, std::string> keys;
    int computed = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

void removeAll(std::string& text, const std::string& word)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word))
        text.erase(at, word.size());
}

// Example: "class engine::Vector2<float>" loses "class ", its '>' and its blanks, has '<' turned
// into '_', and is lower-cased to "engine::vector2_float".
std::string computeKey(const std::string& rawName)
{
    std::string name = rawName;
    removeAll(name, "struct ");
    removeAll(name, "class ");
    std::string copied;
    copied.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '>')
            continue;
        copied += c == '<' ? '_' : c;
    }
    std::string trimmed;
    trimCopy(copied, trimmed);
    return toLowerCopy(trimmed);
}

} // namespace

std::string cleanTypeName(const std::string& rawName)
{
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    auto it = c.keys.find(rawName);
    // A cached key that is empty is computed again on each call and counted again.
    if (it != c.keys.end() && !it->second.empty())
        return it->second;
    std::string key = computeKey(rawName);
    ++c.computed;
    c.keys[rawName] = key;
    return key;
}

std::string demangledTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd string, which is released with free. If demangling fails,
    // the mangled name from type_info is returned instead.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::string typeKey(const std::type_info& type)
{
    return cleanTypeName(demangledTypeName(type));
}

// For tests: how many keys were computed rather than taken from the cache.
int cleanTypeNameComputeCount()
{
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.computed;
}
