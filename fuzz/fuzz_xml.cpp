// Feeds arbitrary bytes to the XML reader, and through a master handler with
// nested sub-handlers, over a memory reader. Any outcome but a clean parse or
// an engine::Exception is a fault.

#include "engine/Exception.h"
#include "engine/InputStreamReader.h"
#include "engine/MasterDocHandler.h"
#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "engine/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Hands every element named "child" to a new handler, so that the master's
// stack grows and shrinks with the input.
class Sub : public engine::SubDocHandler {
public:
    void begin(const engine::Params& attributes) override { count_ += attributes.size(); }
    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        if (name == "child")
            getMaster()->pushAndStart(name, new Sub, attributes);
        count_ += name.size();
    }
    void characters(const std::string& text) override { count_ += text.size(); }

private:
    std::size_t count_ = 0;
};

void parseWith(engine::DocHandler* handler, const uint8_t* data, size_t size)
{
    RefPtr<engine::InputStreamReader> reader =
        new engine::InputStreamReader(new engine::MemoryInputStream(data, size, engine::MemoryInputStream::VIEW));
    try {
        engine::parseXml(handler, reader.get());
    } catch (const engine::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RefPtr<engine::AbstractDocHandler> plain = new engine::AbstractDocHandler;
    parseWith(plain.get(), data, size);

    // Without an engine the include elements open nothing; the rest routes.
    RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
    master->pushHandler("root", new Sub);
    parseWith(master.get(), data, size);
    return 0;
}
