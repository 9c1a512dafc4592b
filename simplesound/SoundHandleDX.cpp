/*
 * Drives one streaming voice: attach takes a source from the sound system and fills a two-second
 * ring in two halves, and each update reads the play cursor, refills the half the cursor has left,
 * steps any fade and applies the mixed volume. When a non-looping source runs out, fill marks the
 * half holding the end and writes silence after it, and trackPosition stops the handle once that
 * half is due again. Stopping rewinds the source and refills the first half.
 */
#include "simplesound/SoundHandleDX.h"

#include "platform/Audio.h"
#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundDataSource.h"
#include "simplesound/SoundHandleListener.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace simplesounddx {

// The reference is taken before the lock, so a destroy run from a listener during the operation
// cannot free the handle while it is held.
SoundHandleDX::Hold::Hold(SoundHandleDX* handle) : handle_(handle)
{
    handle_->addRef();
    handle_->mutex_.lock();
}

SoundHandleDX::Hold::~Hold()
{
    // Unlocks before releasing, since the release may delete the handle and its mutex with it.
    handle_->mutex_.unlock();
    handle_->release();
}

SoundHandleDX::SoundHandleDX(SimpleSoundDX* system) : system_(system)
{
}

SoundHandleDX::~SoundHandleDX() = default;

// --- plain setters and getters ---------------------------------------------

void SoundHandleDX::setPitch(float pitch)
{
    Hold hold(this);
    // Negative and NaN pitches are ignored; with sampleRate_ 44100, pitch 1.5 sets 66150 Hz,
    // clamped to the voice's range.
    if (!(pitch >= 0.0f))
        return;
    pitch_ = pitch;
    if (voice_) {
        const double hz = std::clamp(std::trunc(double(pitch) * sampleRate_), double(plat::AudioVoice::kFrequencyMin),
                                     double(plat::AudioVoice::kFrequencyMax));
        voice_->setFrequency(uint32_t(hz));
    }
}

float SoundHandleDX::getPitch()
{
    Hold hold(this);
    return pitch_;
}

void SoundHandleDX::setPan(float pan)
{
    Hold hold(this);
    // NaN or below -1 gives -1; pan 0.5 sets -5000 on the voice.
    pan_ = pan >= -1.0f ? std::min(pan, 1.0f) : -1.0f;
    // +1 is full left, -1 full right.
    if (voice_)
        voice_->setPan(int32_t(pan_ * -10000.0f));
}

float SoundHandleDX::getPan()
{
    Hold hold(this);
    return pan_;
}

void SoundHandleDX::setVolume(float volume)
{
    Hold hold(this);
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    // The voice gets the new volume only at the next applyVolume (update or play); -1 keeps that
    // call from skipping it as unchanged.
    appliedGain_ = -1.0f;
}

float SoundHandleDX::getVolume()
{
    Hold hold(this);
    return volume_;
}

void SoundHandleDX::setLooping(bool looping)
{
    Hold hold(this);
    looping_ = looping;
}

bool SoundHandleDX::isLooping()
{
    Hold hold(this);
    return looping_;
}

bool SoundHandleDX::isPlaying()
{
    Hold hold(this);
    return playing_;
}

void SoundHandleDX::setFadeInTime(float seconds)
{
    Hold hold(this);
    fadeInTime_ = seconds > 0.0f ? seconds : 0.0f;
}

void SoundHandleDX::setFadeOutTime(float seconds)
{
    Hold hold(this);
    fadeOutTime_ = seconds > 0.0f ? seconds : 0.0f;
}

float SoundHandleDX::getFadeInTime()
{
    Hold hold(this);
    return fadeInTime_;
}

float SoundHandleDX::getFadeOutTime()
{
    Hold hold(this);
    return fadeOutTime_;
}

void SoundHandleDX::setListener(simplesound::SoundHandleListener* listener)
{
    Hold hold(this);
    listener_ = listener;
}

void SoundHandleDX::clearListener()
{
    Hold hold(this);
    listener_ = nullptr;
}

void SoundHandleDX::setCategory(int32_t category)
{
    category_ = category;
}

int32_t SoundHandleDX::getCategory()
{
    return category_;
}

void SoundHandleDX::setFadeOutOnce()
{
    Hold hold(this);
    fadeOutOnce_ = true;
}

std::string SoundHandleDX::getName()
{
    Hold hold(this);
    return name_;
}

