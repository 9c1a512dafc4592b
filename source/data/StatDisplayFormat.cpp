/*
 * Maps a row's format text to its enum; only exactly "percent" and "time" differ from Normal.
 */
#include "source/data/StatDisplayFormat.h"

StatDisplayFormat parseStatDisplayFormat(const std::string& text)
{
    if (text == "percent")
        return StatDisplayFormat::Percent;
    if (text == "time")
        return StatDisplayFormat::Time;
    return StatDisplayFormat::Normal;
}
