// String helpers shared by the whole program: bounded printf-style formatting,
// number and duration texts, ASCII lower-casing, trimming, prefix and suffix
// tests, and the comma lists and slash pairs that data attributes use.
// Formatting and lower-casing go through the pooled 2048-character buffers, so
// their results hold at most 2047 characters.
#pragma once

#include <cstdarg>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if defined(__GNUC__)
#define VH_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VH_PRINTF(fmt, args)
#endif

std::string formatString(const char* format, ...) VH_PRINTF(1, 2);
std::string vformatString(const char* format, va_list args) VH_PRINTF(1, 0);
void formatInto(std::string& out, const char* format, ...) VH_PRINTF(2, 3);

// Digits with thousands grouping ("1234567" -> "1,234,567", "-1234.5" ->
// "-1,235"). Text that is not a decimal number is copied unchanged.
void formatNumber(std::string& out, const std::string& digits);
// "H:mm:ss" with hours, else "m:ss" (minutes or forceMinutes), else "s".
// Hours are not limited to 23.
void formatDuration(int seconds, std::string& out, bool forceMinutes);

// ASCII-only character helpers that never index with a negative char.
inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isSpace(char c);

// ASCII lower-casing, cut at 2047 characters.
void toLowerInPlace(std::string& text);
std::string toLowerCopy(const std::string& text);
// A decimal integer as atoi reads it (leading blanks, a sign, the digits up
// to the first other character; 0 for none), clamped to the int range
// instead of atoi's undefined result on overflow.
int parseIntClamped(const std::string& text);
void trimCopy(const std::string& text, std::string& out);
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& suffix, const std::string& text);
// "<subject>: <reason>", the text of an error about a file or a name. A reason
// that already begins with "<subject>:" is returned as it is; an empty one
// gives the subject alone.
std::string withSubject(const std::string& subject, const std::string& reason);

// The comma-list rule of every list attribute. Character by character: an
// opening bracket raises the depth, a closing one lowers it (never below 0);
// a comma at depth 0 ends an item and belongs to none; every other character
// (brackets and commas inside brackets too) goes into the item, lower-cased
// when asked. Items are never trimmed, empty items are dropped. Without a
// bracket pair ('\0', the default) every comma splits. Calls add(item) for
// each item in order and returns how many items there were.
template <class Add>
int forEachCommaListItem(const std::string& text, bool lowerCase, char openBracket, char closeBracket, Add add)
{
    int items = 0;
    int depth = 0;
    std::string item;
    for (char c : text) {
        if (openBracket != '\0' && c == openBracket) {
            ++depth;
        } else if (closeBracket != '\0' && c == closeBracket) {
            if (depth > 0)
                --depth;
        } else if (c == ',' && depth == 0) {
            if (!item.empty()) {
                add(std::move(item));
                ++items;
            }
            item.clear();
            continue;
        }
        item += lowerCase ? asciiLower(c) : c;
    }
    if (!item.empty()) {
        add(std::move(item));
        ++items;
    }
    return items;
}

// The list form: appends the non-empty, lower-cased items (blanks kept), every
// comma splitting, and returns how many were appended.
int splitCommaList(const std::string& text, std::vector<std::string>& out);
// The set form: inserts the items, lower-cased when asked, into the set
// without clearing it; commas inside the bracket pair (none by default) do
// not split. Returns how many names the set gained (duplicates collapse).
int splitCommaList(const std::string& text, std::set<std::string>& out, bool lowerCase,
                   char openBracket = '\0', char closeBracket = '\0');
// The record form: appends one Record made from each item's text, in order.
// Returns how many were appended.
template <class Record>
int splitCommaList(const std::string& text, std::vector<Record>& out, bool lowerCase, char openBracket = '\0',
                   char closeBracket = '\0')
{
    return forEachCommaListItem(text, lowerCase, openBracket, closeBracket,
                                [&out](std::string&& item) { out.emplace_back(std::move(item)); });
}

std::pair<std::string, std::string> splitAtSlashPair(const std::string& text);
void splitAtSlash(const std::string& text, std::string& first, std::string& second);
void splitSlashPairList(std::vector<std::pair<std::string, std::string>>& out,
                        const std::string& text);

// Reads a comma list of numbers: the distinct items in byte-wise order, each
// through atof. Returns how many values were appended.
int parseFloatList(std::vector<float>& out, const std::string& text);
