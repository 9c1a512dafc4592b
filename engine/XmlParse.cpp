/*
 * Tracks, per thread, the stack of files being parsed and the handler each goes to. It uses that
 * stack to reject includes that nest too deep or form a cycle, and wraps the engine's resource
 * parse with depth bookkeeping and error reporting.
 */
#include "engine/XmlParse.h"

#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"

#include <algorithm>

namespace engine {

namespace {

thread_local std::vector<XmlParseFrame> t_frames;

} // namespace

XmlParseFrameScope::XmlParseFrameScope(const std::string& name, const DocHandler* handler)
{
    // Names are stored normalized, so checkXmlInclude can compare them directly with the
    // normalized include path.
    t_frames.push_back({normalizeXmlFileName(name), handler});
}

XmlParseFrameScope::~XmlParseFrameScope()
{
    t_frames.pop_back();
}

const std::vector<XmlParseFrame>& currentXmlParseFrames()
{
    return t_frames;
}

std::string normalizeXmlFileName(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = c == '\\' ? '/' : asciiLower(c);
    return out;
}

void checkXmlInclude(const std::string& path, int depth, std::initializer_list<const DocHandler*> readers)
{
    const std::string normal = normalizeXmlFileName(path);
    auto readBy = [&readers](const XmlParseFrame& frame) {
        return std::find(readers.begin(), readers.end(), frame.handler) != readers.end();
    };
    std::string chain;
    bool cycle = false;
    // Only frames belonging to the given readers join the chain and the cycle test. With frames
    // a.xml and b.xml and path A.XML, the text is "a.xml -> b.xml -> a.xml".
    for (const XmlParseFrame& frame : currentXmlParseFrames()) {
        if (!readBy(frame))
            continue;
        chain += frame.name + " -> ";
        cycle = cycle || frame.name == normal;
    }
    chain += normal;
    if (depth > kMaxXmlIncludeDepth)
        throw Exception("XML includes nested deeper than " + std::to_string(kMaxXmlIncludeDepth) + ": " + chain);
    if (cycle)
        throw Exception("XML include cycle: " + chain);
}

bool parseXmlWithReport(const std::string& path, DocHandler* handler)
{
    Engine* engine = getEngine();
    if (!engine)
        return false;
    enterXmlParse();
    try {
        const bool result = engine->parseXmlResource(path, handler);
        // The depth is left on every path out, whether returning or rethrowing, so it drops back
        // as each parse ends.
        leaveXmlParse();
        return result;
    } catch (Exception& e) {
        leaveXmlParse();
        // Checked after leaving, so a depth of 1 or more means another parse is still under way on
        // this thread.
        if (getXmlParseDepth() >= 1) {
            // Included by another file: that file's parse adds its own context.
            e.appendMessage("\n------ from ------");
            throw;
        }
        if (onMainThread())
            reportFatalError(kUnspecifiedLocation, 0, ERROR_ACTION_ALL, e.getMessage());
        throw;
    } catch (...) {
        leaveXmlParse();
        throw Exception("UNSPECIFIED ERROR\n------------");
    }
}

} // namespace engine
