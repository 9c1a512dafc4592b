// The attributes of one XML element as text, keyed by lower-cased name, with
// typed getters that fall back to a default for a missing or unreadable value.
#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <map>
#include <string>
#include <utility>

namespace engine {

// Anchor of an image or item.
enum Pivot : int {
    PIVOT_UPPERLEFT = 0,
    PIVOT_CENTER = 1,
    PIVOT_BOTTOMCENTER = 2,
    PIVOT_TOPCENTER = 3,
    PIVOT_UPPERRIGHT = 4,
    PIVOT_LOWERLEFT = 5,
    PIVOT_LOWERRIGHT = 6,
};

class Params : public Object {
public:
    using Map = std::map<std::string, std::string>;

    void set(const std::string& key, const std::string& value);
    void setString(const std::string& key, const std::string& value) { set(key, value); }
    void clear() { values_.clear(); }
    // Assigns every entry into other (equal keys replaced, other keys kept).
    void copyInto(Params& other) const;
    // Lower-cases every value in place (ASCII, whole values); keys stay.
    void lowerCaseValues();

    bool has(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& def = std::string()) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::pair<float, float> getRange(const std::string& key, std::pair<float, float> def) const;
    Vector2<float> getVector2f(const std::string& key, const Vector2<float>& def) const;
    Vector2<int> getVector2i(const std::string& key, const Vector2<int>& def) const;
    Rect<int> getRect(const std::string& key, const Rect<int>& def) const;
    Color getColor(const std::string& key, const Color& def) const;
    int getPivot(const std::string& key, int def) const;

    const Map& entries() const { return values_; }
    std::size_t size() const { return values_.size(); }

    // The pivot keyword's value, or -1 for an unknown keyword.
    static int parsePivot(const std::string& keyword);

private:
    const std::string* find(const std::string& key) const;

    Map values_;
};

} // namespace engine
