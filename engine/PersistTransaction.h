// A scoped transaction over a persisted key's store: begun on construction,
// rolled back on leaving the scope unless committed. A multi-value save holds
// one, so that a crash leaves the old values or the new, never half of them.
#pragma once

#include "engine/PersistKey.h"

namespace engine {

class PersistTransaction {
public:
    explicit PersistTransaction(PersistKey* key) : key_(key), open_(key && key->beginTransaction()) {}
    ~PersistTransaction()
    {
        if (open_)
            key_->rollbackTransaction();
    }
    PersistTransaction(const PersistTransaction&) = delete;
    PersistTransaction& operator=(const PersistTransaction&) = delete;

    bool started() const { return open_; }
    // False when the transaction was not open or its commit failed (the
    // writes are then undone).
    bool commit()
    {
        if (!open_)
            return false;
        open_ = false;
        return key_->commitTransaction();
    }

private:
    PersistKey* key_;
    bool open_;
};

} // namespace engine
