/*
 * Reads a layout XML file without building anything and records, for each lower-cased element
 * name, a bit mask of what that element would become. The nested Handler receives each start
 * element, follows include elements by parsing them into itself, and passes item-making elements
 * to record, which ORs the bits into kinds_. read clears the map first, so has only answers for
 * the last file read.
 */
#include "source/game/app/LayoutItemScan.h"

#include "engine/AbstractDocHandler.h"
#include "engine/DataPath.h"
#include "engine/Exception.h"
#include "engine/RefPtr.h"
#include "engine/StringUtil.h"
#include "engine/XmlParse.h"

namespace {

using Kind = RequiredLayoutItems::Kind;

// Gives a kind its single bit in the per-name mask; a kind whose value is 2 gives 4. Kind values
// must stay below the bit width of unsigned for the shift to be defined.
unsigned bit(Kind kind)
{
    return 1u << static_cast<unsigned>(kind);
}

// The elements that become named items of a layout; modifiers, blit
// effects, key actions and the like have names of their own kind.
bool makesItem(const std::string& element)
{
    static const char* const kElements[] = {
        "image",      "animation", "particleSystem", "rect",     "imageButton",    "textButton",
        "checkBox",   "comboButton", "text",         "editBox",  "listBox",        "table",
        "group",      "compositeGroup", "clipGroup", "selector", "detailSelector",
    };
    for (const char* known : kElements)
        if (element == known)
            return true;
    return false;
}

} // namespace

class LayoutItemScan::Handler : public engine::AbstractDocHandler {
public:
    explicit Handler(LayoutItemScan& scan) : scan_(scan) {}

    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        // An include is parsed into this same handler, so its names land in the same map as the
        // including file's.
        if (name == "include") {
            include(attributes.getString("file"));
            return;
        }
        // A text without a font is never built.
        if (name == "text" && attributes.getString("font").empty())
            return;
        if (makesItem(name))
            scan_.record(name, attributes.getString("name"));
    }

private:
    void include(const std::string& file)
    {
        if (file.empty())
            return;
        // Starts at 1 for the file about to be opened and adds one for each parse frame of this
        // handler already on the stack. With only the top file open, that gives 2; the count and
        // this handler go to checkXmlInclude.
        int depth = 1;
        for (const engine::XmlParseFrame& frame : engine::currentXmlParseFrames())
            depth += frame.handler == this ? 1 : 0;
        engine::checkXmlInclude(file, depth, {this});
        // A bad path or a failed parse throws instead of returning false, so a broken include ends
        // the whole read.
        if (!engine::isSafeDataPath(file) || !engine::parseXmlWithReport(file, this))
            throw engine::Exception("Unable to open XML include file: " + file);
    }

    LayoutItemScan& scan_;
};

bool LayoutItemScan::read(const std::string& file)
{
    // Cleared first so a failed or repeated read never mixes in names from an earlier file.
    kinds_.clear();
    if (file.empty() || !engine::isSafeDataPath(file))
        return false;
    RefPtr<Handler> handler = new Handler(*this);
    return engine::parseXmlWithReport(file, handler.get());
}

void LayoutItemScan::record(const std::string& element, const std::string& name)
{
    if (name.empty())
        return;
    // Every named item gets the Component bit. A named group gets Component and Group, so has
    // answers true for either kind.
    unsigned bits = bit(Kind::Component);
    // Unnamed elements register under their default names, which no code
    // asks for: only real names are kept.
    if (element == "group" || element == "compositeGroup" || element == "clipGroup")
        bits |= bit(Kind::Group);
    else if (element == "text")
        bits |= bit(Kind::TextItem);
    else if (element == "animation")
        bits |= bit(Kind::Animation);
    // ORed rather than assigned, so a name used by several elements keeps every kind it was given.
    kinds_[toLowerCopy(name)] |= bits;
}

bool LayoutItemScan::has(const std::string& name, Kind kind) const
{
    // Lower-cased like the keys, so the lookup ignores case. An unknown name answers false for
    // every kind.
    const auto it = kinds_.find(toLowerCopy(name));
    return it != kinds_.end() && (it->second & bit(kind)) != 0;
}
