// Message texts with numbered inserts: %1 .. %99 take the arguments in order
// of their numbers, as text unless a printf conversion follows between
// exclamation marks (%2!d!, %1!08x!, %3!.2f!). Escapes: %% percent, %n line
// end, %t tab, %r carriage return, %0 ends the text, "% ", "%." and "%!" give
// the character itself. Results are cut at 2047 characters.
#pragma once

#include <cstdarg>
#include <string>

namespace dxdriver {

class MessageFormat {
public:
    static constexpr std::size_t kMaxLength = 2047;

    // Fills out and answers true; on a malformed text answers false with the
    // reason in error (out is then unspecified). Every number from 1 to the
    // highest one used must appear in the text, since an argument of unknown
    // type cannot be stepped over.
    static bool format(const char* text, va_list args, std::string& out, std::string& error);
};

} // namespace dxdriver
