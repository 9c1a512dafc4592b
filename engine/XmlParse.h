// The entry point through which handlers parse files, and the per-thread record
// of the files being parsed. parseXmlWithReport keeps the thread's XML parse
// depth (read by the fatal-error routine), adds the include chain to error
// texts, and turns an error of the outermost parse on the main thread into a
// fatal error; on other threads the error is rethrown to the caller.
#pragma once

#include "engine/DocHandler.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

bool parseXmlWithReport(const std::string& path, DocHandler* handler);

// Includes nest at most this deep.
constexpr int kMaxXmlIncludeDepth = 32;

// Before a handler reads path as an include at the given depth (1 for a file
// included by the outermost one): throws engine::Exception when that would
// nest includes deeper than kMaxXmlIncludeDepth, or when one of the readers is
// already reading that file on this thread (a cycle). The text names the
// chain of files ("a.xml -> b.xml -> a.xml").
void checkXmlInclude(const std::string& path, int depth, std::initializer_list<const DocHandler*> readers);

// One file being parsed on the calling thread, and the handler it goes to.
struct XmlParseFrame {
    std::string name;
    const DocHandler* handler;
};

// Keeps a frame on the calling thread's record for its lifetime; the engine's
// parse operations make one for every file they parse.
class XmlParseFrameScope {
public:
    XmlParseFrameScope(const std::string& name, const DocHandler* handler);
    ~XmlParseFrameScope();
    XmlParseFrameScope(const XmlParseFrameScope&) = delete;
    XmlParseFrameScope& operator=(const XmlParseFrameScope&) = delete;
};

// The calling thread's files being parsed, outermost first.
const std::vector<XmlParseFrame>& currentXmlParseFrames();

// Names compare as resources do: lower-cased, with forward slashes.
std::string normalizeXmlFileName(const std::string& name);

} // namespace engine
