/*
 * Starts the program: main turns the arguments after the program name into one command line and
 * hands run the SDL back-end factory. run builds the engine, registers it process-wide for the run
 * and deletes it afterwards; an exception escaping that is logged through reportUnhandledException
 * and turns into exit code -1.
 */
#include "dxdriver/ProcessEntry.h"

#include "dxdriver/CrashLog.h"
#include "engine/CmdLineParser.h"
#include "engine/Exception.h"

#include <exception>

namespace dxdriver {

int ProcessEntry::main(int argc, char** argv, engine::Application* (*createApplication)())
{
    // With no arguments after the program name the command line is empty.
    const std::string commandLine =
        argc > 1 ? engine::CmdLineParser::joinArguments(argc - 1, argv + 1) : std::string();
    EngineImpl::Options options;
    options.createApplication = createApplication;
    return run(commandLine, &PlatformBackends::createSdl, std::move(options));
}

int ProcessEntry::run(const std::string& commandLine, const BackendFactory& backends, EngineImpl::Options options)
{
    EngineImpl::installCrashHandling();
    try {
        auto* engine = new EngineImpl(backends(), std::move(options));
        // Registered before the run so that the report of an exception from inside it finds the
        // engine.
        engine::setEngine(engine);
        const int exitCode = engine->run(commandLine.c_str(), nullptr);
        delete engine;
        engine::setEngine(nullptr);
        return exitCode;
    } catch (const engine::Exception& e) {
        reportUnhandledException("", e.getMessage());
    } catch (const std::exception& e) {
        reportUnhandledException("std", e.what());
    } catch (...) {
        reportUnhandledException("unknown", "unknown");
    }
    // The engine stays: the process ends now, and tearing it down after an
    // exception of unknown origin could fail again.
    return -1;
}

void ProcessEntry::reportUnhandledException(const std::string& name, const std::string& text)
{
    // When the exception left backends() or the constructor, setEngine has not run yet; with no
    // engine set, nothing is logged.
    engine::Engine* engine = engine::getEngine();
    if (engine == nullptr)
        return;
    // Turned on so that the report is written even when logging was off.
    engine->setLogging(true);
    engine->log("------------------------\n");
    engine->log("UNHANDLED %s EXCEPTION\n", name.c_str());
    engine->log("------------------------\n");
    engine->log("%s", text.c_str());
    engine->log("\n------------------------\n");
    CrashLog::instance().saveLogCopy();
}

} // namespace dxdriver
