// The arithmetic of the statistics screen's formulas: stateless operations
// on two floats, one shared instance per kind, found by name.
#pragma once

#include <string>

class StatOperation {
public:
    virtual ~StatOperation() = default;
    virtual float apply(float a, float b) const = 0;
    // "add", "subtract", "multiply", "divide" or "percent".
    virtual const char* getName() const = 0;
};

// The shared operation of the name, compared exactly: "add" (a + b),
// "subtract" (a - b), "multiply" (a * b), "divide" (a / b) and "percent"
// (a / b * 100), the last two giving 0 when b is 0. Any other text, the
// empty one too, gives "add".
const StatOperation& statOperationByName(const std::string& name);
