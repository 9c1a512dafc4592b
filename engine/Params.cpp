/*
 * Holds attribute text under lower-cased keys and parses it on every get: each getter goes through
 * find, which lower-cases the asked key too, and returns the caller's default when the key is
 * missing. The parsers (atof, sscanf, parseIntClamped) differ on unreadable text, so what a bad
 * value yields depends on the getter, as noted at each one.
 */
#include "engine/Params.h"

#include "engine/StringUtil.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void Params::set(const std::string& key, const std::string& value)
{
    // Keys are lower-cased here, so "Width" and "width" name one entry and a later set replaces
    // the earlier value.
    values_[toLowerCopy(key)] = value;
}

void Params::copyInto(Params& other) const
{
    // Keys are already lower-cased, so they are copied as they stand.
    for (const auto& [key, value] : values_)
        other.values_[key] = value;
}

void Params::lowerCaseValues()
{
    // Not through toLowerInPlace: a value may be longer than its 2047
    // characters, and lower-casing must not cut it.
    for (auto& entry : values_)
        for (char& c : entry.second)
            c = asciiLower(c);
}

const std::string* Params::find(const std::string& key) const
{
    auto it = values_.find(toLowerCopy(key));
    return it == values_.end() ? nullptr : &it->second;
}

bool Params::has(const std::string& key) const
{
    return find(key) != nullptr;
}

std::string Params::getString(const std::string& key, const std::string& def) const
{
    const std::string* value = find(key);
    return value ? *value : def;
}

int Params::getInt(const std::string& key, int def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    // The default covers only a missing key; any present text goes to parseIntClamped, and its
    // result is returned.
    return parseIntClamped(*value);
}

float Params::getFloat(const std::string& key, float def) const
{
    const std::string* value = find(key);
    // atof gives 0 for text that does not begin with a number, so "abc" yields 0.0f, not def.
    return value ? static_cast<float>(std::atof(value->c_str())) : def;
}

bool Params::getBool(const std::string& key, bool def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    // Case-sensitive: "True" or "1" fall back to def unless lowerCaseValues has run first.
    if (*value == "true")
        return true;
    if (*value == "false")
        return false;
    return def;
}

// "(min, max)", or one number for both ends; a value that does not read as
// a number keeps the default range (a bracketed end that does not read keeps
// the default's end).
std::pair<float, float> Params::getRange(const std::string& key, std::pair<float, float> def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    if (!value->empty() && (*value)[0] == '(') {
        std::pair<float, float> r = def;
        // sscanf stops at the first mismatch and its count is ignored: "(2, x)" gives 2 and
        // def.second.
        std::sscanf(value->c_str(), "( %f , %f )", &r.first, &r.second);
        return r;
    }
    // A value that is no number keeps the whole default: a slip of the pen
    // must not narrow a spread to nothing.
    float min = def.first;
    if (std::sscanf(value->c_str(), "%f", &min) != 1)
        return def;
    // A single number fills both ends: "3.5" gives (3.5, 3.5).
    return {min, min};
}

Vector2<float> Params::getVector2f(const std::string& key, const Vector2<float>& def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    Vector2<float> v = def;
    // Partial reads keep the default for the rest: "5" gives x 5 and def.y.
    std::sscanf(value->c_str(), " %f , %f ", &v.x, &v.y);
    return v;
}

Vector2<int> Params::getVector2i(const std::string& key, const Vector2<int>& def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    Vector2<int> v = def;
    std::sscanf(value->c_str(), " %d , %d ", &v.x, &v.y);
    return v;
}

Rect<int> Params::getRect(const std::string& key, const Rect<int>& def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    Rect<int> r = def;
    // As with the vectors, fields after the first unreadable one keep def's values.
    std::sscanf(value->c_str(), " %d , %d , %d , %d ", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

Color Params::getColor(const std::string& key, const Color& def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    int n[4] = {0, 0, 0, 0};
    const int read = std::sscanf(value->c_str(), " %d , %d , %d , %d ", &n[0], &n[1], &n[2], &n[3]);
    // Fewer than three numbers keep the whole default.
    if (read < 3)
        return def;
    const float k = 1.0f / 255.0f;
    Color c = def;
    // No clamping: "255, 128, 0" gives r 1, g about 0.502, b 0 and def's alpha, while 510 would
    // give 2.0.
    c.r = static_cast<float>(n[0]) * k;
    c.g = static_cast<float>(n[1]) * k;
    c.b = static_cast<float>(n[2]) * k;
    if (read == 4)
        c.a = static_cast<float>(n[3]) * k;
    return c;
}

int Params::parsePivot(const std::string& keyword)
{
    static const char* const names[] = {"upperleft",  "center",     "bottomcenter", "topcenter",
                                        "upperright", "lowerleft", "lowerright"};
    const std::string lower = toLowerCopy(keyword);
    // The index is the Pivot value: names lists the keywords in the enum's order, seven in all.
    for (int i = 0; i < 7; ++i)
        if (lower == names[i])
            return i;
    return -1;
}

int Params::getPivot(const std::string& key, int def) const
{
    const std::string* value = find(key);
    if (!value)
        return def;
    const int pivot = parsePivot(*value);
    // An unknown keyword keeps def rather than -1.
    return pivot < 0 ? def : pivot;
}

} // namespace engine
