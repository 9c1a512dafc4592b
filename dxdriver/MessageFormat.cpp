/*
 * Expands message texts with numbered inserts into a string in two passes. format first scans the
 * text into Pieces (literal runs and inserts), and parseConversion checks each !...! conversion,
 * so that one Kind is recorded per insert number. format then reads each variadic argument once,
 * in number order, into a Value. Finally render turns each insert into text with snprintf, and
 * everything is appended to out up to kMaxLength characters. A malformed text stops at its first
 * problem, with the reason in error.
 */
#include "dxdriver/MessageFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace dxdriver {

namespace {

// The va_arg type an insert number reads; None marks a number not yet seen in the text, or a
// conversion that was rejected.
enum class Kind { None, Text, Int, Long, LongLong, Unsigned, UnsignedLong, UnsignedLongLong, Double, Pointer };

// One element of the output in text order: a literal run (index 0) or an insert of argument index,
// printed with conversion, or copied as a plain string when conversion is empty.
struct Piece {
    std::string literal; // used when index is 0
    int index = 0;
    std::string conversion; // printf conversion without '%', empty for plain text
};

// One argument read from the list; only the member that matches kind is set, signed kinds in i and
// unsigned ones in u.
struct Value {
    Kind kind = Kind::None;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0.0;
    const char* s = nullptr;
    const void* p = nullptr;
};

bool isFlag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks a conversion such as "08lx" and rewrites it for printf ("I64d"
// becomes "lld"); answers the argument kind, or None when it is not one
// conversion of a supported type.
Kind parseConversion(const std::string& spec, std::string& printfSpec)
{
    // Steps over flags, then width, then precision; head keeps them unchanged for the printf spec.
    // Example: in "08lx" i stops at 2 and head is "08".
    std::size_t i = 0;
    while (i < spec.size() && isFlag(spec[i]))
        ++i;
    while (i < spec.size() && isDigit(spec[i]))
        ++i;
    if (i < spec.size() && spec[i] == '.') {
        ++i;
        while (i < spec.size() && isDigit(spec[i]))
            ++i;
    }
    const std::string head = spec.substr(0, i);
    // Size prefixes; the Windows ones name fixed widths.
    struct Size {
        const char* written;
        const char* printf;
        int longs;
        bool shortSize;
    };
    // Longer prefixes come before their shorter forms (ll before l, hh before h) because the first
    // match wins. longs counts the l's so the conversion can pick int, long or long long. I32
    // writes no prefix. Example: for "I64d", I64 matches, i moves to 3, printfSpec becomes "lld"
    // and the kind is LongLong.
    static constexpr Size kSizes[] = {
        {"I64", "ll", 2, false}, {"I32", "", 0, false}, {"ll", "ll", 2, false},
        {"l", "l", 1, false},    {"hh", "hh", 0, true}, {"h", "h", 0, true},
    };
    const char* length = "";
    int longs = 0;
    bool shortSize = false;
    for (const Size& size : kSizes) {
        const std::size_t n = std::strlen(size.written);
        if (spec.compare(i, n, size.written) == 0) {
            length = size.printf;
            longs = size.longs;
            shortSize = size.shortSize;
            i += n;
            break;
        }
    }
    // Exactly one conversion character must remain, so an empty spec or one with trailing
    // characters such as "dx" gives None.
    if (i + 1 != spec.size())
        return Kind::None;
    const char conversion = spec[i];
    printfSpec = head + length + conversion;
    switch (conversion) {
    case 'd':
    case 'i':
        // h and hh leave longs at 0, so the argument is read as an int or unsigned and printf
        // narrows it.
        return longs == 2 ? Kind::LongLong : longs == 1 ? Kind::Long : Kind::Int;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return longs == 2 ? Kind::UnsignedLongLong : longs == 1 ? Kind::UnsignedLong : Kind::Unsigned;
    case 'c':
        // %c takes its character as an int; h and hh are accepted here, but l sizes are refused.
        return longs == 0 ? Kind::Int : Kind::None;
    case 's':
        return longs == 0 && !shortSize ? Kind::Text : Kind::None;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        return longs == 0 && !shortSize ? Kind::Double : Kind::None;
    case 'p':
        return longs == 0 && !shortSize ? Kind::Pointer : Kind::None;
    default:
        return Kind::None;
    }
}

std::string render(const Piece& piece, const Value& value)
{
    // A bare insert without !...! is copied as it stands, and a null string gives empty text.
    if (piece.conversion.empty())
        return value.s ? value.s : "";
    const std::string format = "%" + piece.conversion;
    // snprintf truncates at the buffer size, so one insert yields at most kMaxLength characters.
    char buffer[MessageFormat::kMaxLength + 1];
    switch (value.kind) {
    case Kind::Text:
        std::snprintf(buffer, sizeof buffer, format.c_str(), value.s ? value.s : "");
        break;
    case Kind::Int:
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(value.i));
        break;
    case Kind::Long:
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long>(value.i));
        break;
    case Kind::LongLong:
        std::snprintf(buffer, sizeof buffer, format.c_str(), value.i);
        break;
    case Kind::Unsigned:
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned>(value.u));
        break;
    case Kind::UnsignedLong:
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long>(value.u));
        break;
    case Kind::UnsignedLongLong:
        std::snprintf(buffer, sizeof buffer, format.c_str(), value.u);
        break;
    case Kind::Double:
        std::snprintf(buffer, sizeof buffer, format.c_str(), value.d);
        break;
    case Kind::Pointer:
        std::snprintf(buffer, sizeof buffer, format.c_str(), value.p);
        break;
    case Kind::None:
        buffer[0] = '\0';
        break;
    }
    return buffer;
}

} // namespace

