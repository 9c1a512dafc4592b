// The six sides of a hexagonal cell as the data speaks of them: side numbers
// wrapped into 0..5, and path IDs written as side digits turned by a number of
// sides. Turning moves every side that many steps clockwise (modulo six) and
// sorts the digits ascending again, so "05" turned by 1 is "01"; the board's
// rotatePathID and the level's path-ID limits share it.
#pragma once

#include <string>

// The number of sides of a cell.
inline constexpr int kPathSideCount = 6;

// Any side number wrapped into 0..5: -1 is 5, 7 is 1.
int wrapPathSide(int side);

// Any integer rotation is wrapped into 0..5 first. A character that is not a
// side digit is wrapped like one ('9' turned by 0 is '3'); the text is not
// validated.
std::string rotatePathIDDigits(const std::string& digits, int rotation);
