// Sets the files of a store that cannot be used (the database, its log and
// the log's index) aside whole under the first free kept name beside them,
// so that the next open starts a new store and the old saves stay on disk.
#pragma once

#include <functional>
#include <string>

namespace dxdriver {

class StoreFilesAside {
public:
    // A rename that never replaces a file: false, with errno set, when it
    // fails (EEXIST when the new name is taken).
    using RenameFile = std::function<bool(const std::string& from, const std::string& to)>;
    static bool renameWithoutReplacing(const std::string& from, const std::string& to);

    // Moves the files of the database at path that exist to the first kept
    // name none of whose files exists ("<file>.kept", then "<file>.kept-2",
    // "-3", ...; the log and its index follow as "<kept>-wal" and
    // "<kept>-shm"). keptPath names the kept database, or its log when there
    // was no database file. An empty log (and its index) holds no saves and
    // is removed instead. When a move fails, what was moved is put back; a
    // file that cannot be put back is named in the error with where it is
    // now.
    static bool setAside(const std::string& path, const RenameFile& rename, std::string& keptPath,
                         std::string& error);
};

} // namespace dxdriver
