/*
 * Keeps the dataset stack as a chain from top_ to bottom_ through each set's own parent link, with
 * optional names for sets. push links a set above the current top, and removal relinks the set
 * above it to the removed set's parent. Each link the stack lets go of is collected in a Released
 * list declared before the lock, so it is released only after the lock is dropped. A single
 * process-wide stack is made on first use.
 */
#include "source/data/DataSetStack.h"

#include <atomic>
#include <utility>

namespace {

using Lock = std::lock_guard<std::mutex>;

// Read without a lock by findDataSetStack; g_makeLock serialises making and replacing the stack.
std::atomic<DataSetStack*> g_stack{nullptr};
std::mutex g_makeLock;

} // namespace

DataSetStack::~DataSetStack() = default;

bool DataSetStack::containsLocked(const DataSet* set) const
{
    // The caller holds lock_; the walk follows own parent links only, never the fallback to the
    // stack.
    for (RefPtr<DataSet> current = top_; current; current = current->getOwnParent())
        if (current.get() == set)
            return true;
    return false;
}

void DataSetStack::push(DataSet* set, const std::string& name)
{
    if (!set)
        return;
    Released released;
    Lock lock(lock_);
    // A set already on the stack stays where it is, and its name is not recorded.
    if (containsLocked(set))
        return;
    released.push_back(set->exchangeParent(top_.get()));
    top_ = set;
    if (!bottom_)
        bottom_ = set;
    if (name.empty())
        return;
    // The name moves to the later set; the earlier one keeps no stale entry
    // through which its removal would drop the later set's name.
    auto named = setsByName_.find(name);
    if (named != setsByName_.end())
        namesBySet_.erase(named->second);
    setsByName_[name] = set;
    namesBySet_[set] = name;
}

void DataSetStack::removeLocked(DataSet* set, Released& released)
{
    auto named = namesBySet_.find(set);
    if (named != namesBySet_.end()) {
        setsByName_.erase(named->second);
        namesBySet_.erase(named);
    }

    RefPtr<DataSet> above;
    RefPtr<DataSet> current = top_;
    // Finds the set and the set directly above it; for a set not on the stack, only its name is
    // dropped.
    while (current && current.get() != set) {
        above = current;
        current = current->getOwnParent();
    }
    if (!current)
        return;
    // Released after the lock, like everything else the removal lets go of.
    released.push_back(current);

    if (above) {
        if (set == bottom_.get()) {
            // The set above becomes the bottom: left without a parent while
            // not the bottom, its misses would fall back to the top and go
            // round for ever.
            released.push_back(above->exchangeParent(nullptr));
            released.push_back(std::exchange(bottom_, above));
        } else {
            released.push_back(above->exchangeParent(set->getOwnParent().get()));
        }
        return;
    }

    released.push_back(std::move(top_));
    if (set == bottom_.get()) {
        released.push_back(std::move(bottom_));
        return;
    }
    // Removing the top makes its parent the new top; if that top has no parent and is not the
    // bottom, the stack is left empty.
    top_ = set->exchangeParent(nullptr);
    if (!top_)
        released.push_back(std::move(bottom_));
}

void DataSetStack::remove(DataSet* set)
{
    if (!set)
        return;
    Released released;
    Lock lock(lock_);
    removeLocked(set, released);
}

void DataSetStack::removeByName(const std::string& name)
{
    Released released;
    Lock lock(lock_);
    auto named = setsByName_.find(name);
    if (named != setsByName_.end())
        removeLocked(named->second, released);
}

void DataSetStack::removeAll()
{
    for (;;) {
        Released released;
        Lock lock(lock_);
        if (!top_)
            return;
        // Each pass removes the top with its own Released list, so everything is let go before the
        // next pass locks again.
        removeLocked(top_.get(), released);
    }
}

RefPtr<DataSet> DataSetStack::getTop() const
{
    Lock lock(lock_);
    return top_;
}

RefPtr<DataSet> DataSetStack::getBottom() const
{
    Lock lock(lock_);
    return bottom_;
}

bool DataSetStack::isEmpty() const
{
    Lock lock(lock_);
    return !top_;
}

RefPtr<DataSet> DataSetStack::fallbackParentOf(const DataSet* set, bool again) const
{
    Lock lock(lock_);
    // The bottom ends every walk; with again set, a set already on the stack gets no second jump
    // to the top.
    if (set == bottom_.get() || (again && containsLocked(set)))
        return nullptr;
    return top_;
}

DataSetStack& getDataSetStack()
{
    if (DataSetStack* stack = g_stack.load(std::memory_order_acquire))
        return *stack;
    Lock lock(g_makeLock);
    DataSetStack* stack = g_stack.load(std::memory_order_acquire);
    if (!stack) {
        stack = new DataSetStack;
        g_stack.store(stack, std::memory_order_release);
    }
    return *stack;
}

DataSetStack* findDataSetStack()
{
    return g_stack.load(std::memory_order_acquire);
}

DataSetStack* replaceDataSetStack(DataSetStack* stack)
{
    Lock lock(g_makeLock);
    // Returns the old stack to the caller; taking g_makeLock keeps the swap from racing with
    // getDataSetStack making a stack.
    return g_stack.exchange(stack, std::memory_order_acq_rel);
}
