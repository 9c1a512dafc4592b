// String helpers shared by the whole program: bounded printf-style formatting,
// number and duration texts, ASCII lower-casing, trimming, prefix and suffix
// tests, and the comma lists and slash pairs that data attributes use.
// Formatting and lower-casing go through the pooled 2048-character buffers, so
// their results hold at most 2047 characters.
#pragma once

#include <cstdarg>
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

// ASCII lower-casing, cut at 2047 characters.
void toLowerInPlace(std::string& text);
std::string toLowerCopy(const std::string& text);
void trimCopy(const std::string& text, std::string& out);
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& suffix, const std::string& text);
// "<subject>: <reason>", the text of an error about a file or a name. A reason
// that already begins with "<subject>:" is returned as it is; an empty one
// gives the subject alone.
std::string withSubject(const std::string& subject, const std::string& reason);

// Appends the non-empty, lower-cased items of a comma list (blanks kept) and
// returns how many were appended.
int splitCommaList(const std::string& text, std::vector<std::string>& out);
std::pair<std::string, std::string> splitAtSlashPair(const std::string& text);
void splitAtSlash(const std::string& text, std::string& first, std::string& second);
void splitSlashPairList(std::vector<std::pair<std::string, std::string>>& out,
                        const std::string& text);

// ASCII-only character helpers that never index with a negative char.
inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isSpace(char c);

// Reads a comma list of numbers: the distinct items in byte-wise order, each
// through atof. Returns how many values were appended.
int parseFloatList(std::vector<float>& out, const std::string& text);
