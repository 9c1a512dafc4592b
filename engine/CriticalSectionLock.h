// Scope guard over a CriticalSection: enters on construction, leaves on
// destruction unless the owner has already left early.
#pragma once

#include "engine/CriticalSection.h"

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection* section) : section_(section)
    {
        section_->enter();
        held_ = true;
    }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;
    ~CriticalSectionLock()
    {
        if (held_)
            section_->leave();
    }

    void leave()
    {
        if (held_) {
            held_ = false;
            section_->leave();
        }
    }
    bool isHeld() const { return held_; }

private:
    CriticalSection* section_;
    bool held_ = false;
};
