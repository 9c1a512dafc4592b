// The process log file and its dated crash copy. The file is opened at most
// once per log (at the first write while logging is on), replaces an earlier
// file of the same name, and is held exclusively: a second copy of the program
// that finds it held writes no file. The crash handler (plat::CrashHandler)
// shares the open file, so that a fault can still write its last words into
// it and copy it. One object per process.
#pragma once

#include <mutex>
#include <string>

namespace dxdriver {

class CrashLog {
public:
    static CrashLog& instance();

    // Closes an open file and forgets that one was opened: the next open
    // starts a new log. A new engine does this when it is constructed.
    void reset();

    // Opens the log file (creating its folder is the caller's business) and
    // writes the header; names the folder and product of crash copies. Does
    // nothing after the first attempt since the last reset, failed or not.
    // True when the file is open afterwards.
    bool open(const std::string& path, const std::string& copyFolder, const std::string& product,
              const std::string& header);
    bool wasOpened() const;
    bool isOpen() const;
    const std::string& path() const { return path_; }

    // Writes the bytes to the open file; nothing when none is open.
    void write(const char* text, std::size_t length);

    // Writes the "Saving off log file to <copy>" line, closes the file and
    // copies it to <copy folder>/<product>_yyMMdd_HHmmss.log (UTC). Later
    // writes reach no file. False when no file was open or the copy failed.
    bool saveLogCopy();

    // Closes the file without a copy.
    void close();

private:
    CrashLog() = default;

    mutable std::mutex lock_;
    bool opened_ = false;
    std::string path_;
};

} // namespace dxdriver
