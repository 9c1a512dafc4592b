// Turns resource names into open streams, either from loose files (file mode)
// or from the mounted archives searched in mount order (archive mode); the two
// modes never fall back to each other. Backslashes in names become forward
// slashes; archive lookups ignore ASCII case.
#pragma once

#include "engine/ArchiveLoader.h"
#include "engine/Object.h"
#include "engine/RandomAccessInputStream.h"
#include "engine/Reader.h"
#include "engine/RefPtr.h"

#include <atomic>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ResourceManager : public Object {
public:
    explicit ResourceManager(Engine* engine);

    // Mounts the archive at path; false (nothing mounted) when it cannot be opened.
    bool addArchive(const std::string& path);
    bool resourceExists(const std::string& name);
    // A new stream (reference count 0) or null.
    RandomAccessInputStream* openStream(const std::string& name);
    Reader* openReader(const std::string& name);
    // Always a loose file, whatever the mode.
    Reader* openFileReader(const std::string& name);

    void setFilesOnly(bool filesOnly) { filesOnly_ = filesOnly; }
    bool isFilesOnly() const { return filesOnly_; }
    void disableArchiveChecks() { checkDigests_ = false; }
    void enableArchiveChecks() { checkDigests_ = true; }
    bool areArchiveChecksEnabled() const { return checkDigests_; }

    std::size_t getArchiveCount() const { return archives_.size(); }
    ArchiveLoader* getArchive(std::size_t index) const { return archives_.at(index).get(); }

    static std::string normalizeName(const std::string& name);

private:
    // Loose files are opened only by relative names inside the data folder;
    // any other name is logged and treated as missing.
    bool isRefusedFile(const std::string& normal) const;

    Engine* engine_;
    std::vector<RefPtr<ArchiveLoader>> archives_;
    std::atomic<bool> filesOnly_{false};
    std::atomic<bool> checkDigests_{true};
};

} // namespace engine
