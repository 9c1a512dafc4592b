/*
 * Keeps a table of music channels, each a PcmDecoder wrapped in a MusicChannel and addressed by a
 * nonzero handle, and feeds them to an Audio output. init registers the backend as a mix source
 * and, unless the audio is manual, starts a feeder thread that decodes ahead. mixInto, called from
 * the mixer, sums every channel with the stream or module gain. One mutex guards the table, the
 * settings and the run flags for the API, the feeder and the mixer alike. Each call records its
 * outcome in per-thread error state, which succeed clears and lastError and lastErrorText read
 * back.
 */
#include "platform/MusicBackend.h"

#include "platform/Audio.h"
#include "platform/FileAudioReader.h"
#include "platform/MemoryAudioReader.h"
#include "platform/ModuleDecoder.h"
#include "platform/MusicChannel.h"
#include "platform/PcmDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The kinds that find checks a handle against: stream calls reject module channels, module calls
// reject streams, and kAnyKind accepts either.
constexpr int kAnyKind = 0;
constexpr int kStreamKind = 1;
constexpr int kModuleKind = 2;

// Trivially destructible, so that a backend freed after this thread's
// thread-local destructors ran (a static player at exit) can still record.
thread_local MusicBackend::Error lastErrorCode = MusicBackend::Error::None;
// Messages longer than 255 characters are cut short to leave room for the terminator.
thread_local char lastErrorMessage[256];

// Returns false so that a failing call can end with return fail(...).
bool fail(MusicBackend::Error code, const std::string& text)
{
    lastErrorCode = code;
    const size_t n = std::min(text.size(), sizeof lastErrorMessage - 1);
    std::memcpy(lastErrorMessage, text.data(), n);
    lastErrorMessage[n] = '\0';
    return false;
}

MusicBackend::Handle noHandle(MusicBackend::Error code, const std::string& text)
{
    fail(code, text);
    return 0;
}

void succeed()
{
    lastErrorCode = MusicBackend::Error::None;
    lastErrorMessage[0] = '\0';
}

// The value is widened to 64 bits before multiplying, so a long slide time cannot overflow; the
// result counts mixer output frames, not frames at the channel's own rate.
uint64_t outputFrames(uint32_t milliseconds)
{
    return uint64_t(milliseconds) * MusicChannel::kOutputRate / 1000;
}

} // namespace

MusicBackend::MusicBackend() = default;

// free reports an error when called on a backend that is not initialised, so the destructor checks
// first.
MusicBackend::~MusicBackend()
{
    if (isInitialized())
        free();
}

bool MusicBackend::init(std::shared_ptr<Audio> audio)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (initialized_)
            return fail(Error::Already, "already initialised");
        // The Audio's own error text is appended only when an Audio object was given.
        if (!audio || !audio->isAvailable())
            return fail(Error::Init, "no audio output" + (audio ? ": " + audio->error() : std::string()));
        audio_ = audio;
        initialized_ = true;
        outputRunning_ = true;
        quit_ = false;
    }
    // Registered after leaving mutex_: the mixer holds its own lock while calling mixInto, which
    // takes mutex_, so taking the mixer's lock under mutex_ could deadlock.
    audio->addSource(this);
    if (!audio->isManual())
        feeder_ = std::thread(&MusicBackend::feed, this);
    succeed();
    return true;
}

bool MusicBackend::free()
{
    std::shared_ptr<Audio> audio;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialized_)
            return fail(Error::Init, "not initialised");
        // quit_ is set before the feeder is woken, so its wait returns and both of its loops exit;
        // the join means no decodeChunk is running while the channels are torn down.
        quit_ = true;
        audio = audio_;
    }
    wake_.notify_all();
    if (feeder_.joinable())
        feeder_.join();
    // Not under our lock: the mixer holds its own lock while it calls mixInto.
    audio->removeSource(this);
    // The channels are moved out under the lock and destroyed when the function returns, after the
    // lock is released and after the mixer has stopped using them.
    std::map<Handle, std::unique_ptr<MusicChannel>> gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        gone.swap(channels_);
        initialized_ = false;
        outputRunning_ = false;
        audio_.reset();
    }
    succeed();
    return true;
}

bool MusicBackend::isInitialized() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return initialized_;
}

