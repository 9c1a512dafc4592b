// The renames that set a store's files aside, failing at chosen calls: the
// tests run as root, where file permissions stop no move, so a move that
// fails comes through the store's rename seam
// (RegistryStore::keepUnusableStoreWith). Every other call renames for real.
// Header-only: the test links dxdriver.
#pragma once

#include "dxdriver/RegistryStore.h"
#include "dxdriver/StoreFilesAside.h"

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace testsupport {

class FailingRenames {
public:
    // The calls that fail (1 for the first) and the error each fails with.
    explicit FailingRenames(std::map<int, int> failing) : state_(std::make_shared<State>())
    {
        state_->failing = std::move(failing);
    }

    // The rename to give the store; it shares its count with this object.
    dxdriver::RegistryStore::RenameFile rename() const
    {
        return [state = state_](const std::string& from, const std::string& to) {
            const auto failing = state->failing.find(++state->calls);
            if (failing == state->failing.end())
                return dxdriver::StoreFilesAside::renameWithoutReplacing(from, to);
            errno = failing->second;
            return false;
        };
    }
    int calls() const { return state_->calls; }

private:
    struct State {
        std::map<int, int> failing;
        int calls = 0;
    };
    std::shared_ptr<State> state_;
};

} // namespace testsupport
