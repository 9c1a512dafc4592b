// Watches a stored key through every commit of the store while it lives:
// after each, the key must still pass its integrity check. A save whose
// values and seal land in separate commits fails that between them, and a
// game killed there would find the key damaged and lose what it held.
// Header-only: the test links dxdriver.
#pragma once

#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"

namespace testsupport {

class SealedAtEveryCommit final : public dxdriver::RegistryStore::CommitObserver {
public:
    explicit SealedAtEveryCommit(engine::PersistKey* key) : key_(key)
    {
        dxdriver::RegistryStore::setCommitObserver(this);
    }
    ~SealedAtEveryCommit() { dxdriver::RegistryStore::setCommitObserver(nullptr); }
    SealedAtEveryCommit(const SealedAtEveryCommit&) = delete;
    SealedAtEveryCommit& operator=(const SealedAtEveryCommit&) = delete;

    void committing(dxdriver::RegistryStore&) override {}
    void committed(dxdriver::RegistryStore&) override
    {
        ++commits;
        if (!key_->verify())
            ++unsealed;
    }

    int commits = 0;
    int unsealed = 0;  // commits after which the key failed its check

private:
    engine::PersistKey* key_;
};

} // namespace testsupport
