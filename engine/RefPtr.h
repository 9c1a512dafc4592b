// A holder of one counted reference. Assignment takes the new reference before
// dropping the old one, so assigning a holder its own object never frees it.
#pragma once

#include <cstddef>
#include <utility>

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->addRef(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(T* p)
    {
        if (p) p->addRef();
        T* old = p_;
        p_ = p;
        if (old) old->release();
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o.p_; }
    template <class U>
    RefPtr& operator=(const RefPtr<U>& o) { return *this = o.get(); }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = p_;
            p_ = std::exchange(o.p_, nullptr);
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

    void reset()
    {
        T* old = std::exchange(p_, nullptr);
        if (old) old->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Replaces a counted member pointer by the holder rule: add the new reference,
// drop the old one, then store.
template <class T, class U>
void assignCounted(T*& member, U* value)
{
    if (value) value->addRef();
    T* old = member;
    member = value;
    if (old) old->release();
}
