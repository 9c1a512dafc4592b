// The last words of a crashing process. Signal handlers for SIGSEGV, SIGBUS,
// SIGFPE, SIGILL and SIGABRT run on an alternate stack and use only
// async-signal-safe calls on text and paths prepared beforehand: they write
// the fatal-error banner with the fault described in the Windows wording
// (through the registered writer, or straight into the log file), then
// "PROGRAM EXITED WITH UNHANDLED EXCEPTION" into the log file, save the dated
// crash copy of the log, and end the process with _exit(255).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

class CrashHandler {
public:
    // Writes already formatted bytes somewhere (the log's output); called from
    // the signal handler, so it may use async-signal-safe calls only.
    using Writer = void (*)(const char* text, std::size_t length, void* user);

    // Installs the handlers and an alternate stack for the calling thread.
    static bool install();
    // Gives the calling thread its own alternate stack (each thread that may
    // fault needs one; it is freed when the thread ends).
    static bool prepareThread();
    // Puts the default handling back.
    static void uninstall();

    // Where the banner goes; without a writer it is written (with "\r\n" line
    // ends) into the log file when one is set.
    static void setWriter(Writer writer, void* user);
    // The open log file (descriptor and path), or -1 and null when none is open.
    static void setLogFile(int fd, const char* path);
    static int logFd();
    // Where crash copies go: <folder>/<product>_yyMMdd_HHmmss.log. False when
    // the resulting path would be too long.
    static bool setCrashCopy(const char* folder, const char* product);

    // When a log file is set: writes "\r\n------------\r\nSaving off log file to "
    // and the copy's path into it, closes it (logFd() becomes -1) and copies it
    // to the dated crash copy (time in UTC). False when there was no log file
    // or the copy failed. Async-signal-safe.
    static bool saveLogCopy();

    // The Windows exception code that stands for a signal and its si_code.
    static std::uint32_t exceptionCode(int signal, int code, bool stackOverflow);
    // The fault's description: "Access Violation trying to read from 0x..."
    // (or "write to") for access violations, else "<NAME> at 0x<address>,
    // code 0x<code>". Answers the length written (always terminated).
    static std::size_t describe(std::uint32_t code, bool write, std::uintptr_t faultAddress,
                                std::uintptr_t instructionAddress, char* out, std::size_t size);
    // The crash copy's file name for a time: <product>_yyMMdd_HHmmss.log.
    static std::size_t copyName(std::int64_t unixSeconds, char* out, std::size_t size);
};

} // namespace plat
