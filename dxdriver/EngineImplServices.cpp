// Small services of the engine: version strings, message boxes, string and
// message formatting, the system's error texts, the main-thread test, the hook,
// the clipboard's text and the Ctrl state.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/MessageFormat.h"
#include "platform/SystemProcess.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace dxdriver {

namespace {

// The version strings come with the build; "reading the block" takes them
// from the options. An empty string is looked for again on every call.
void readVersion(ProductInfo& product, const ProductInfo& built)
{
    product = built;
}

} // namespace

std::string EngineImpl::getProductName()
{
    if (product_.productName.empty())
        readVersion(product_, options_.product);
    return product_.productName;
}

std::string EngineImpl::getProductVersion()
{
    if (product_.productVersion.empty())
        readVersion(product_, options_.product);
    return product_.productVersion;
}

std::string EngineImpl::getSpecialBuild()
{
    if (product_.specialBuild.empty())
        readVersion(product_, options_.product);
    return product_.specialBuild;
}

std::string EngineImpl::getVersionString()
{
    if (product_.productVersion.empty())
        readVersion(product_, options_.product);
    return product_.productVersion + " " + product_.specialBuild;
}

void EngineImpl::showMessageBox(const std::string& caption, const std::string& text)
{
    // An unattended run shows no box; the log keeps what it would have said.
    if (plat::SystemProcess::isUnattended())
        log("MESSAGE BOX \"%s\":\n%s\n", caption.c_str(), text.c_str());
    process().messageBox(caption, text);
}

std::string EngineImpl::loadString(unsigned int)
{
    // The program carries no string table.
    return std::string();
}

std::string EngineImpl::vformatMessage(const char* text, va_list args)
{
    std::string out;
    std::string reason;
    if (MessageFormat::format(text, args, out, reason))
        return out;
    log("Failed to format message: %s\n", getSystemErrorText(EINVAL).c_str());
    return text ? text : "";
}

std::string EngineImpl::getSystemErrorText(int code)
{
    char buffer[512];
    const char* text = strerror_r(code, buffer, sizeof buffer);
    if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0)
        return std::string();
    return text;
}

bool EngineImpl::isMainThread()
{
    return std::this_thread::get_id() == mainThread_;
}

void EngineImpl::setHook(HookFunction hook, void* data)
{
    hook_ = hook;
    hookData_ = data;
}

int EngineImpl::callHook(intptr_t a, intptr_t b)
{
    return hook_ ? hook_(a, b, hookData_) : 0;
}

std::string EngineImpl::getClipboardText()
{
    if (!backends_.clipboard)
        return std::string();
    // Every byte of a multi-byte UTF-8 sequence has its high bit set, so
    // keeping the bytes below 0x80 keeps exactly the ASCII characters.
    std::string text = backends_.clipboard->text();
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return text;
}

bool EngineImpl::isCtrlDown()
{
    return backends_.clipboard && backends_.clipboard->isCtrlDown();
}

} // namespace dxdriver
