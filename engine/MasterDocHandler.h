// The handler the XML reader talks to when one document is read by several
// cooperating sub-handlers: it routes every event to the top of its handler
// stack and splices other files into the document through "xmlinclude"
// elements (the included file's root element is "xmlincluded").
#pragma once

#include "engine/BaseDocHandler.h"
#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "engine/XmlParse.h"

#include <cstdint>
#include <deque>
#include <string>

namespace engine {

class MasterDocHandler : public BaseDocHandler {
public:
    // Includes nest at most this deep.
    static constexpr int kMaxIncludeDepth = kMaxXmlIncludeDepth;

    ~MasterDocHandler() override = default;

    void pushHandler(const std::string& rootTag, SubDocHandler* handler);
    // pushHandler, then the handler's begin at once: a sub-handler hands the
    // element being opened, with its content, to another sub-handler.
    void pushAndStart(const std::string& rootTag, SubDocHandler* handler, const Params& attributes);

    void startElement(const std::string& name, const Params& attributes) override;
    void endElement(const std::string& name) override;
    void startDocument() override;
    void endDocument() override;
    void characters(const std::string& text) override;

    // True when the element was an include element and has been dealt with.
    virtual bool handleInclude(const std::string& name, const Params& attributes);

    int32_t getIncludeDepth() const { return includeDepth_; }
    bool isInsideInclude() const { return insideInclude_; }
    std::size_t getHandlerCount() const { return handlers_.size(); }
    SubDocHandler* getTopHandler() const;

protected:
    // For masters that read include elements their own way (handleInclude
    // overridden): the include has opened (one level deeper), and its file has
    // been read, so that until the element closes no element may open in it.
    // The close of "xmlinclude" undoes both.
    void openInclude() { ++includeDepth_; }
    void markIncludeRead() { insideInclude_ = true; }
    // Throws engine::Exception when reading the file now would nest includes
    // deeper than kMaxIncludeDepth or read a file this master is reading
    // already (an include cycle). Call after openInclude.
    void checkIncludeNesting(const std::string& path) const;

private:
    int32_t includeDepth_ = 0;
    bool insideInclude_ = false;
    std::deque<RefPtr<SubDocHandler>> handlers_;
};

} // namespace engine
