// Runs a test's callbacks at every commit of the saved-data store while it
// lives: once the commit's writes are made (before COMMIT) and once COMMIT
// has returned. Tests use it to look at the store between the commits of a
// save, where a killed game would leave it (countSealedCommits below).
// Header-only: the test links dxdriver.
#pragma once

#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"

#include <functional>
#include <utility>

namespace testsupport {

class CommitWatch final : public dxdriver::RegistryStore::CommitObserver {
public:
    explicit CommitWatch(std::function<void()> committed, std::function<void()> committing = {})
        : committed_(std::move(committed)), committing_(std::move(committing))
    {
        dxdriver::RegistryStore::setCommitObserver(this);
    }
    ~CommitWatch() { dxdriver::RegistryStore::setCommitObserver(nullptr); }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    void committing(dxdriver::RegistryStore&) override
    {
        if (committing_)
            committing_();
    }
    void committed(dxdriver::RegistryStore&) override
    {
        if (committed_)
            committed_();
    }

private:
    std::function<void()> committed_;
    std::function<void()> committing_;
};

// Runs the body and counts the store's commits meanwhile, and those after
// which the key failed its integrity check: a save whose values and seal land
// in separate commits fails it between them, and a game killed there would
// find the key damaged and lose what it held.
struct SealedCommits {
    int commits = 0;
    int unsealed = 0;
};
inline SealedCommits countSealedCommits(engine::PersistKey* key, const std::function<void()>& body)
{
    SealedCommits count;
    CommitWatch watch([&] {
        ++count.commits;
        count.unsealed += key->verify() ? 0 : 1;
    });
    body();
    return count;
}

} // namespace testsupport
