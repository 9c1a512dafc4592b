// The one routine that ends on broken data or broken invariants: it logs a
// banner, tells the listeners of the process-wide error signal (main thread
// only), may show a message box, and then throws engine::Exception or ends the
// process. Inside an XML parse it only throws, so that the parse can add the
// file's name to the text. printf-style front ends format the message.
#pragma once

#include "engine/StringUtil.h"
#include "engine/sigslot.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace engine {

// What the routine does; the bits travel to the signal's listeners as they are.
enum ERROR_ACTION : uint32_t {
    ERROR_ACTION_NONE = 0x0,
    ERROR_ACTION_NOTIFY = 0x1,     // nothing in the routine; for the listeners
    ERROR_ACTION_MESSAGEBOX = 0x2, // show "FATAL ERROR!" with the text
    ERROR_ACTION_RESERVED = 0x4,   // nothing in the routine; for the listeners
    ERROR_ACTION_DEBUGOUT = 0x8,   // banner and text through the engine's debug output
    ERROR_ACTION_THROW = 0x10,     // throw engine::Exception; without it the process exits (-1)
    ERROR_ACTION_ALL = 0x1F,       // the general front ends
    ERROR_ACTION_NO_BOX = 0x1C,    // the data layer's front end and worker threads' translator
};

constexpr ERROR_ACTION operator|(ERROR_ACTION a, ERROR_ACTION b)
{
    return static_cast<ERROR_ACTION>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr ERROR_ACTION operator&(ERROR_ACTION a, ERROR_ACTION b)
{
    return static_cast<ERROR_ACTION>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr ERROR_ACTION operator~(ERROR_ACTION a)
{
    return static_cast<ERROR_ACTION>(~static_cast<uint32_t>(a));
}

// The location the front ends pass when they have none; recognised by address.
extern const char* const kUnspecifiedLocation;

// Size of the front ends' format buffer: texts are cut at 49,999 characters.
constexpr std::size_t kFatalErrorFormatBuffer = 50000;

// (source location, line, actions, complete text).
using FatalErrorSignal = sigslot::signal4<const char*, unsigned int, ERROR_ACTION, const std::string&>;

// The process-wide error signal. It is emitted only on the main thread.
FatalErrorSignal& fatalErrorSignal();

// Never returns normally. The message is used as text, never as a format.
[[noreturn]] void reportFatalError(const char* location, unsigned int line, ERROR_ACTION actions,
                                   const std::string& message);

[[noreturn]] void fatalError(const char* format, ...) VH_PRINTF(1, 2);
[[noreturn]] void fatalErrorAt(const char* file, unsigned int line, const char* format, ...)
    VH_PRINTF(3, 4);
// The data layer's front end: everything but the message box (0x1C).
[[noreturn]] void fatalErrorNoBox(const char* format, ...) VH_PRINTF(1, 2);
[[noreturn]] void vfatalError(const char* location, unsigned int line, ERROR_ACTION actions,
                              const char* format, va_list args) VH_PRINTF(4, 0);

// The calling thread's XML parse depth (kept by parseXmlWithReport).
int getXmlParseDepth();
void enterXmlParse();
void leaveXmlParse();

// True on the main thread: the engine's answer when an engine exists, else the
// thread that ran the program's static initialisation.
bool onMainThread();

} // namespace engine
