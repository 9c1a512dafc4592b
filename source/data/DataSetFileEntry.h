// One file of a dataset list: its path, the name its loading job shows, its
// job flags, and whether it is a theme file (read into the dataset's theme)
// rather than a dataset file.
#pragma once

#include <cstdint>
#include <string>

struct DataSetFileEntry {
    // The job may not let the owner update while it runs ("noupdate").
    static constexpr uint32_t kNoUpdate = 1;
    // The loader pauses before the job until the owner resumes it ("wait").
    static constexpr uint32_t kWait = 2;

    std::string file;
    std::string description;
    uint32_t flags = 0;
    bool theme = false;
};