void SoundHandleDX::fadeOutReset()
{
    // A fade-out time marked for one use is dropped by the next play, pause, stop or ended
    // fade-out.
    if (fadeOutOnce_) {
        fadeOutTime_ = 0.0f;
        fadeOutOnce_ = false;
    }
}

// --- attach and destroy ----------------------------------------------------

bool SoundHandleDX::createVoice(uint32_t bytes, uint32_t flags)
{
    // No device once detachFromSystem cleared system_, or when the system has no output.
    std::shared_ptr<plat::Audio> device = system_ ? system_->getDevice() : nullptr;
    if (!device)
        return false;
    const WaveFormatEx& format = source_->getFormat();
    const plat::PcmFormat pcm{format.channels, format.samplesPerSec, format.bitsPerSample};
    voice_ = device->createVoice(pcm, bytes, flags & plat::AudioVoice::kControlAll);
    return voice_ != nullptr;
}

bool SoundHandleDX::createVoiceOver(std::shared_ptr<const std::vector<unsigned char>> samples, uint32_t flags)
{
    std::shared_ptr<plat::Audio> device = system_ ? system_->getDevice() : nullptr;
    if (!device)
        return false;
    const WaveFormatEx& format = source_->getFormat();
    const plat::PcmFormat pcm{format.channels, format.samplesPerSec, format.bitsPerSample};
    voice_ = device->createVoiceOver(pcm, std::move(samples), flags & plat::AudioVoice::kControlAll);
    return voice_ != nullptr;
}

bool SoundHandleDX::attach(const std::string& name, bool software)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (voice_ || source_ || !system_)
        return false;
    source_ = system_->attachSource(name, this);
    if (!source_)
        return false;
    // Two seconds of data: 44100 Hz 16-bit stereo has avgBytesPerSec 176400 and asks for 352800
    // bytes.
    const uint32_t bytes = uint32_t(double(source_->getFormat().avgBytesPerSec) * 2.0);
    if (!createVoice(bytes, software ? kSoftwareFlags : kStreamingFlags)) {
        // The user entry is given back so a failed attach does not keep the source from being
        // purged.
        system_->releaseSource(source_, this);
        source_ = nullptr;
        return false;
    }
    name_ = name;
    // Ring offsets use the voice's own size, not the requested bytes.
    bufferSize_ = int32_t(voice_->size());
    halfSize_ = bufferSize_ / 2;
    sampleRate_ = int32_t(source_->getFormat().samplesPerSec);
    readPosition_ = 0;
    // Two halves, so that an end inside the first second is marked in its half.
    fill(0, halfSize_);
    fill(halfSize_, bufferSize_ - halfSize_);
    // The next refill is of the first half, once the cursor passes halfSize_.
    lastFilled_ = halfSize_;
    return true;
}

void SoundHandleDX::destroy()
{
    Hold hold(this);
    bool listed = false;
    if (voice_) {
        // Only an attached handle is listed, and only a call that took it off releases the list's
        // reference; the Hold's reference keeps the handle alive until destroy returns.
        listed = system_ && system_->removeHandle(this);
        voice_->stop();
        voice_.reset();
    }
    if (source_) {
        if (system_)
            system_->releaseSource(source_, this);
        source_ = nullptr;
    }
    name_.clear();
    playing_ = paused_ = false;
    // The sound system's reference; the handle goes when its last holder lets go.
    if (listed)
        release();
}

void SoundHandleDX::detachFromSystem()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (voice_) {
        voice_->stop();
        voice_.reset();
    }
    // No releaseSource here: the sound system frees its sources itself.
    source_ = nullptr;
    system_ = nullptr;
    playing_ = paused_ = false;
}

// --- play, pause, stop ------------------------------------------------------

void SoundHandleDX::startFade()
{
    // With a fade-in the voice starts at zero gain and stepFade raises it.
    if (fadeInTime_ > 0.0f) {
        fadeState_ = kFadingIn;
        fadeRemaining_ = fadeInTime_;
        applyVolume(0.0f);
    } else {
        applyVolume(volume_);
        fadeState_ = kSteady;
    }
}

void SoundHandleDX::play()
{
    Hold hold(this);
    fadeOutReset();
    // The sound ran out: start over (the data is gone, no fade-out to wait for).
    if (ended_)
        stopNow();
    if (playing_ || !voice_)
        return;
    startFade();
    // The ring always loops.
    voice_->play(true);
    playing_ = true;
    paused_ = false;
}

