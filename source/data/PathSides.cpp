/*
 * Wraps side numbers into 0..5 and turns path-ID digit strings; rotatePathIDDigits wraps each
 * digit after adding the wrapped turn.
 */
#include "source/data/PathSides.h"

#include <algorithm>

int wrapPathSide(int side)
{
    // % keeps the sign of the dividend, so -1 % 6 is -1 and the next line adds 6 to give 5.
    side %= kPathSideCount;
    return side < 0 ? side + kPathSideCount : side;
}

std::string rotatePathIDDigits(const std::string& digits, int rotation)
{
    const int r = wrapPathSide(rotation);
    std::string rotated;
    rotated.reserve(digits.size());
    // Example: "14" turned by -1 wraps the turn to 5, so 1 becomes 6 and wraps to 0, and 4 becomes
    // 9 and wraps to 3, giving "03".
    for (char c : digits)
        rotated += static_cast<char>('0' + wrapPathSide(c - '0' + r));
    // The result is in ascending digit order whatever positions the digits were moved to.
    std::sort(rotated.begin(), rotated.end());
    return rotated;
}
