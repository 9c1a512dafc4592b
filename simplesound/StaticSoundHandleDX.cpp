/*
 * Builds a voice that holds one short sound whole, then hands its source back. attach shares the
 * decoded samples with the voice when possible and otherwise copies them in with fill. play starts
 * the voice, looping or not per looping_. pollStatus reads the playing state back from the voice,
 * and trackPosition calls onLoop when the cursor moves backwards. rewind stops the voice, tells
 * the listener if it was playing, and resets the positions to 0.
 */
#include "simplesound/StaticSoundHandleDX.h"

#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundDataSource.h"
#include "simplesound/SoundHandleListener.h"

namespace simplesounddx {

bool StaticSoundHandleDX::attach(const std::string& name, bool software)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A handle that already has a voice or source, or that has no system, is refused.
    if (voice_ || source_ || !system_)
        return false;
    source_ = system_->attachSource(name, this);
    if (!source_)
        return false;
    const int32_t size = source_->getSize();
    bytesPerSecond_ = int32_t(source_->getFormat().avgBytesPerSec);
    const uint32_t flags = software ? kSoftwareFlags : kStaticFlags;
    // A sound decoded whole is played from its one decoded copy; the voice
    // gets a copy of its own only when that cannot be shared.
    std::shared_ptr<const std::vector<unsigned char>> samples = source_->getSamples();
    // The shared route needs the sample vector to match the source's size exactly; otherwise the
    // copying route below is tried.
    if (size > 0 && samples && samples->size() == size_t(size) && createVoiceOver(samples, flags)) {
        name_ = name;
        bufferSize_ = int32_t(voice_->size());
        halfSize_ = bufferSize_ / 2;
        readPosition_ = 0;
        sampleRate_ = int32_t(source_->getFormat().samplesPerSec);
        lastFilled_ = 0;
        // After either route succeeds, the source is released and source_ is null, as it is after
        // every failure too.
        system_->releaseSource(source_, this);
        source_ = nullptr;
        return true;
    }
    if (size <= 0 || !createVoice(uint32_t(size), flags)) {
        system_->releaseSource(source_, this);
        source_ = nullptr;
        return false;
    }
    name_ = name;
    bufferSize_ = int32_t(voice_->size());
    halfSize_ = bufferSize_ / 2;
    readPosition_ = 0;
    sampleRate_ = int32_t(source_->getFormat().samplesPerSec);
    // The whole sound is copied into the voice before the source is released, since fill reads
    // from source_.
    fill(0, bufferSize_);
    lastFilled_ = 0;
    // The voice holds the whole sound now.
    system_->releaseSource(source_, this);
    source_ = nullptr;
    return true;
}

void StaticSoundHandleDX::play()
{
    Hold hold(this);
    // Calling play while already playing does nothing.
    if (playing_ || !voice_)
        return;
    startFade();
    voice_->play(looping_);
    playing_ = true;
    paused_ = false;
}

void StaticSoundHandleDX::rewind()
{
    Hold hold(this);
    // The listener hears of a stop only if the handle was playing.
    if (playing_) {
        if (voice_)
            voice_->stop();
        playing_ = false;
        if (listener_)
            listener_->onStopped(this);
    }
    bytesPlayed_ = 0;
    readPosition_ = 0;
    if (voice_)
        voice_->setCurrentPosition(0);
}

void StaticSoundHandleDX::pollStatus()
{
    if (voice_)
        playing_ = (voice_->status() & plat::AudioVoice::kStatusPlaying) != 0;
}

void StaticSoundHandleDX::trackPosition()
{
    if (!voice_)
        return;
    uint32_t cursor = 0;
    voice_->getCurrentPosition(&cursor, nullptr);
    // A looping voice that wrapped shows a cursor below the last one.
    if (listener_ && int32_t(cursor) < bytesPlayed_)
        listener_->onLoop(this);
    bytesPlayed_ = int32_t(cursor);
}

int32_t StaticSoundHandleDX::getFadeOutStart()
{
    // Gives the byte at which the fade starts, counted back from the end: a buffer of 88200 bytes
    // at 44100 bytes per second with a 0.5 s fade gives 66150. A fade longer than the sound gives
    // a negative result.
    return int32_t(double(bufferSize_) - double(fadeOutTime_) * bytesPerSecond_);
}

} // namespace simplesounddx