void SoundHandleDX::pause()
{
    Hold hold(this);
    if (!playing_)
        return;
    // With a fade-out the voice keeps sounding until stepFade brings the gain to zero.
    if (fadeOutTime_ > 0.0f) {
        fadeState_ = kFadingOut;
        fadeRemaining_ = fadeOutTime_;
    } else if (voice_) {
        voice_->stop();
        playing_ = false;
        paused_ = true;
    }
    fadeOutReset();
}

void SoundHandleDX::resume()
{
    Hold hold(this);
    if (paused_)
        play();
}

void SoundHandleDX::stop()
{
    Hold hold(this);
    if (fadeOutTime_ > 0.0f) {
        // The fade stops the handle when it reaches silence.
        fadeState_ = kFadingOut;
        fadeRemaining_ = fadeOutTime_;
        return;
    }
    if (voice_)
        stopNow();
}

void SoundHandleDX::stopNow()
{
    if (!voice_)
        return;
    fadeOutReset();
    voice_->stop();
    playing_ = false;
    paused_ = false;
    // rewind sees playing_ already false and sends no second onStopped.
    rewind();
    if (listener_)
        listener_->onStopped(this);
}

void SoundHandleDX::rewind()
{
    Hold hold(this);
    if (playing_) {
        fadeOutReset();
        if (voice_)
            voice_->stop();
        playing_ = false;
        paused_ = false;
        if (listener_)
            listener_->onStopped(this);
    }
    if (!voice_ || !source_)
        return;
    // Only the first half is refilled; lastFilled_ 0 makes the next update fill the second half
    // while the cursor is in the first.
    voice_->setCurrentPosition(0);
    source_->rewind();
    readPosition_ = 0;
    lastFilled_ = 0;
    ended_ = false;
    bytesPlayed_ = 0;
    lastPlayCursor_ = 0;
    fill(0, halfSize_);
}

// --- the update ---------------------------------------------------------------

void SoundHandleDX::update(int32_t milliseconds)
{
    Hold hold(this);
    if (!voice_ || !(playing_ || paused_))
        return;
    trackPosition();
    stepFade(milliseconds);
    pollStatus();
}

void SoundHandleDX::trackPosition()
{
    if (!voice_ || !source_)
        return;
    uint32_t cursor = 0;
    voice_->getCurrentPosition(&cursor, nullptr);
    const int32_t play = int32_t(cursor);
    // An unmoved cursor (a paused voice) is no progress.
    int32_t advance = play - lastPlayCursor_;
    // Wrap example: last 350000, now 1000 in a 352800-byte ring gives 3800 bytes.
    if (play < lastPlayCursor_)
        advance += bufferSize_;
    bytesPlayed_ += advance;
    const int32_t size = source_->getSize();
    // bytesPlayed_ wraps within one pass: 1010 past a 1000-byte sound becomes 10.
    if (size > 0 && bytesPlayed_ > size)
        bytesPlayed_ -= size;
    lastPlayCursor_ = play;

    // The end mark is looked at before the refill: the half that received the
    // end of the sound plays through, and the handle stops when it is due again.
    if (lastFilled_ == 0 && play < halfSize_) {
        // The end lies in the second half, which has played through now that the cursor is back in
        // the first.
        if (ended_ && endOffset_ == halfSize_) {
            stopNow();
            return;
        }
        fill(halfSize_, bufferSize_ - halfSize_);
        lastFilled_ = halfSize_;
    } else if (lastFilled_ == halfSize_ && play > halfSize_) {
        if (ended_ && endOffset_ == 0) {
            stopNow();
            return;
        }
        fill(0, halfSize_);
        lastFilled_ = 0;
    }
}

int32_t SoundHandleDX::getFadeOutStart()
{
    if (!source_)
        return 0;
    // A 1764000-byte sound with a 1 s fade at 176400 bytes/s starts fading at 1587600; a fade
    // longer than the sound gives a negative start, so it begins at once.
    return int32_t(double(source_->getSize()) - double(fadeOutTime_) * source_->getFormat().avgBytesPerSec);
}

