// Silencing the data-access reports around one lookup that may fail: while the
// calling thread's top flag is set, a missing item, an item that is no data
// class, a failed instantiation or a wrong type yields null without a word.
// Each thread has its own stack of flags, so a flag set on the main thread
// never silences a loader thread's genuine error.
//
// Prefer the scope guard: it drops its flag (and any left above it) when the
// scope ends, also when an error is thrown in between.
//
//     {
//         DataErrorSuppression quiet;
//         event = findDataItemAs<VornhelmScoringEventClass>(name);
//     }
#pragma once

#include <cstddef>
#include <cstdint>

// Puts a flag on the calling thread's stack.
void pushDataErrorSuppression(uint32_t flag);
// Drops the calling thread's top flag (nothing when there is none).
void popDataErrorSuppression();
// True while the calling thread's top flag is set.
bool dataErrorsSuppressed();

class DataErrorSuppression {
public:
    explicit DataErrorSuppression(uint32_t flag = 1);
    // Returns the stack to the depth it had before the guard pushed.
    ~DataErrorSuppression();
    DataErrorSuppression(const DataErrorSuppression&) = delete;
    DataErrorSuppression& operator=(const DataErrorSuppression&) = delete;

private:
    std::size_t depth_;
};
