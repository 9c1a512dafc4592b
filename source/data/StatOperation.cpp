/*
 * Defines the five arithmetic operations a statistics formula can apply, each a stateless constant
 * object, and looks one up by name. StatFormula points at these shared objects.
 */
#include "source/data/StatOperation.h"

namespace {

class floatadd : public StatOperation {
public:
    float apply(float a, float b) const override { return a + b; }
    const char* getName() const override { return "add"; }
};

class floatsubtract : public StatOperation {
public:
    float apply(float a, float b) const override { return a - b; }
    const char* getName() const override { return "subtract"; }
};

class floatmultiply : public StatOperation {
public:
    float apply(float a, float b) const override { return a * b; }
    const char* getName() const override { return "multiply"; }
};

class floatdivide : public StatOperation {
public:
    // A zero divisor yields 0 instead of a division.
    float apply(float a, float b) const override { return b == 0.0f ? 0.0f : a / b; }
    const char* getName() const override { return "divide"; }
};

class floatpercent : public StatOperation {
public:
    // The ratio scaled to a percentage: 3 and 4 give 75, and a zero divisor gives 0.
    float apply(float a, float b) const override { return b == 0.0f ? 0.0f : a / b * 100.0f; }
    const char* getName() const override { return "percent"; }
};

const floatadd kAdd;
const floatsubtract kSubtract;
const floatmultiply kMultiply;
const floatdivide kDivide;
const floatpercent kPercent;

} // namespace

const StatOperation& statOperationByName(const std::string& name)
{
    // Add is not in this list: it is the answer for "add" and for any name that matches none of
    // the four, including an empty name or a different case such as "Divide".
    for (const StatOperation* operation : {static_cast<const StatOperation*>(&kSubtract),
                                           static_cast<const StatOperation*>(&kMultiply),
                                           static_cast<const StatOperation*>(&kDivide),
                                           static_cast<const StatOperation*>(&kPercent)}) {
        if (name == operation->getName())
            return *operation;
    }
    return kAdd;
}