bool MusicBackend::start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialized_)
        return fail(Error::Init, "not initialised");
    // Only resumes output; channels stopped by stop() stay stopped until they are played again.
    outputRunning_ = true;
    succeed();
    return true;
}

bool MusicBackend::stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialized_)
        return fail(Error::Init, "not initialised");
    // Stops every channel as well as the output, unlike pause, which leaves each channel's state
    // for start to resume.
    for (auto& entry : channels_)
        entry.second->stop();
    outputRunning_ = false;
    succeed();
    return true;
}

bool MusicBackend::pause()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialized_)
        return fail(Error::Init, "not initialised");
    outputRunning_ = false;
    succeed();
    return true;
}

bool MusicBackend::setConfig(int option, int value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    switch (option) {
    case kConfigBuffer:
        // Clamped rather than refused: 3 becomes 10 and 8000 becomes 5000. The value is read when
        // a channel is created, so it applies only to channels made afterwards.
        bufferMs_ = value < 10 ? 10 : value > 5000 ? 5000 : value;
        break;
    case kConfigStreamVolume:
    case kConfigModuleVolume: {
        if (value < 0 || value > 100)
            return fail(Error::IllegalParam, "volume " + std::to_string(value) + " not in 0..100");
        (option == kConfigStreamVolume ? streamVolume_ : moduleVolume_) = value;
        break;
    }
    default:
        return fail(Error::IllegalParam, "unknown config option " + std::to_string(option));
    }
    succeed();
    return true;
}

int MusicBackend::getConfig(int option) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    switch (option) {
    case kConfigBuffer: return bufferMs_;
    case kConfigStreamVolume: return streamVolume_;
    case kConfigModuleVolume: return moduleVolume_;
    // An unknown option gives -1 without touching the error state.
    default: return -1;
    }
}

MusicBackend::Handle MusicBackend::streamCreateFile(const std::string& path, uint32_t flags)
{
    // Checked here so that no file is opened when the backend is not initialised; add checks again
    // under the lock, because free may run in between.
    if (!isInitialized())
        return noHandle(Error::Init, "not initialised");
    std::string error;
    auto reader = FileAudioReader::open(path, &error);
    if (!reader)
        return noHandle(Error::FileOpen, error);
    return streamCreate(std::move(reader), flags);
}

MusicBackend::Handle MusicBackend::streamCreateMemory(const void* data, size_t size, uint32_t flags)
{
    if (!data || size == 0)
        return noHandle(Error::IllegalParam, "no data");
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The bytes are copied into a reader that owns them, because the stream decoder keeps reading
    // after this call returns.
    return streamCreate(std::make_unique<MemoryAudioReader>(std::vector<unsigned char>(bytes, bytes + size)), flags);
}

MusicBackend::Handle MusicBackend::streamCreate(std::unique_ptr<AudioReader> reader, uint32_t flags)
{
    if (!isInitialized())
        return noHandle(Error::Init, "not initialised");
    if (!reader)
        return noHandle(Error::IllegalParam, "no reader");
    std::string error;
    auto decoder = PcmDecoder::openStream(std::move(reader), &error);
    if (!decoder)
        return noHandle(Error::Format, error);
    return add(std::move(decoder), flags);
}

bool MusicBackend::streamFree(Handle stream)
{
    return freeChannel(stream, kStreamKind);
}

bool MusicBackend::freeChannel(Handle handle, int kind)
{
    // Declaring this ahead of the lock_guard is what makes its destruction follow the unlock. An
    // unknown handle, or one of the other kind, fails in find.
    std::unique_ptr<MusicChannel> gone; // destroyed after the lock is left
    std::lock_guard<std::mutex> lock(mutex_);
    if (!find(handle, kind))
        return false;
    gone = std::move(channels_[handle]);
    channels_.erase(handle);
    succeed();
    return true;
}

MusicBackend::Handle MusicBackend::musicLoadFile(const std::string& path, uint32_t flags)
{
    if (!isInitialized())
        return noHandle(Error::Init, "not initialised");
    std::string error;
    auto reader = FileAudioReader::open(path, &error);
    if (!reader)
        return noHandle(Error::FileOpen, error);
    return musicLoad(*reader, flags);
}

MusicBackend::Handle MusicBackend::musicLoadMemory(const void* data, size_t size, uint32_t flags)
{
    if (!data || size == 0)
        return noHandle(Error::IllegalParam, "no data");
    // Borrowing is enough here: ModuleDecoder::open reads the whole file into memory before it
    // returns, so the caller's data is not needed afterwards.
    MemoryAudioReader reader(data, size);
    return musicLoad(reader, flags);
}

