#include "tests/music/FakeBass.h"

#include <cstdarg>
#include <cstdio>

namespace musictest {

namespace {

// The printf format attribute lets the compiler check each call's arguments against its format
// string.
std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string text(const char* format, ...)
{
    // vsnprintf cuts output past 255 characters and still terminates the buffer.
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

} // namespace

int FakeBass::openStreams() const
{
    int n = 0;
    for (const auto& entry : channels)
        n += !entry.second.module && !entry.second.freed;
    return n;
}

std::vector<std::string> FakeBass::take()
{
    std::vector<std::string> out;
    // The swap hands back the whole log without copying and leaves calls empty for the next take.
    out.swap(calls);
    return out;
}

TavroBassInstance::Functions FakeBass::table()
{
    using Handle = TavroBassInstance::Handle;
    TavroBassInstance::Functions fn;
    // Returns null for unknown and for freed handles, so every channel call below treats the two
    // cases alike.
    auto live = [this](Handle h) -> Channel* {
        auto it = channels.find(h);
        return it == channels.end() || it->second.freed ? nullptr : &it->second;
    };
    fn.init = [this](int device, uint32_t frequency, uint32_t flags, engine::WindowHandle) {
        calls.push_back(text("Init %d %u %u", device, frequency, flags));
        return true;
    };
    fn.free = [this] {
        calls.push_back("Free");
        for (auto& entry : channels)
            entry.second.freed = true;
        return true;
    };
    fn.stop = [this] {
        calls.push_back("Stop");
        return true;
    };
    fn.start = [this] {
        calls.push_back("Start");
        return true;
    };
    fn.pause = [this] {
        calls.push_back("Pause");
        return true;
    };
    fn.setConfig = [this](int option, int value) {
        calls.push_back(text("SetConfig %d %d", option, value));
        config[option] = value;
        return true;
    };
    fn.channelStop = [this, live](Handle h) {
        calls.push_back(text("ChannelStop %u", h));
        if (Channel* c = live(h))
            c->active = 0;
        return live(h) != nullptr;
    };
    // Pausing works only from playing (1) to paused (3). A stopped, paused or dead channel fails.
    fn.channelPause = [this, live](Handle h) {
        calls.push_back(text("ChannelPause %u", h));
        Channel* c = live(h);
        if (!c || c->active != 1)
            return false;
        c->active = 3;
        return true;
    };
    // A negative v leaves the volume as it was; the result reports only whether the handle is
    // live.
    fn.channelSetAttributes = [this, live](Handle h, int f, int v, int p) {
        calls.push_back(text("ChannelSetAttributes %u %d %d %d", h, f, v, p));
        if (Channel* c = live(h); c && v >= 0)
            c->volume = v;
        return live(h) != nullptr;
    };
    fn.channelSetPosition = [this, live](Handle h, uint64_t position) {
        calls.push_back(text("ChannelSetPosition %u %llu", h, (unsigned long long)position));
        if (Channel* c = live(h))
            c->position = position;
        return live(h) != nullptr;
    };
    // This is a query, so nothing is logged. Dead handles read as stopped (0).
    fn.channelIsActive = [live](Handle h) {
        Channel* c = live(h);
        return c ? c->active : 0;
    };
    fn.musicLoad = [this](const std::string& file, uint32_t) -> Handle {
        if (missing.count(file)) {
            calls.push_back("MusicLoad " + file + " -> 0");
            return 0;
        }
        // The handle is taken only after the missing check, so a failed load uses no number and
        // returns 0.
        const Handle h = nextHandle++;
        channels[h].module = true;
        channels[h].file = file;
        calls.push_back(text("MusicLoad %s -> %u", file.c_str(), h));
        return h;
    };
    // musicFree accepts only modules; streamFree below accepts only streams.
    fn.musicFree = [this, live](Handle h) {
        calls.push_back(text("MusicFree %u", h));
        Channel* c = live(h);
        if (!c || !c->module)
            return false;
        c->freed = true;
        return true;
    };
    fn.streamCreateFile = [this](const std::string& file, uint32_t) -> Handle {
        if (missing.count(file)) {
            calls.push_back("StreamCreateFile " + file + " -> 0");
            return 0;
        }
        const Handle h = nextHandle++;
        channels[h].file = file;
        calls.push_back(text("StreamCreateFile %s -> %u", file.c_str(), h));
        return h;
    };
    fn.streamFree = [this, live](Handle h) {
        calls.push_back(text("StreamFree %u", h));
        Channel* c = live(h);
        if (!c || c->module)
            return false;
        c->freed = true;
        return true;
    };
    fn.channelGetInfo = [live](Handle h, TavroBassInstance::ChannelInfo* info) {
        Channel* c = live(h);
        if (!c || !info)
            return false;
        info->flags = c->flags;
        info->module = c->module;
        return true;
    };
    // restart is only logged; any live channel becomes playing.
    fn.channelPlay = [this, live](Handle h, bool restart) {
        calls.push_back(text("ChannelPlay %u %d", h, int(restart)));
        Channel* c = live(h);
        if (!c)
            return false;
        c->active = 1;
        return true;
    };
    fn.channelSetFlags = [this, live](Handle h, uint32_t flags) {
        calls.push_back(text("ChannelSetFlags %u 0x%x", h, flags));
        if (Channel* c = live(h))
            c->flags = flags;
        return live(h) != nullptr;
    };
    // The target volume is applied at once; the slide time ms is only logged.
    fn.channelSlideAttributes = [this, live](Handle h, int f, int v, int p, uint32_t ms) {
        calls.push_back(text("ChannelSlideAttributes %u %d %d %d %u", h, f, v, p, ms));
        Channel* c = live(h);
        if (c && v >= 0)
            c->volume = v;
        return c != nullptr;
    };
    return fn;
}

} // namespace musictest
