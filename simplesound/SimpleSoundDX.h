// The program's sound system for sound effects, over the shared audio output
// (one device, 44100 Hz, 16-bit stereo). Keeps the registered sounds by name,
// makes play handles for them (whole-sound voices for sounds up to 2 seconds,
// streaming voices for longer ones) and lists every handle for the update.
// Registration and handle creation may run on loader threads while the main
// thread updates and plays: the tables are locked, and the update walks a
// counted copy of the handle list.
#pragma once

#include "engine/PlatformHandles.h"
#include "engine/RefPtr.h"
#include "simplesound/SimpleSound.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
class Audio;
}

namespace simplesounddx {

class SoundDataSource;
class SoundHandleDX;

class SimpleSoundDX : public simplesound::SimpleSound {
public:
    // Sounds longer than this (seconds) are streamed by their handles.
    static constexpr float kStaticLimit = 2.0f;

    // Starts the sound system on the shared audio output (plat::Audio::shared,
    // which opens the default device on first use). Null when there is no
    // output. The result, null too, becomes the global sound system.
    static SimpleSoundDX* create(engine::WindowHandle window);
    // The global sound system (null when none was made or it failed).
    static SimpleSoundDX* instance();

    // Detaches the handles still listed (they stay valid for their holders
    // but no longer sound) and frees every registered sound.
    ~SimpleSoundDX() override;

    // engine::SoundSystem: the engine's streams are read through an adapter.
    bool isRegistered(const std::string& name) override;
    bool registerStatic(const std::string& name, engine::RandomAccessInputStream* stream) override;
    bool registerStream(const std::string& name, engine::RandomAccessInputStream* stream) override;
    // The decoder's reason when the calling thread's last registration failed.
    std::string getRefusal() override;
    // A new handle (not playing) of the registered sound, listed for the
    // update; null for an unknown name or when no voice can be made. The
    // list holds one reference, dropped by the handle's destroy.
    simplesound::SoundHandle* createHandle(const std::string& name, bool software, int category) override;

    bool registerStatic(const std::string& name, simplesound::ISoundInputStream* stream) override;
    bool registerStream(const std::string& name, simplesound::ISoundInputStream* stream) override;
    int32_t getSoundCount() override;
    void purgeUnused() override;
    void unregister(const std::string& name) override;
    void setMasterVolume(float volume) override;
    float getMasterVolume() override;
    void setCategoryVolume(uint32_t index, float volume) override;
    float getCategoryVolume(uint32_t index) override;
    void stopAll() override;
    void update(int32_t milliseconds) override;
    void refreshVolumes() override;
    void dumpSounds() override;
    void dumpHandles() override;

    engine::WindowHandle getWindow() const { return window_; }
    std::shared_ptr<plat::Audio> getDevice() const { return device_; }
    int32_t getHandleCount();
    // The registered source of that name (null when none); for tests and
    // listings: it may be freed by purgeUnused or unregister.
    SoundDataSource* findSource(const std::string& name);

    // For the handles: the source of that name with the handle added as a
    // user (null when there is none or it refuses another user), and back.
    SoundDataSource* attachSource(const std::string& name, simplesound::SoundHandle* user);
    void releaseSource(SoundDataSource* source, simplesound::SoundHandle* user);
    // Takes the handle off the list; true when it was listed (the caller
    // then drops the list's reference).
    bool removeHandle(SoundHandleDX* handle);

private:
    explicit SimpleSoundDX(engine::WindowHandle window);
    bool init();
    template <class Source, class Stream>
    bool registerSource(const std::string& name, Stream* stream);
    std::vector<RefPtr<SoundHandleDX>> snapshot();

    std::recursive_mutex mutex_;
    std::array<std::atomic<float>, kCategoryCount> categoryVolumes_;
    std::shared_ptr<plat::Audio> device_;
    engine::WindowHandle window_;
    std::vector<SoundHandleDX*> handles_;
    std::map<std::string, SoundDataSource*> sounds_;
    std::atomic<float> masterVolume_{1.0f};
};

} // namespace simplesounddx
