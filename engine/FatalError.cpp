/*
 * Formats fatal-error texts into a bounded buffer and passes them to reportFatalError. That
 * routine adds the location and writes the banner. It then throws at once (inside an XML parse or
 * off the main thread), or tells the signal's listeners, may show the box, and throws or exits.
 * The XML parse depth is kept per thread, so a parse on a loader thread never changes what the
 * main thread does.
 */
#include "engine/FatalError.h"

#include "engine/Engine.h"
#include "engine/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace engine {

const char* const kUnspecifiedLocation = "unspecified";

namespace {

// Per thread, so a parse running on a loader thread leaves other threads' reports unchanged.
thread_local int t_xmlParseDepth = 0;

// Static initialisation runs on the main thread.
const std::thread::id g_processMainThread = std::this_thread::get_id();

void writeDebug(Engine* engine, const std::string& text)
{
    if (engine)
        engine->debugPrint("%s", text.c_str());
    else
        std::fputs(text.c_str(), stderr);
}

} // namespace

FatalErrorSignal& fatalErrorSignal()
{
    static FatalErrorSignal signal;
    return signal;
}

int getXmlParseDepth()
{
    return t_xmlParseDepth;
}

void enterXmlParse()
{
    ++t_xmlParseDepth;
}

void leaveXmlParse()
{
    --t_xmlParseDepth;
}

bool onMainThread()
{
    if (Engine* engine = getEngine())
        return engine->isMainThread();
    return std::this_thread::get_id() == g_processMainThread;
}

void reportFatalError(const char* location, unsigned int line, ERROR_ACTION actions,
                      const std::string& message)
{
    std::string text = message;
    // Compared by address, so only the front ends' own constant skips the location line; a null
    // location skips it too.
    if (location && location != kUnspecifiedLocation)
        text += formatString("\nERROR LOCATION:   %s(%u)", location, line);

    Engine* engine = getEngine();
    if (actions & ERROR_ACTION_DEBUGOUT) {
        writeDebug(engine, "\n\n-----------FATAL ERROR-----------\n");
        writeDebug(engine, text);
        writeDebug(engine, "\n------------------------------------\n");
    }

    // Inside an XML parse the parse adds its context and reports the error;
    // on a worker thread the thread's owner reports it on the main thread.
    if (getXmlParseDepth() > 0 || !onMainThread())
        throw Exception(text);

    {
        // Listeners may disconnect themselves (or others) while being told.
        FatalErrorSignal listeners(fatalErrorSignal());
        listeners.emit(location ? location : kUnspecifiedLocation, line, actions, text);
    }

    // With ERROR_ACTION_ALL (0x1F) the box shows and the THROW bit then throws, so the general
    // front ends never reach the exit; NO_BOX (0x1C) skips the box and throws.
    if ((actions & ERROR_ACTION_MESSAGEBOX) && engine)
        engine->messageBox("FATAL ERROR!", "%s", text.c_str());

    if (actions & ERROR_ACTION_THROW)
        throw Exception(text);

    // Reached only when the THROW bit is clear, which only vfatalError's callers can choose.
    std::exit(-1);
}

namespace {

std::string formatFatalText(const char* format, va_list args)
{
    std::vector<char> buffer(kFatalErrorFormatBuffer);
    std::vsnprintf(buffer.data(), buffer.size(), format ? format : "", args);
    // vsnprintf cuts longer texts at 49,999 characters; zeroing the last byte keeps the string
    // ending inside the buffer.
    buffer.back() = 0;
    return std::string(buffer.data());
}

} // namespace

void vfatalError(const char* location, unsigned int line, ERROR_ACTION actions, const char* format,
                 va_list args)
{
    reportFatalError(location, line, actions, formatFatalText(format, args));
}

void fatalError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatFatalText(format, args);
    va_end(args);
    reportFatalError(kUnspecifiedLocation, 0, ERROR_ACTION_ALL, text);
}

void fatalErrorAt(const char* file, unsigned int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatFatalText(format, args);
    va_end(args);
    reportFatalError(file, line, ERROR_ACTION_ALL, text);
}

void fatalErrorNoBox(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatFatalText(format, args);
    va_end(args);
    reportFatalError(kUnspecifiedLocation, 0, ERROR_ACTION_NO_BOX, text);
}

} // namespace engine