MusicBackend::Handle MusicBackend::musicLoad(AudioReader& reader, uint32_t flags)
{
    if (!isInitialized())
        return noHandle(Error::Init, "not initialised");
    std::string error;
    auto decoder = ModuleDecoder::open(reader, &error);
    if (!decoder)
        return noHandle(Error::Format, error);
    return add(std::move(decoder), flags);
}

bool MusicBackend::musicFree(Handle module)
{
    return freeChannel(module, kModuleKind);
}

MusicBackend::Handle MusicBackend::add(std::unique_ptr<PcmDecoder> decoder, uint32_t flags)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialized_)
        return noHandle(Error::Init, "not initialised");
    auto channel = std::make_unique<MusicChannel>(std::move(decoder), flags, uint32_t(bufferMs_));
    // The search starts at nextHandle_ and steps past 0 and handles still in use: with nextHandle_
    // at 5 and 5 taken, the channel gets 6 and nextHandle_ becomes 7.
    Handle handle = nextHandle_;
    // Handles are never 0 and never reused while in use.
    while (handle == 0 || channels_.count(handle))
        ++handle;
    nextHandle_ = handle + 1;
    channels_[handle] = std::move(channel);
    succeed();
    return handle;
}

// Callers must hold mutex_. find records the failure reason itself, writing the per-thread error
// even from const methods, so callers just return on nullptr.
MusicChannel* MusicBackend::find(Handle channel, int kind) const
{
    if (!initialized_) {
        fail(Error::Init, "not initialised");
        return nullptr;
    }
    auto it = channels_.find(channel);
    if (it == channels_.end() || (kind == kStreamKind && it->second->isModule())
        || (kind == kModuleKind && !it->second->isModule())) {
        fail(Error::Handle, "invalid handle " + std::to_string(channel));
        return nullptr;
    }
    return it->second.get();
}

bool MusicBackend::channelPlay(Handle channel, bool restart)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        MusicChannel* c = find(channel, kAnyKind);
        if (!c)
            return false;
        // The feeder is woken after the lock is released, so it can start decoding for this
        // channel at once instead of after its 10 ms wait.
        c->play(restart);
    }
    wake_.notify_all();
    succeed();
    return true;
}

bool MusicBackend::channelStop(Handle channel)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    c->stop();
    succeed();
    return true;
}

bool MusicBackend::channelPause(Handle channel)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    if (!c->pause())
        return fail(Error::NotPlaying, "channel " + std::to_string(channel) + " is not playing");
    succeed();
    return true;
}

int MusicBackend::channelIsActive(Handle channel) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    // An invalid handle also reads as kStopped; lastError tells the two cases apart.
    if (!c)
        return kStopped;
    succeed();
    switch (c->state()) {
    case MusicChannel::State::Playing: return kPlaying;
    case MusicChannel::State::Paused: return kPaused;
    default: return kStopped;
    }
}

bool MusicBackend::channelSetPosition(Handle channel, uint64_t position)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    if (!c->setPosition(position))
        return fail(Error::Position, "position " + std::to_string(position) + " is not in the piece");
    succeed();
    return true;
}

int64_t MusicBackend::channelGetPosition(Handle channel) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return -1;
    succeed();
    return int64_t(c->position());
}

int64_t MusicBackend::channelGetLength(Handle channel) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return -1;
    succeed();
    return c->lengthBytes();
}

bool MusicBackend::channelGetInfo(Handle channel, ChannelInfo* info) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    // The handle is checked first, so a null info record together with a bad handle reports
    // Error::Handle.
    if (!info)
        return fail(Error::IllegalParam, "no info record");
    info->frequency = c->format().sampleRate;
    info->channels = c->format().channels;
    info->flags = c->flags();
    info->module = c->isModule();
    succeed();
    return true;
}

bool MusicBackend::channelSetFlags(Handle channel, uint32_t flags)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    c->setFlags(flags);
    succeed();
    return true;
}

