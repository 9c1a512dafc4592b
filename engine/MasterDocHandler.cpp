/*
 * Routes the XML parser's events to a stack of sub-handlers and reads include files into the same
 * event stream. Each sub-handler is pushed with its root tag; an element with that tag calls its
 * begin, and the matching end pops it, the last handler also getting endDocument. An xmlinclude
 * element parses its file recursively with this master, the file's xmlincluded root is ignored,
 * and no other element may start until the include closes.
 */
#include "engine/MasterDocHandler.h"

#include "engine/DataPath.h"
#include "engine/Exception.h"
#include "engine/XmlParse.h"

namespace engine {

SubDocHandler* MasterDocHandler::getTopHandler() const
{
    return handlers_.empty() ? nullptr : handlers_.back().get();
}

void MasterDocHandler::pushHandler(const std::string& rootTag, SubDocHandler* handler)
{
    if (!handler)
        return;
    handler->master_ = this;
    handler->rootTag_ = rootTag;
    handlers_.emplace_back(handler);
}

void MasterDocHandler::pushAndStart(const std::string& rootTag, SubDocHandler* handler,
                                    const Params& attributes)
{
    if (!handler)
        return;
    // Keeps the handler alive through begin even if begin pops it from the stack.
    RefPtr<SubDocHandler> hold(handler);
    pushHandler(rootTag, handler);
    handler->begin(attributes);
}

void MasterDocHandler::startElement(const std::string& name, const Params& attributes)
{
    if (name.empty())
        throw Exception("TRIED TO OPEN EMPTY TAG!");
    if (handleInclude(name, attributes))
        return;
    RefPtr<SubDocHandler> top = getTopHandler();
    if (!top)
        return;
    if (name == top->getRootTag())
        top->begin(attributes);
    else
        top->startElement(name, attributes);
}

void MasterDocHandler::endElement(const std::string& name)
{
    if (name.empty())
        throw Exception("TRIED TO OPEN EMPTY TAG!");
    if (name == "xmlincluded")
        return;
    if (name == "xmlinclude") {
        --includeDepth_;
        insideInclude_ = false;
        return;
    }
    RefPtr<SubDocHandler> top = getTopHandler();
    if (!top)
        return;
    top->endElement(name);
    if (name == top->getRootTag()) {
        // Only the last handler on the stack ends the document.
        if (handlers_.size() == 1)
            top->endDocument();
        // The handler may have pushed or popped meanwhile; pop this one.
        for (auto it = handlers_.end(); it != handlers_.begin();) {
            --it;
            // Matched by identity from the back, so handlers pushed during endElement stay on the
            // stack.
            if (it->get() == top.get()) {
                handlers_.erase(it);
                break;
            }
        }
    }
}

void MasterDocHandler::startDocument()
{
    // An included file's parse also reports a document start; only the outermost one is passed on.
    if (includeDepth_ >= 1)
        return;
    if (SubDocHandler* top = getTopHandler())
        top->startDocument();
}

void MasterDocHandler::endDocument() {}

void MasterDocHandler::characters(const std::string& text)
{
    if (SubDocHandler* top = getTopHandler())
        top->characters(text);
}

bool MasterDocHandler::handleInclude(const std::string& name, const Params& attributes)
{
    // Checked before the inside-include test so that the included file's own root element is
    // allowed.
    if (name == "xmlincluded")
        return true;
    if (insideInclude_)
        throw Exception("Can't start an element inside an include tag!");
    if (name != "xmlinclude")
        return false;

    // The depth is raised before the nesting check, which counts the include being opened; an
    // include without a path still opens and must still be closed.
    openInclude();
    const std::string path = attributes.getString("xmlpath", "");
    if (!path.empty()) {
        if (!isSafeDataPath(path))
            throw Exception("Refused XML include path \"" + path +
                            "\": data may only name relative paths inside the data folder");
        checkIncludeNesting(path);
        if (!parseXmlWithReport(path, this))
            throw Exception("Unable to open XML include file: " + path);
    }
    markIncludeRead();
    return true;
}

void MasterDocHandler::checkIncludeNesting(const std::string& path) const
{
    checkXmlInclude(path, includeDepth_, {this});
}

} // namespace engine
