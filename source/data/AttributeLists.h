// Reading attributes that change a field only when the element writes them,
// and the list attributes that replace an inherited list only then: absent
// keeps the list (from the defaults or the base class), written replaces it,
// so an empty value empties it. Items follow the comma-list rule
// (splitCommaList).
#pragma once

#include "engine/Params.h"

#include <set>
#include <string>
#include <vector>

// Copies the attribute's value into out when the element writes it (an empty
// value is written) and returns true; false, out untouched, when it is absent.
bool readWrittenString(const engine::Params& attributes, const std::string& key, std::string& out);

// The list form: when the key is written, empties the list and appends the
// value's items, lower-cased, empty items dropped. Returns how many were
// appended (0 when the key is absent).
int readStringListOverride(std::vector<std::string>& list, const engine::Params& attributes, const std::string& key);

// The set form: when the key is written, empties the set if clear is set,
// then inserts the value's items, lower-cased when asked. Returns how many
// names the set gained (0 when the key is absent).
int readStringListOverride(std::set<std::string>& set, const engine::Params& attributes, const std::string& key,
                           bool clear, bool lowerCase);
