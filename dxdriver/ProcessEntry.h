// The program's entry: installs the crash handling, creates the one engine,
// makes it the process-wide engine, runs it, deletes it and answers the exit
// code. An exception that leaves the run is written to the log as an
// unhandled exception, with a dated copy of the log, and the answer is -1.
#pragma once

#include "dxdriver/EngineImpl.h"

#include <functional>
#include <string>

namespace dxdriver {

class ProcessEntry {
public:
    using BackendFactory = std::function<PlatformBackends()>;

    // The real program: SDL back ends, the build's version strings, the
    // arguments after the program name as the command line.
    static int main(int argc, char** argv, engine::Application* (*createApplication)());

    // The same with the parts given.
    static int run(const std::string& commandLine, const BackendFactory& backends, EngineImpl::Options options);

    // The report of an exception that left the run: logging on, the
    // "UNHANDLED <name> EXCEPTION" banner with the text, then the dated copy
    // of the log. Nothing without a process-wide engine.
    static void reportUnhandledException(const std::string& name, const std::string& text);
};

} // namespace dxdriver