namespace {

// Shared by set and slide. frequency may be kKeep, 0 or within kMinFrequency..kMaxFrequency.
// volume may be kKeep or 0..100, with kSlideDownAndStop accepted only when sliding. pan may be
// kKeepPan or -100..100.
bool checkAttributes(int frequency, int volume, int pan, bool slide)
{
    if (frequency != MusicBackend::kKeep && frequency != 0
        && (frequency < MusicBackend::kMinFrequency || frequency > MusicBackend::kMaxFrequency))
        return fail(MusicBackend::Error::IllegalParam, "frequency " + std::to_string(frequency) + " out of range");
    if (volume != MusicBackend::kKeep && !(slide && volume == MusicBackend::kSlideDownAndStop)
        && (volume < 0 || volume > 100))
        return fail(MusicBackend::Error::IllegalParam, "volume " + std::to_string(volume) + " out of range");
    if (pan != MusicBackend::kKeepPan && (pan < -100 || pan > 100))
        return fail(MusicBackend::Error::IllegalParam, "pan " + std::to_string(pan) + " out of range");
    return true;
}

} // namespace

bool MusicBackend::channelSetAttributes(Handle channel, int frequency, int volume, int pan)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    // Validation ends the call before any attribute changes, so a bad pan leaves frequency and
    // volume as they were.
    if (!c || !checkAttributes(frequency, volume, pan, false))
        return false;
    if (frequency != kKeep)
        c->setFrequency(uint32_t(frequency));
    if (volume != kKeep)
        c->setVolume(float(volume));
    if (pan != kKeepPan)
        c->setPan(float(pan));
    succeed();
    return true;
}

bool MusicBackend::channelGetAttributes(Handle channel, int* frequency, int* volume, int* pan) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    if (frequency)
        *frequency = int(c->frequency());
    // Rounded half away from zero: a volume of 49.5 reads as 50, a pan of -12.5 as -13 and a pan
    // of 12.5 as 13.
    if (volume)
        *volume = int(c->volume() + 0.5f);
    if (pan)
        *pan = int(c->pan() + (c->pan() < 0 ? -0.5f : 0.5f));
    succeed();
    return true;
}

bool MusicBackend::channelSlideAttributes(Handle channel, int frequency, int volume, int pan, uint32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c || !checkAttributes(frequency, volume, pan, true))
        return false;
    // The slide time is turned into output frames once, so all three slides get the same length.
    const uint64_t frames = outputFrames(milliseconds);
    if (frequency != kKeep)
        c->slideFrequency(uint32_t(frequency), frames);
    // kSlideDownAndStop slides the volume to 0 with the stop flag passed as true.
    if (volume == kSlideDownAndStop)
        c->slideVolume(0.0f, frames, true);
    else if (volume != kKeep)
        c->slideVolume(float(volume), frames, false);
    if (pan != kKeepPan)
        c->slidePan(float(pan), frames);
    succeed();
    return true;
}

bool MusicBackend::channelIsSliding(Handle channel) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    MusicChannel* c = find(channel, kAnyKind);
    if (!c)
        return false;
    succeed();
    return c->isSliding();
}

MusicBackend::Error MusicBackend::lastError()
{
    // Both error values are thread-local, so they describe the last call made on the calling
    // thread, not the last call made on the backend.
    return lastErrorCode;
}

std::string MusicBackend::lastErrorText()
{
    return lastErrorMessage;
}

void MusicBackend::mixInto(float* out, uint32_t frames)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // While output is paused or stopped, nothing is added to out and no channel is advanced.
    if (!outputRunning_)
        return;
    // Volumes are percentages: a module volume of 50 mixes every module channel at half gain.
    const float streamGain = float(streamVolume_) / 100.0f;
    const float moduleGain = float(moduleVolume_) / 100.0f;
    for (auto& entry : channels_)
        entry.second->mix(out, frames, entry.second->isModule() ? moduleGain : streamGain);
}

void MusicBackend::feed()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        // Sleeps at most 10 ms, or until channelPlay or free notifies, so queues are topped up
        // regularly even without a wake.
        wake_.wait_for(lock, std::chrono::milliseconds(10));
        // One chunk per channel per pass, letting the mixer in between passes,
        // until every running channel's queue is full.
        while (!quit_) {
            bool decoded = false;
            for (auto& entry : channels_) {
                if (entry.second->wantsData() && entry.second->decodeChunk())
                    decoded = true;
            }
            if (!decoded)
                break;
            // API calls waiting on mutex_ get in here too, not only the mixer; yield gives them a
            // chance before the lock is taken again.
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
    }
}

} // namespace plat