// Nothing is read from args until the whole text has been checked, so a malformed text never
// consumes arguments.
bool MessageFormat::format(const char* text, va_list args, std::string& out, std::string& error)
{
    out.clear();
    error.clear();
    const std::string source = text ? text : "";

    // Split the text into literal runs and inserts, and learn each argument's kind.
    std::vector<Piece> pieces;
    // Indexed by insert number. One or two digits limit the numbers to 1..99, so 100 slots cover
    // them and slot 0 stays unused.
    std::vector<Kind> kinds(100, Kind::None);
    int highest = 0;
    std::string literal;
    auto flushLiteral = [&] {
        if (!literal.empty()) {
            pieces.push_back(Piece{literal, 0, {}});
            literal.clear();
        }
    };
    std::size_t i = 0;
    bool stopped = false;
    while (i < source.size() && !stopped) {
        const char c = source[i];
        if (c != '%') {
            literal += c;
            ++i;
            continue;
        }
        // A '%' in the last position has no character after it to give it a meaning.
        if (i + 1 >= source.size()) {
            error = "a lone % ends the text";
            return false;
        }
        const char next = source[i + 1];
        // A digit from 1 to 9 starts an insert, and a following digit is always taken too. So
        // "%15" is insert 15, and insert 1 followed by the character 5 needs a conversion, as in
        // "%1!s!5".
        if (next >= '1' && next <= '9') {
            int index = next - '0';
            i += 2;
            if (i < source.size() && isDigit(source[i])) {
                index = index * 10 + (source[i] - '0');
                ++i;
            }
            Piece piece{{}, index, {}};
            // Without !...! the insert reads a const char*.
            Kind kind = Kind::Text;
            if (i < source.size() && source[i] == '!') {
                // The conversion runs up to the next '!', so a spec can never contain '!' itself.
                const std::size_t close = source.find('!', i + 1);
                if (close == std::string::npos) {
                    error = "insert %" + std::to_string(index) + " has no closing '!'";
                    return false;
                }
                const std::string spec = source.substr(i + 1, close - i - 1);
                kind = parseConversion(spec, piece.conversion);
                if (kind == Kind::None) {
                    error = "insert %" + std::to_string(index) + " has an unsupported conversion !" + spec + "!";
                    return false;
                }
                i = close + 1;
            }
            // A number may appear several times, but only with one kind, since its argument is
            // read once. %1 and %1!s! agree because both are Text.
            if (kinds[static_cast<std::size_t>(index)] != Kind::None &&
                kinds[static_cast<std::size_t>(index)] != kind) {
                error = "insert %" + std::to_string(index) + " is used with two types";
                return false;
            }
            kinds[static_cast<std::size_t>(index)] = kind;
            if (index > highest)
                highest = index;
            flushLiteral();
            pieces.push_back(piece);
            continue;
        }
        i += 2;
        switch (next) {
        case '0':
            // %0 ends the scan, and the rest of the text is ignored, inserts included.
            stopped = true;
            break;
        case 'n':
            literal += '\n';
            break;
        case 't':
            literal += '\t';
            break;
        case 'r':
            literal += '\r';
            break;
        case '%':
        case ' ':
        case '.':
        case '!':
            literal += next;
            break;
        default:
            error = std::string("unknown escape %") + next;
            return false;
        }
    }
    flushLiteral();

    // Arguments lie one after another with no sizes stored, so an unused number in the middle
    // would leave the place of every later one unknown. For example, "%1 %3" is refused.
    for (int n = 1; n <= highest; ++n) {
        if (kinds[static_cast<std::size_t>(n)] == Kind::None) {
            error = "insert %" + std::to_string(n) + " is not used, so the arguments after it cannot be read";
            return false;
        }
    }

    // Read the arguments in the order of their numbers.
    std::vector<Value> values(static_cast<std::size_t>(highest) + 1);
    // Walks a copy, so args itself is not advanced for the caller.
    va_list walk;
    va_copy(walk, args);
    // Reads in number order, not text order: for "%2!d! of %1" the first argument is taken as a
    // string and the second as an int.
    for (int n = 1; n <= highest; ++n) {
        Value& v = values[static_cast<std::size_t>(n)];
        v.kind = kinds[static_cast<std::size_t>(n)];
        switch (v.kind) {
        case Kind::Text:
            v.s = va_arg(walk, const char*);
            break;
        case Kind::Int:
            v.i = va_arg(walk, int);
            break;
        case Kind::Long:
            v.i = va_arg(walk, long);
            break;
        case Kind::LongLong:
            v.i = va_arg(walk, long long);
            break;
        case Kind::Unsigned:
            v.u = va_arg(walk, unsigned);
            break;
        case Kind::UnsignedLong:
            v.u = va_arg(walk, unsigned long);
            break;
        case Kind::UnsignedLongLong:
            v.u = va_arg(walk, unsigned long long);
            break;
        case Kind::Double:
            v.d = va_arg(walk, double);
            break;
        case Kind::Pointer:
            v.p = va_arg(walk, const void*);
            break;
        case Kind::None:
            break;
        }
    }
    va_end(walk);

    // Stops at the first piece that brings out to kMaxLength and cuts there. For example, a
    // 2040-character literal followed by a 10-character insert ends at 2047 characters.
    for (const Piece& piece : pieces) {
        if (piece.index == 0)
            out += piece.literal;
        else
            out += render(piece, values[static_cast<std::size_t>(piece.index)]);
        if (out.size() >= kMaxLength) {
            out.resize(kMaxLength);
            break;
        }
    }
    return true;
}

} // namespace dxdriver
