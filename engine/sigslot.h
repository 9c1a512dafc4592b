// Typed signals that call member functions of their receivers in connection
// order. A receiver derives from sigslot::HasSlots, which remembers the signals
// connected to it (with a count per signal) so that destroying either side
// disconnects the other.
//
// Emitting is safe against any change of the connection list from inside a
// slot: removed connections are only marked dead while an emit is running and
// are swept after the outermost emit returns. A connection appended during the
// walk is called in the same emit unless the connection being called was the
// last live one when its call began. A slot may even destroy the signal (for
// example by deleting the signal's owner): every running emit then returns as
// soon as that call does, without touching the signal again.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace sigslot {

class HasSlots;

class _signal_base {
public:
    virtual void slotDisconnect(HasSlots* receiver) = 0;
    virtual void slotDuplicate(const HasSlots* oldReceiver, HasSlots* newReceiver) = 0;
    virtual ~_signal_base() = default;
};

class HasSlots {
public:
    HasSlots() = default;
    // A copy is a new receiver with no connections of its own; to connect it
    // wherever another receiver is, call slotDuplicate on those signals once
    // the copy is fully constructed.
    HasSlots(const HasSlots&) {}
    HasSlots& operator=(const HasSlots&) { return *this; }
    virtual ~HasSlots() { disconnectAll(); }

    // Called by signals: one more or one fewer connection from that signal.
    void signalConnect(_signal_base* sender) { ++senders_[sender]; }
    void signalDisconnect(_signal_base* sender)
    {
        auto it = senders_.find(sender);
        if (it != senders_.end() && --it->second <= 0)
            senders_.erase(it);
    }
    // The signal forgets every connection to this receiver at once.
    void signalForget(_signal_base* sender) { senders_.erase(sender); }

    void disconnectAll();

    // The signals connected to this receiver.
    std::vector<_signal_base*> getSenders() const
    {
        std::vector<_signal_base*> out;
        for (const auto& entry : senders_)
            out.push_back(entry.first);
        return out;
    }

    // Number of connections the given signal has to this receiver.
    int connectionCount(const _signal_base* sender) const
    {
        auto it = senders_.find(const_cast<_signal_base*>(sender));
        return it == senders_.end() ? 0 : it->second;
    }
    std::size_t signalCount() const { return senders_.size(); }

private:
    std::map<_signal_base*, int> senders_;
};

inline void HasSlots::disconnectAll()
{
    while (!senders_.empty()) {
        auto it = senders_.begin();
        _signal_base* signal = it->first;
        senders_.erase(it);
        signal->slotDisconnect(this);
    }
}

template <class... A>
class _connection_base {
public:
    virtual HasSlots* getDest() const = 0;
    virtual void emit(A... args) = 0;
    virtual _connection_base* clone() = 0;
    virtual _connection_base* duplicate(HasSlots* newReceiver) = 0;
    virtual ~_connection_base() = default;
};

template <class T, class M, class... A>
class _connection : public _connection_base<A...> {
public:
    using Method = void (M::*)(A...);
    _connection(T* object, Method method) : object_(object), method_(method) {}

    HasSlots* getDest() const override { return object_; }
    void emit(A... args) override { (object_->*method_)(args...); }
    _connection_base<A...>* clone() override { return new _connection(object_, method_); }
    _connection_base<A...>* duplicate(HasSlots* newReceiver) override
    {
        return new _connection(static_cast<T*>(newReceiver), method_);
    }

private:
    T* object_;
    Method method_;
};

template <class... A>
class _signal_base_n : public _signal_base {
    struct Link {
        _connection_base<A...>* connection;
        bool dead;
    };

public:
    _signal_base_n() = default;
    _signal_base_n(const _signal_base_n& other) : _signal_base()
    {
        for (const Link& link : other.links_) {
            if (link.dead)
                continue;
            link.connection->getDest()->signalConnect(this);
            links_.push_back({link.connection->clone(), false});
        }
    }
    _signal_base_n& operator=(const _signal_base_n&) = delete;
    ~_signal_base_n() override
    {
        // Emits still on the stack must not come back to this object.
        for (EmitFrame* frame = frames_; frame; frame = frame->outer)
            frame->signalGone = true;
        frames_ = nullptr;
        disconnectAll();
        sweep();
    }

    template <class T, class M>
    void connect(T* receiver, void (M::*method)(A...))
    {
        links_.push_back({new _connection<T, M, A...>(receiver, method), false});
        static_cast<HasSlots*>(receiver)->signalConnect(this);
    }