void SoundHandleDX::stepFade(int32_t milliseconds)
{
    const float dt = float(milliseconds) * 0.001f;
    float gain = volume_;
    switch (fadeState_) {
    case kFadingIn:
        fadeRemaining_ -= dt;
        if (fadeRemaining_ < 0.0f) {
            fadeRemaining_ = 0.0f;
            fadeState_ = kSteady;
        }
        // fadeInTime_ 2 with 0.5 s left gives volume_ * 0.75.
        gain = fadeInTime_ > 0.0f ? volume_ * (fadeInTime_ - fadeRemaining_) / fadeInTime_ : volume_;
        break;
    case kSteady:
        // Only a non-looping sound fades out by itself near its end.
        if (fadeOutTime_ > 0.0f && !looping_ && bytesPlayed_ >= getFadeOutStart()) {
            fadeState_ = kFadingOut;
            fadeRemaining_ = fadeOutTime_;
        }
        gain = volume_;
        break;
    case kFadingOut:
        // fadeOutTime_ 2 with 1.5 s left gives volume_ * 0.75.
        fadeRemaining_ = std::max(0.0f, fadeRemaining_ - dt);
        // A fade-out time dropped while fading leaves nothing to fade over.
        gain = fadeOutTime_ > 0.0f ? volume_ * (1.0f - (fadeOutTime_ - fadeRemaining_) / fadeOutTime_) : 0.0f;
        break;
    default:
        break;
    }
    applyVolume(gain);
    // Silence at the end of a fade-out stops the voice; unless paused_ is set it also reports the
    // stop and rewinds.
    if (gain <= 0.0f && fadeState_ == kFadingOut && voice_) {
        voice_->stop();
        playing_ = false;
        if (!paused_) {
            if (listener_)
                listener_->onStopped(this);
            rewind();
        }
        fadeOutReset();
    }
}

void SoundHandleDX::applyVolume(float gain)
{
    const float master = system_ ? system_->getMasterVolume() : 1.0f;
    const float category = system_ ? system_->getCategoryVolume(uint32_t(category_.load())) : 1.0f;
    gain = master * category * gain;
    // An unchanged gain is skipped, except under a category volume of zero.
    if (category != 0.0f && gain == appliedGain_)
        return;
    appliedGain_ = gain;
    // The product of master, category and handle volumes becomes 2000 * ln(gain), floored at
    // kSilence; gain 0.5 gives -1386.
    int32_t attenuation = kSilence;
    if (gain > 0.0f)
        attenuation = int32_t(std::max(double(kSilence), 2000.0 * std::log(double(gain))));
    if (voice_) {
        voice_->setVolume(attenuation + 100);
        voice_->setVolume(attenuation);
    }
}

// --- buffer filling ---------------------------------------------------------

void SoundHandleDX::fill(int32_t offset, int32_t bytes)
{
    // After a non-looping end the ring only gets silence, so old data is not replayed before the
    // stop.
    if (ended_) {
        fillSilence(offset, bytes);
        return;
    }
    if (!voice_ || !source_ || bytes <= 0)
        return;
    plat::AudioLock region;
    if (!voice_->lock(uint32_t(offset), uint32_t(bytes), &region))
        return;
    bool endReached = false;
    if (region.bytes1 > 0)
        endReached = source_->read(int32_t(region.bytes1), region.part1, looping_, &readPosition_);
    if (!looping_ && endReached) {
        ended_ = true;
        // trackPosition stops the handle when the half starting at endOffset_ is due again.
        endOffset_ = offset;
        if (region.bytes2 > 0)
            std::memset(region.part2, 0, region.bytes2);
    } else if (region.bytes2 > 0) {
        endReached = source_->read(int32_t(region.bytes2), region.part2, looping_, &readPosition_);
        if (!looping_ && endReached) {
            ended_ = true;
            endOffset_ = offset;
        }
    }
    // onLoop fires once per fill in which a looping source wrapped to its start.
    if (listener_ && looping_ && endReached)
        listener_->onLoop(this);
    voice_->unlock(region);
}

void SoundHandleDX::fillSilence(int32_t offset, int32_t bytes)
{
    if (!voice_ || bytes <= 0)
        return;
    plat::AudioLock region;
    if (!voice_->lock(uint32_t(offset), uint32_t(bytes), &region))
        return;
    std::memset(region.part1, 0, region.bytes1);
    if (region.bytes2 > 0)
        std::memset(region.part2, 0, region.bytes2);
    voice_->unlock(region);
}

} // namespace simplesounddx
