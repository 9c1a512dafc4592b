// Lower-case keys for class types, under which the data core files its data
// classes and persisted objects: "class engine::Vector2<float>" and the
// demangled "engine::Vector2<float>" both become "engine::vector2_float".
#pragma once

#include <string>
#include <typeinfo>

// Strips "struct " and "class ", drops blanks and '>', writes '_' for '<',
// trims and lower-cases. Results are cached (thread-safe).
std::string cleanTypeName(const std::string& rawName);

// The readable (demangled) name of a type, as the compiler spells it.
std::string demangledTypeName(const std::type_info& type);

// cleanTypeName of a type's readable name.
std::string typeKey(const std::type_info& type);

// How many keys were computed rather than taken from the cache.
int cleanTypeNameComputeCount();

template <class T>
std::string typeKey()
{
    return typeKey(typeid(T));
}
