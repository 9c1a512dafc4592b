// A play handle over one voice of the shared audio output. This class streams
// its sound through a two-second ring refilled half by half from the sound's
// source; StaticSoundHandleDX holds a whole short sound instead. Handles do
// nothing between calls: the sound system's update drives refills, fades and
// end detection. Every operation holds the handle's own lock, so a handle may
// be made, used and destroyed from different threads.
#pragma once

#include "engine/Object.h"
#include "platform/AudioVoice.h"
#include "engine/SoundHandle.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace simplesounddx {

class SimpleSoundDX;
class SoundDataSource;

class SoundHandleDX : public engine::Object, public simplesound::SoundHandle {
public:
    // Buffer capability bits the voices are made with.
    static constexpr uint32_t kFlagGetCurrentPosition2 = 0x10000;
    static constexpr uint32_t kFlagLocSoftware = 0x8;
    static constexpr uint32_t kFlagCtrlFrequency = 0x20;
    static constexpr uint32_t kFlagCtrlPan = 0x40;
    static constexpr uint32_t kFlagCtrlVolume = 0x80;
    static constexpr uint32_t kFlagCtrlPositionNotify = 0x100;
    static constexpr uint32_t kStreamingFlags = 0x101C0;
    static constexpr uint32_t kSoftwareFlags = 0x101E8;
    // Volume in hundredths of a decibel at gain 0.
    static constexpr int32_t kSilence = -10000;
    // Fade states.
    static constexpr int32_t kFadingIn = 0;
    static constexpr int32_t kSteady = 1;
    static constexpr int32_t kFadingOut = 2;

    explicit SoundHandleDX(SimpleSoundDX* system);
    ~SoundHandleDX() override;
    SoundHandleDX(const SoundHandleDX&) = delete;
    SoundHandleDX& operator=(const SoundHandleDX&) = delete;

    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;
    void rewind() override;
    void destroy() override;
    void setPitch(float pitch) override;
    float getPitch() override;
    void setPan(float pan) override;
    float getPan() override;
    void setVolume(float volume) override;
    float getVolume() override;
    void setLooping(bool looping) override;
    bool isLooping() override;
    bool isPlaying() override;
    void setFadeInTime(float seconds) override;
    void setFadeOutTime(float seconds) override;
    float getFadeInTime() override;
    float getFadeOutTime() override;
    void setListener(simplesound::SoundHandleListener* listener) override;
    void clearListener() override;
    void setCategory(int32_t category) override;
    int32_t getCategory() override;
    void setFadeOutOnce() override;
    std::string getName() override;
    bool isStatic() override { return false; }
    bool attach(const std::string& name, bool software) override;
    void update(int32_t milliseconds) override;

    // For tests and debug listings: the voice (null before attach and after
    // destroy), its size, and the fade state.
    plat::AudioVoice* getVoice() { return voice_.get(); }
    int32_t getBufferSize() const { return bufferSize_; }
    int32_t getFadeState() const { return fadeState_; }
    bool isPaused() const { return paused_; }

protected:
    friend class SimpleSoundDX;

    // Holds the handle (a reference and its lock) for one operation, so that
    // a listener may destroy it meanwhile.
    class Hold {
    public:
        explicit Hold(SoundHandleDX* handle);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SoundHandleDX* handle_;
    };

    virtual void pollStatus() {}
    virtual void stepFade(int32_t milliseconds);
    virtual void trackPosition();
    virtual void fill(int32_t offset, int32_t bytes);
    virtual void fillSilence(int32_t offset, int32_t bytes);
    virtual int32_t getFadeOutStart();
    virtual void applyVolume(float gain);

    // A set fadeOutOnce drops the fade-out time.
    void fadeOutReset();
    // The fade start of play: from silence with a fade-in time, else at volume.
    void startFade();
    // Stops at once and rewinds, whatever the fade-out time.
    void stopNow();
    // The sound system goes away: the voice is freed and the system forgotten.
    void detachFromSystem();
    // A new voice of the source's format for bytes, with the capability bits.
    bool createVoice(uint32_t bytes, uint32_t flags);
    // A voice that plays the decoded samples themselves (read only).
    bool createVoiceOver(std::shared_ptr<const std::vector<unsigned char>> samples, uint32_t flags);

    std::recursive_mutex mutex_;
    SimpleSoundDX* system_;

    bool fadeOutOnce_ = false;
    simplesound::SoundHandleListener* listener_ = nullptr;
    std::atomic<int32_t> category_{0};
    SoundDataSource* source_ = nullptr;
    std::unique_ptr<plat::AudioVoice> voice_;
    int32_t bufferSize_ = 0;
    int32_t halfSize_ = 0;
    int32_t lastFilled_ = 0;
    int32_t readPosition_ = 0;
    std::string name_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    bool looping_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool ended_ = false;
    int32_t endOffset_ = 0;
    int32_t sampleRate_ = 0;
    int32_t bytesPlayed_ = 0;
    int32_t lastPlayCursor_ = 0;
    // -1 forces the next application (the first one too, so that a fade-in
    // from silence is applied when play starts the voice).
    float appliedGain_ = -1.0f;
    float fadeInTime_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    float fadeRemaining_ = -1.0f;
    int32_t fadeState_ = kSteady;
};

} // namespace simplesounddx
