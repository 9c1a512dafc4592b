// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full path of a name below the folder.
    std::string file(const std::string& relative) const;
    // Writes bytes to a file below the folder, creating its folders; returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    static std::string read(const std::string& path);
    static bool exists(const std::string& path);
    // The names (not paths) in a folder that start with the prefix.
    static std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix);

private:
    std::string path_;
};

} // namespace testsupport
