// The folders of the user's files: data (the store), state (the log and its
// crash copies) and runtime (the single-instance lock and socket). Each is
// created on first request. VH_HOME, when set, moves all three into one
// folder of its own (tests and portable use).
#pragma once

#include <string>

namespace plat {

class UserDirs {
public:
    static constexpr const char* kHomeVariable = "VH_HOME";

    explicit UserDirs(std::string product);

    // $XDG_DATA_HOME/<product> (default ~/.local/share/<product>).
    std::string dataDir();
    // $XDG_STATE_HOME/<product> (default ~/.local/state/<product>).
    std::string stateDir();
    // $XDG_RUNTIME_DIR, or a private folder <tmp>/vh-<uid> made 0700 and
    // checked to be ours and closed to others.
    std::string runtimeDir();
    // Each answers an empty path on failure; errorText tells why.
    const std::string& errorText() const { return error_; }

    // Creates path and its missing parents (mode 0700); true when it is a
    // folder afterwards.
    static bool makeFolders(const std::string& path, std::string& error);
    // Creates path 0700 when missing; true only when it is then a real folder
    // (not a link) owned by this user with no access for group or others.
    static bool makePrivateFolder(const std::string& path, std::string& error);

private:
    std::string userFolder(const char* xdgVariable, const char* homeDefault);

    std::string product_;
    std::string error_;
};

} // namespace plat
