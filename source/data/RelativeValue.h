// A number written with an optional sign and an optional percent sign, as the
// building descriptions use it ("-50%", "+3", "7"): the magnitude, and flags
// for what was written; the caller decides what the flags mean.
#pragma once

#include <string>

struct RelativeValue {
    float value = 0.0f;  // the magnitude; a percentage as a fraction (50% is 0.5)
    bool percent = false;
    bool minus = false;
    bool plus = false;
};

// value = the leading decimal number (atof), made positive when the text
// starts with "-" and scaled by 0.01 when it ends with "%"; "" gives 0.
RelativeValue parseRelativeValue(const std::string& text);
