/*
 * Implements the string helpers: formatting renders into a pooled temporary buffer and copies the
 * result out, number text is split into sign, whole and fraction parts before rounding and
 * grouping, and every list parser goes through forEachCommaListItem.
 */
#include "engine/StringUtil.h"

#include "engine/TempBuffer.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

std::string vformatString(const char* format, va_list args)
{
    TempBufferGuard buffer;
    std::vsnprintf(buffer, kTempBufferSize, format, args);
    // The explicit 0 in the last slot keeps the copied text at most kTempBufferSize - 1
    // characters, whatever the formatted length.
    buffer.get()[kTempBufferSize - 1] = 0;
    return std::string(buffer.get());
}

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformatString(format, args);
    va_end(args);
    return text;
}

void formatInto(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    out = vformatString(format, args);
    va_end(args);
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

namespace {

// Fixed number conventions: grouping by 3 with ",", a leading "-" for negatives.
constexpr char kThousands = ',';
constexpr int kGrouping = 3;

bool allDigits(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits)
{
    // Walks from the last digit: each 9 becomes 0 and carries, and the first other digit is raised
    // and ends the walk. "199" becomes "200"; "99" becomes "00" and gets a leading 1, giving
    // "100".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

void formatNumber(std::string& out, const std::string& digits)
{
    std::string text = digits;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    std::string whole = text;
    std::string fraction;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) {
        whole = text.substr(0, dot);
        fraction = text.substr(dot + 1);
        // A leading dot such as ".7" gets the whole part "0", which the rounding below raises to
        // "1".
        if (whole.empty())
            whole.assign(1, '0');
    }
    // A lone "-" (empty whole part), a second dot, blanks or a sign past the first character fail
    // here, and the input is copied as it came.
    if (!allDigits(whole) || (!fraction.empty() && !allDigits(fraction))) {
        out = digits;
        return;
    }
    // Only the first fraction digit decides: "-1234.5" rounds its whole part to "1235", while
    // "2.49" stays "2".
    if (!fraction.empty() && fraction[0] >= '5')
        incrementDigits(whole); // no decimals: round half away from zero
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    // Zero is never signed: "-0.4" gives "0".
    if (whole == "0")
        negative = false;

    std::string grouped;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before digit i when the n - i digits from it to the end are a multiple of
        // 3. For "1235", n is 4 and one comma precedes index 1, giving "1,235".
        if (i > 0 && (n - i) % kGrouping == 0)
            grouped += kThousands;
        grouped += whole[i];
    }
    out.clear();
    if (negative)
        out += '-';
    out += grouped;
}

void formatDuration(int seconds, std::string& out, bool forceMinutes)
{
    const char* separator = ":";
    const int hours = seconds / 3600;
    // minutes is what remains after whole hours. 3725 seconds gives 1, 62 - 60 = 2 and 5, so
    // "1:02:05". 125 gives "2:05". 5 gives "5", or "0:05" with forceMinutes.
    const int minutes = seconds / 60 - 60 * hours;
    const int secs = seconds % 60;
    if (hours > 0)
        formatInto(out, "%d%s%02d%s%02d", hours, separator, minutes, separator, secs);
    else if (minutes > 0 || forceMinutes)
        formatInto(out, "%d%s%02d", minutes, separator, secs);
    else
        formatInto(out, "%d", secs);
}

void toLowerInPlace(std::string& text)
{
    if (text.size() > kTempBufferSize - 1)
        text.resize(kTempBufferSize - 1);
    for (char& c : text)
        c = asciiLower(c);
}

std::string toLowerCopy(const std::string& text)
{
    std::string copy = text;
    toLowerInPlace(copy);
    return copy;
}

void trimCopy(const std::string& text, std::string& out)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    out = text.substr(begin, end - begin);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The suffix is the first argument, the reverse of startsWith's order.
bool endsWith(const std::string& suffix, const std::string& text)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withSubject(const std::string& subject, const std::string& reason)
{
    if (reason.empty())
        return subject;
    // The prefix counts only when a colon follows it: subject "file" keeps "file: bad" as it is,
    // but turns "files gone" into "file: files gone".
    if (reason.size() > subject.size() && reason.compare(0, subject.size(), subject) == 0 &&
        reason[subject.size()] == ':')
        return reason;
    return subject + ": " + reason;
}

int splitCommaList(const std::string& text, std::vector<std::string>& out)
{
    // This form always lower-cases and gives no bracket pair, so every comma splits.
    return splitCommaList<std::string>(text, out, true);
}

int splitCommaList(const std::string& text, std::set<std::string>& out, bool lowerCase, char openBracket,
                   char closeBracket)
{
    const std::size_t before = out.size();
    forEachCommaListItem(text, lowerCase, openBracket, closeBracket,
                         [&out](std::string&& item) { out.insert(std::move(item)); });
    return static_cast<int>(out.size() - before);
}

std::pair<std::string, std::string> splitAtSlashPair(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return {text, std::string()};
    // Splits at the first slash only: "a/b/c" gives "a" and "b/c"; without a slash the second part
    // is empty.
    return {text.substr(0, slash), text.substr(slash + 1)};
}

void splitAtSlash(const std::string& text, std::string& first, std::string& second)
{
    auto pair = splitAtSlashPair(text);
    first = std::move(pair.first);
    second = std::move(pair.second);
}

void splitSlashPairList(std::vector<std::pair<std::string, std::string>>& out,
                        const std::string& text)
{
    std::vector<std::string> items;
    splitCommaList(text, items);
    for (const std::string& item : items)
        out.push_back(splitAtSlashPair(item));
}

int parseFloatList(std::vector<float>& out, const std::string& text)
{
    std::vector<std::string> items;
    splitCommaList(text, items);
    // The set drops repeated item texts and orders the rest, so "3,1,3" appends 1 then 3; the
    // returned count is of distinct texts.
    std::set<std::string> sorted(items.begin(), items.end());
    for (const std::string& item : sorted)
        out.push_back(static_cast<float>(std::atof(item.c_str())));
    return static_cast<int>(sorted.size());
}

int parseIntClamped(const std::string& text)
{
    // strtoll saturates to its long long limits on overflow, and those values then fall into the
    // clamps below.
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}