    void emit(A... args)
    {
        EmitFrame frame(this);
        for (auto it = firstLive(links_.begin()); it != links_.end();) {
            // Taken before the call: links removed meanwhile stay in the list
            // (dead) until the sweep, so this iterator stays valid.
            const auto next = firstLive(std::next(it));
            const bool wasLast = next == links_.end();
            it->connection->emit(args...);
            if (frame.signalGone)
                return;
            if (wasLast)
                break;
            it = firstLive(next);
        }
    }
    void operator()(A... args) { emit(args...); }

    // Removes the first live connection to the receiver.
    void disconnect(HasSlots* receiver)
    {
        for (auto it = links_.begin(); it != links_.end(); ++it) {
            if (!it->dead && it->connection->getDest() == receiver) {
                drop(it);
                receiver->signalDisconnect(this);
                return;
            }
        }
    }

    void disconnectAll()
    {
        for (auto it = links_.begin(); it != links_.end();) {
            auto next = std::next(it);
            if (!it->dead) {
                it->connection->getDest()->signalForget(this);
                drop(it);
            }
            it = next;
        }
    }

    void slotDisconnect(HasSlots* receiver) override
    {
        for (auto it = links_.begin(); it != links_.end();) {
            auto next = std::next(it);
            if (!it->dead && it->connection->getDest() == receiver)
                drop(it);
            it = next;
        }
    }

    void slotDuplicate(const HasSlots* oldReceiver, HasSlots* newReceiver) override
    {
        for (auto it = links_.begin(); it != links_.end(); ++it) {
            if (!it->dead && it->connection->getDest() == oldReceiver) {
                links_.push_back({it->connection->duplicate(newReceiver), false});
                newReceiver->signalConnect(this);
            }
        }
    }

    bool empty() const
    {
        for (const Link& link : links_)
            if (!link.dead)
                return false;
        return true;
    }
    std::size_t connectionCount() const
    {
        std::size_t n = 0;
        for (const Link& link : links_)
            n += link.dead ? 0 : 1;
        return n;
    }

private:
    using Iterator = typename std::list<Link>::iterator;

    // One running emit. The frames of nested emits form a chain from the
    // innermost (frames_) outwards; the destructor marks each of them, and a
    // marked frame no longer touches the signal, not even on its way out.
    struct EmitFrame {
        explicit EmitFrame(_signal_base_n* signal) : signal(signal), outer(signal->frames_)
        {
            signal->frames_ = this;
        }
        ~EmitFrame()
        {
            if (!signalGone)
                signal->leave(this);
        }
        EmitFrame(const EmitFrame&) = delete;
        EmitFrame& operator=(const EmitFrame&) = delete;

        _signal_base_n* signal;
        EmitFrame* outer;
        bool signalGone = false;
    };

    void leave(EmitFrame* frame)
    {
        frames_ = frame->outer;
        if (!frames_ && deadLinks_)
            sweep();
    }

    Iterator firstLive(Iterator it)
    {
        while (it != links_.end() && it->dead)
            ++it;
        return it;
    }

    // While an emit runs, a removed link (and its connection, whose call may
    // still be on the stack) stays in place, marked dead, until the sweep.
    void drop(Iterator it)
    {
        if (frames_) {
            it->dead = true;
            ++deadLinks_;
        } else {
            delete it->connection;
            links_.erase(it);
        }
    }

    void sweep()
    {
        for (auto it = links_.begin(); it != links_.end();) {
            if (it->dead) {
                delete it->connection;
                it = links_.erase(it);
            } else {
                ++it;
            }
        }
        deadLinks_ = 0;
    }

    std::list<Link> links_;
    EmitFrame* frames_ = nullptr;  // the innermost running emit
    int deadLinks_ = 0;
};

using _signal_base0 = _signal_base_n<>;
template <class A1> using _signal_base1 = _signal_base_n<A1>;
template <class A1, class A2> using _signal_base2 = _signal_base_n<A1, A2>;
template <class A1, class A2, class A3> using _signal_base3 = _signal_base_n<A1, A2, A3>;
template <class A1, class A2, class A3, class A4>
using _signal_base4 = _signal_base_n<A1, A2, A3, A4>;

using _connection_base0 = _connection_base<>;
template <class A1> using _connection_base1 = _connection_base<A1>;
template <class A1, class A2> using _connection_base2 = _connection_base<A1, A2>;
template <class A1, class A2, class A3> using _connection_base3 = _connection_base<A1, A2, A3>;
template <class A1, class A2, class A3, class A4>
using _connection_base4 = _connection_base<A1, A2, A3, A4>;

class signal0 : public _signal_base_n<> {};
template <class A1>
class signal1 : public _signal_base_n<A1> {};
template <class A1, class A2>
class signal2 : public _signal_base_n<A1, A2> {};
template <class A1, class A2, class A3>
class signal3 : public _signal_base_n<A1, A2, A3> {};
template <class A1, class A2, class A3, class A4>
class signal4 : public _signal_base_n<A1, A2, A3, A4> {};

} // namespace sigslot
