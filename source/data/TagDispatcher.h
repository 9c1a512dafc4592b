// The grammar of one class loader's element: it receives the document events
// of everything inside the class element and routes each to a member function
// of the loader T, chosen by the tag and the tag of the enclosing element. It
// keeps the stack of open tags and stops loading with a fatal message when
// the file nests in a way the grammar does not allow.
//
// "__root" (kDispatcherRoot) stands for the class element itself whatever its
// real tag: children of the class element are registered under the parent
// "__root", and the close handler of "__root" (the loader's finishItem) runs
// when the class element closes.
//
// The handler tables are static, one set per loader class, filled by
// T::registerTagHandlers the first time any element of that class begins;
// the filling is a once-only initialisation that is safe when two loader
// threads begin their first element of the class together. Afterwards the
// tables are only read; lookups never add entries.
#pragma once

#include "engine/FatalError.h"
#include "engine/Params.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// The pseudo-tag of the class element in every grammar.
inline constexpr const char* kDispatcherRoot = "__root";

template <class T>
class TagDispatcher {
public:
    // true lets the dispatcher push the tag; false means the element was
    // handed to another handler (a nested class element) and is not pushed.
    using OpenHandler = bool (T::*)(const engine::Params& attributes);
    // true lets the dispatcher pop the tag.
    using CloseHandler = bool (T::*)();
    using TextHandler = void (T::*)(const std::string& text);

    // Allows the child inside the parent, with the handler to run when it
    // opens; a null handler allows it with no action (a grouping element).
    // A later entry for the same pair replaces the earlier one.
    static void addOpenTagHandler(const std::string& parent, const std::string& tag, OpenHandler handler)
    {
        tables().open[{parent, tag}] = handler;
    }
    static void addCloseTagHandler(const std::string& tag, CloseHandler handler) { tables().close[tag] = handler; }
    static void addTextHandler(const std::string& tag, TextHandler handler) { tables().text[tag] = handler; }

    // A class element begins: fills the tables on first use, starts the
    // stack with "__root" and remembers the loader and the element's tag.
    void begin(T* target, const std::string& rootTag)
    {
        std::call_once(tables().filled, [] { T::registerTagHandlers(); });
        // Empty unless an earlier element of this loader ended in an error.
        tagStack_.clear();
        tagStack_.push_back(kDispatcherRoot);
        target_ = target;
        rootTag_ = rootTag;
    }

    void onOpenTag(const std::string& tag, const engine::Params& attributes)
    {
        const std::string current = top();
        const auto& open = tables().open;
        auto it = open.find({current, tag});
        if (it == open.end())
            engine::fatalErrorNoBox("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG %s AND CURRENTTAG %s while loading %s",
                                    tag.c_str(), current.c_str(), target_ ? target_->shortItemKey().c_str() : "");
        if (it->second && !(target_->*(it->second))(attributes))
            return;
        tagStack_.push_back(tag);
    }

    void onCloseTag(const std::string& tag)
    {
        const std::string current = top();
        const bool classElementCloses = tag == rootTag_ && current == kDispatcherRoot;
        if (!classElementCloses && current != tag)
            engine::fatalErrorNoBox("TRYING TO CLOSE WRONG TAG (current tag %s, trying to close %s)", current.c_str(),
                                    tag.c_str());
        const auto& close = tables().close;
        auto it = close.find(current);
        if (it != close.end() && it->second && !(target_->*(it->second))())
            return;
        if (!tagStack_.empty())
            tagStack_.pop_back();
    }

    // Text goes to the handler of the innermost open tag, if it has one.
    void onText(const std::string& text)
    {
        const auto& handlers = tables().text;
        auto it = handlers.find(top());
        if (it != handlers.end() && it->second)
            (target_->*(it->second))(text);
    }

    // True from begin until the class element has closed.
    bool isInElement() const { return !tagStack_.empty(); }
    const std::deque<std::string>& getTagStack() const { return tagStack_; }
    const std::string& getRootTag() const { return rootTag_; }

private:
    struct Tables {
        std::once_flag filled;
        std::map<std::pair<std::string, std::string>, OpenHandler> open;
        std::map<std::string, CloseHandler> close;
        std::map<std::string, TextHandler> text;
    };

    static Tables& tables()
    {
        static Tables instance;
        return instance;
    }

    // The innermost open tag; empty outside an element.
    std::string top() const { return tagStack_.empty() ? std::string() : tagStack_.back(); }

    std::deque<std::string> tagStack_;
    T* target_ = nullptr;
    std::string rootTag_;
};
