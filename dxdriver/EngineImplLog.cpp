// The process log: formatted lines with "\r\n" line ends, written to the log
// file (opened at the first line while logging is on) and to the debug output.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/CrashLog.h"
#include "engine/TempBuffer.h"
#include "platform/CrashHandler.h"
#include "platform/UserDirs.h"

#include <atomic>
#include <cstdio>

namespace dxdriver {

namespace {

const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

std::atomic<bool> g_crashHandlerInstalled{false};

} // namespace

void EngineImpl::setLogging(bool logging)
{
    logging_ = logging;
    // The file is there from the moment logging is on, so that a crash before
    // the first line still has a log to leave its report in.
    if (logging) {
        std::lock_guard<std::recursive_mutex> guard(logLock_);
        openLogFile();
    }
}

void EngineImpl::vlog(const char* format, va_list args)
{
    if (!logging_)
        return;
    std::lock_guard<std::recursive_mutex> guard(logLock_);

    TempBufferGuard formatted;
    if (format)
        std::vsnprintf(formatted, kTempBufferSize, format, args);
    formatted.get()[kTempBufferSize - 1] = '\0';

    // Line ends become "\r\n"; the result is cut where it would not fit.
    TempBufferGuard converted;
    std::size_t length = 0;
    for (const char* p = formatted.get(); *p != '\0'; ++p) {
        if (*p == '\n') {
            if (length + 2 > kTempBufferSize - 1)
                break;
            converted.get()[length++] = '\r';
        } else if (length + 1 > kTempBufferSize - 1) {
            break;
        }
        converted.get()[length++] = *p;
    }
    converted.get()[length] = '\0';

    writeLog(converted.get(), length);
    writeDebugOutput(converted.get(), length);
}

void EngineImpl::openLogFile()
{
    CrashLog& file = CrashLog::instance();
    if (file.wasOpened())
        return;
    const std::string folder = resolveLogFolder();
    const std::string path = folder.empty() ? std::string() : folder + "/" + logFileName();
    std::string product = getProductName();
    if (product.empty())
        product = ProductInfo::fromBuild().productName;
    file.open(path, folder, product, logHeader());
}

void EngineImpl::writeLog(const char* text, std::size_t length)
{
    openLogFile();
    CrashLog::instance().write(text, length);
}

void EngineImpl::writeDebugOutput(const char* text, std::size_t length)
{
    if (options_.debugOutput)
        options_.debugOutput(text, length);
}

std::string EngineImpl::resolveLogFolder()
{
    std::string error;
    if (!options_.logFolder.empty())
        return plat::UserDirs::makeFolders(options_.logFolder, error) ? options_.logFolder : std::string();
    return plat::UserDirs(getProductName()).stateDir();
}

std::string EngineImpl::logFileName()
{
    std::string name = process().executablePath();
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.empty())
        name = getProductName().empty() ? ProductInfo::fromBuild().productName : getProductName();
    // A long enough extension is replaced; otherwise ".log" is added.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot - 1 >= 3)
        return name.substr(0, dot) + ".log";
    return name + ".log";
}

// "Log file created at", then the date and time (UTC) as the system's
// default (United States English) locale writes them in full.
std::string EngineImpl::logHeader()
{
    const plat::DateTime t = clock().systemTime();
    const char* weekday = t.dayOfWeek >= 0 && t.dayOfWeek < 7 ? kWeekdays[t.dayOfWeek] : "";
    const char* month = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "";
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char date[96];
    std::snprintf(date, sizeof date, "%s, %s %d, %d", weekday, month, t.day, t.year);
    char time[48];
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s", hour12, t.minute, t.second, t.hour < 12 ? "AM" : "PM");
    return std::string("Log file created at\r\n") + date + "\r\n" + time + "\r\n\r\n";
}

std::string EngineImpl::getLogPath() const
{
    return CrashLog::instance().path();
}

bool EngineImpl::saveLogCopy()
{
    std::lock_guard<std::recursive_mutex> guard(logLock_);
    return CrashLog::instance().saveLogCopy();
}

void EngineImpl::installCrashTranslator(bool)
{
    installCrashHandling();
}

void EngineImpl::installCrashHandling()
{
    // A fault cannot be turned into an exception here: the handlers report it
    // and end the process, with or without a message box alike. What each
    // thread needs is its own stack for the handler.
    if (!g_crashHandlerInstalled.exchange(true)) {
        plat::CrashHandler::install();
        return;
    }
    plat::CrashHandler::prepareThread();
}

} // namespace dxdriver
