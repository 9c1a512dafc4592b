/*
 * Finds the user's data, state and runtime folders, creates them, and records in error_ why one
 * could not be had. dataDir and stateDir share userFolder, which builds the path from VH_HOME, an
 * XDG variable or the home folder and creates it with makeFolders. runtimeDir prefers VH_HOME,
 * then an existing XDG_RUNTIME_DIR. Otherwise it uses a per-user folder under the temporary
 * directory, which makePrivateFolder checks.
 */
#include "platform/UserDirs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string homeFolder()
{
    // HOME wins over the password database; an empty HOME counts as unset.
    std::string home = env("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return std::string();
}

} // namespace

UserDirs::UserDirs(std::string product)
    : product_(std::move(product))
{
}

bool UserDirs::makeFolders(const std::string& path, std::string& error)
{
    if (path.empty()) {
        error = "empty folder name";
        return false;
    }
    // Creates each prefix that ends before a slash and then the whole path; e.g. /a/b gives /a and
    // then /a/b. Starting at 1 means a leading slash never yields an empty name, and existing
    // folders pass through EEXIST.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') {
            continue;
        }
        const std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st{};
    // The last mkdir also passes with EEXIST when path is a file, so this check tells the two
    // apart.
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    return true;
}

bool UserDirs::makePrivateFolder(const std::string& path, std::string& error)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    // lstat rather than stat, so a symbolic link standing in for the folder fails the type check
    // instead of being followed.
    if (lstat(path.c_str(), &st) != 0) {
        error = "cannot inspect " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    if (st.st_uid != geteuid()) {
        error = path + " belongs to another user";
        return false;
    }
    // Any group or other permission bit rejects the folder; e.g. mode 0750 fails.
    if ((st.st_mode & 077) != 0) {
        error = path + " is open to other users";
        return false;
    }
    return true;
}

std::string UserDirs::userFolder(const char* xdgVariable, const char* homeDefault)
{
    // VH_HOME is used as the folder itself, with no product name appended.
    std::string path = env(kHomeVariable);
    if (path.empty()) {
        const std::string xdg = env(xdgVariable);
        // A relative XDG value is ignored as if unset.
        if (!xdg.empty() && xdg[0] == '/') {
            path = xdg + "/" + product_;
        } else {
            const std::string home = homeFolder();
            if (home.empty()) {
                error_ = "no home folder";
                return std::string();
            }
            // homeDefault carries both slashes, e.g. /home/u + /.local/share/ + product.
            path = home + homeDefault + product_;
        }
    }
    if (!makeFolders(path, error_)) {
        return std::string();
    }
    return path;
}

std::string UserDirs::dataDir()
{
    return userFolder("XDG_DATA_HOME", "/.local/share/");
}

std::string UserDirs::stateDir()
{
    return userFolder("XDG_STATE_HOME", "/.local/state/");
}

std::string UserDirs::runtimeDir()
{
    const std::string home = env(kHomeVariable);
    if (!home.empty()) {
        return makeFolders(home, error_) ? home : std::string();
    }
    const std::string runtime = env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/') {
        struct stat st{};
        // An existing XDG_RUNTIME_DIR is used as it is, without creating it.
        if (stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            return runtime;
        }
    }
    std::string tmp = env("TMPDIR");
    if (tmp.empty() || tmp[0] != '/') {
        tmp = "/tmp";
    }
    // The effective user id keeps users who share one temporary folder apart, e.g. /tmp/vh-1000.
    const std::string path = tmp + "/vh-" + std::to_string(geteuid());
    return makePrivateFolder(path, error_) ? path : std::string();
}

} // namespace plat
