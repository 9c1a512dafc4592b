// The stack of datasets in use: pushing a set makes the previous top its
// parent, so a lookup that starts at the top searches every set down to the
// bottom. Sets may be pushed under a name and removed by it. The process has
// one stack (getDataSetStack), made on first use and never destroyed.
//
// The stack is changed on the main thread; loader threads read its top while
// that happens. Its lock guards top, bottom and the name maps; the sets it
// touches are released only after the lock is let go. See docs/data.md.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataSet.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class DataSetStack {
public:
    DataSetStack() = default;
    // Releases top and bottom (the sets go when nothing else holds them).
    ~DataSetStack();
    DataSetStack(const DataSetStack&) = delete;
    DataSetStack& operator=(const DataSetStack&) = delete;

    // The set's parent becomes the current top and the set the new top (and
    // the bottom of an empty stack). A non-empty name registers the set under
    // it (a name used twice names the later set). Nothing for null or for a
    // set that is already on the stack.
    void push(DataSet* set, const std::string& name);
    // Takes the set off the stack and drops its name registration. A set in
    // the middle joins the set above to its own parent and keeps that link;
    // the top hands over to its parent and loses its own link; the bottom
    // under others makes the set above the new bottom, without a parent.
    // Nothing more for null or a set that is not on the stack.
    void remove(DataSet* set);
    // remove of the set registered under the name; nothing without one.
    void removeByName(const std::string& name);
    // Removes the top until the stack is empty (the application at shutdown).
    void removeAll();

    RefPtr<DataSet> getTop() const;
    RefPtr<DataSet> getBottom() const;
    bool isEmpty() const;

    // Where a set without a parent of its own continues a lookup: the top,
    // or null when the set is the bottom or the stack is empty. When the
    // lookup has come from the top before (again), a set that is still on
    // the stack ends it too: its chain is broken and would go round. A set
    // taken off meanwhile (its parent cleared under the lookup) goes on in
    // the top once more.
    RefPtr<DataSet> fallbackParentOf(const DataSet* set, bool again) const;

private:
    using Released = std::vector<RefPtr<DataSet>>;

    // The stack's part of remove, under the lock; what it lets go of goes
    // into released, to be released after the lock.
    void removeLocked(DataSet* set, Released& released);
    bool containsLocked(const DataSet* set) const;

    mutable std::mutex lock_;  // top_, bottom_, namesBySet_, setsByName_
    RefPtr<DataSet> top_;
    RefPtr<DataSet> bottom_;
    std::map<const DataSet*, std::string> namesBySet_;
    std::map<std::string, DataSet*> setsByName_;  // not counted
};

// The process's stack, made (empty) by the first call.
DataSetStack& getDataSetStack();
// The process's stack, or null while none has been made. Never makes one: a
// lookup on a thread that runs while the stack is being made must not wait
// for it.
DataSetStack* findDataSetStack();
// Makes the stack the process's stack (null: none yet) and returns the one
// it replaces. The caller keeps owning both. For the stack's bootstrap and
// for test fixtures; the main thread only, with no loader running.
DataSetStack* replaceDataSetStack(DataSetStack* stack);
