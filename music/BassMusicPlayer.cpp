/*
 * Carries out the music player's calls through its current state and the library table from
 * initBassAudio. play hands the piece to the state, which records it in nextMusic_. Stopping fades
 * out currentClip_ and frees its stream once the library no longer reports it playing; on the next
 * update startNext picks a stream file or a registered module by extension and enters Play. Play
 * polls the channel on each update and falls to Pause when it stops. Registered modules stay in
 * clips_ under clipsLock_ until the destructor frees them, while a new stream is made for each
 * start and freed when it stops.
 */
#include "music/BassMusicPlayer.h"

#include "engine/Engine.h"
#include "music/TavroBassInstance.h"

#include <algorithm>
#include <cctype>

namespace {

// Guards g_player in instance and destroyInstance.
std::mutex g_playerLock;
BassMusicPlayer* g_player = nullptr;

constexpr uint32_t kLoopFlag = plat::MusicBackend::kFlagLoop;
constexpr uint32_t kPositionResetFlag = plat::MusicBackend::kFlagPositionReset;
constexpr int kKeep = plat::MusicBackend::kKeep;
constexpr int kKeepPan = plat::MusicBackend::kKeepPan;
constexpr int kSlideDownAndStop = plat::MusicBackend::kSlideDownAndStop;
constexpr int kActivePlaying = plat::MusicBackend::kPlaying;

// 0..1 as the library's 0..100, truncated.
int percent(float volume)
{
    // Truncates, then clamps: 0.555 gives 55, 1.5 gives 100, and -0.2 gives 0.
    const int v = int(volume * 100.0f);
    return std::clamp(v, 0, 100);
}

uint32_t milliseconds(float seconds)
{
    // 1.5 s gives 1500; zero or negative gives 0.
    return seconds > 0.0f ? uint32_t(seconds * 1000.0f) : 0;
}

std::string extensionOf(const std::string& file)
{
    // Takes the text after the last dot anywhere in the name and lowercases it, so "Theme.OGG"
    // gives "ogg"; a name with no dot gives an empty string.
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string ext = file.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

// --- the player --------------------------------------------------------------

BassMusicPlayer* BassMusicPlayer::instance()
{
    std::lock_guard<std::mutex> lock(g_playerLock);
    if (!g_player) {
        g_player = new BassMusicPlayer();
        // Kept for the process (or until destroyInstance).
        g_player->addRef();
        // Entering Pause with no clip does nothing, so the first instance() leaves the player
        // silent.
        g_player->changeState(new PauseState(g_player));
    }
    return g_player;
}

void BassMusicPlayer::destroyInstance()
{
    BassMusicPlayer* player = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_playerLock);
        player = g_player;
        g_player = nullptr;
    }
    // The release runs after the lock is dropped, so the destructor never runs while g_playerLock
    // is held.
    if (player)
        player->release();
}

// initBassAudio takes one reference on the shared library instance; the destructor gives it back
// with TavroBassInstance::release.
BassMusicPlayer::BassMusicPlayer() : bass_(initBassAudio())
{
}

BassMusicPlayer::~BassMusicPlayer()
{
    bass_->fn.stop();
    {
        std::lock_guard<std::mutex> lock(clipsLock_);
        for (auto& entry : clips_)
            bass_->fn.musicFree(entry.second->module);
        clips_.clear();
    }
    bass_->fn.free();
    TavroBassInstance::release();
    bass_ = nullptr;
    // The state machine goes with the player; no state is left or entered.
}

void BassMusicPlayer::changeState(BassMusicPlayerState* state)
{
    states_.changeState(state);
}

void BassMusicPlayer::update(engine::UpdateContext* context)
{
    states_.update(context);
}

void BassMusicPlayer::play(GameMusicClip* clip)
{
    if (!clip)
        return;
    // Held for the call, so a state change made inside play cannot free the state while it runs.
    RefPtr<BassMusicPlayerState> state(getState());
    if (!state)
        return;
    // While a fade-out is under way (stopping_), asking again for the same piece still goes
    // through to the state.
    if (clip == currentMusic_.get() && state->isPlaying() && !stopping_)
        return;
    state->play(clip);
}

void BassMusicPlayer::setVolume(float volume)
{
    const int value = percent(volume);
    bass_->fn.setConfig(plat::MusicBackend::kConfigStreamVolume, value);
    // Modules follow the music volume too.
    bass_->fn.setConfig(plat::MusicBackend::kConfigModuleVolume, value);
}

void BassMusicPlayer::addClip(const std::string& name, const std::string& file)
{
    {
        std::lock_guard<std::mutex> lock(clipsLock_);
        // The lock is dropped during musicLoad; emplace repeats the check, so a name registered in
        // the meantime keeps its first module and the new one is freed.
        if (clips_.count(name))
            return;
    }
    const uint32_t module = bass_->fn.musicLoad(file, 0);
    std::lock_guard<std::mutex> lock(clipsLock_);
    if (!clips_.emplace(name, RefPtr<BassMusicClip>(new BassMusicClip(module, 0))).second && module)
        bass_->fn.musicFree(module); // registered meanwhile: the first one stays
}

BassMusicClip* BassMusicPlayer::getClip(const std::string& name)
{
    std::lock_guard<std::mutex> lock(clipsLock_);
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void BassMusicPlayer::startClip()
{
    if (!currentClip_ || !currentMusic_)
        return;
    const uint32_t channel = currentClip_->channel();
    bass_->fn.channelStop(channel);
    // For a module the position is the order number to start from.
    bass_->fn.channelSetPosition(channel, uint16_t(currentMusic_->getOffset()));
    TavroBassInstance::ChannelInfo info;
    bass_->fn.channelGetInfo(channel, &info);
    // The channel's own flags are read back, so only the loop bit changes; position reset is
    // always added.
    uint32_t flags = info.flags;
    if (currentMusic_->getLoop())
        flags |= kLoopFlag;
    else
        flags &= ~kLoopFlag;
    flags |= kPositionResetFlag;
    bass_->fn.channelSetFlags(channel, flags);
    const int volume = percent(currentMusic_->getVolume());
    // With a fade-in, the volume starts at 0 and slides to its target: volume 0.8 with 2 s gives
    // 80 over 2000 ms.
    if (currentMusic_->getFadeInTime() > 0.0f) {
        bass_->fn.channelSetAttributes(channel, kKeep, 0, kKeepPan);
        bass_->fn.channelSlideAttributes(channel, kKeep, volume, kKeepPan,
                                         milliseconds(currentMusic_->getFadeInTime()));
    } else {
        bass_->fn.channelSetAttributes(channel, kKeep, volume, kKeepPan);
    }
    bass_->fn.channelPlay(channel, false);
}

void BassMusicPlayer::freeStream(BassMusicClip* clip)
{
    // Module handles stay owned by clips_; only a stream made by startNext is freed here.
    if (clip && !clip->module && clip->stream)
        bass_->fn.streamFree(clip->stream);
}

// --- states ------------------------------------------------------------------

void BassMusicPlayer::BassMusicPlayerState::setEnabled(bool enabled)
{
    // true does nothing here; only DisabledState acts on it.
    if (!enabled)
        owner->changeState(new DisabledState(owner));
}

// Pause: the clip (if any) is paused; play starts Play.

void BassMusicPlayer::PauseState::enter()
{
    if (owner->currentClip_)
        owner->bass_->fn.channelPause(owner->currentClip_->channel());
}

void BassMusicPlayer::PauseState::play(GameMusicClip* clip)
{
    // Play's enter restarts any current clip; its next update sees nextMusic_ and moves to
    // Stopping, which fades that clip out before the new piece starts.
    owner->nextMusic_ = clip;
    owner->changeState(new PlayState(owner));
}

void BassMusicPlayer::PauseState::unpause()
{
    // Play's enter goes through startClip, which stops the channel and seeks to the offset, so
    // unpausing starts the clip again from its offset.
    owner->changeState(new PlayState(owner));
}

void BassMusicPlayer::PauseState::stop()
{
    // The state stays Pause and currentClip_ is kept, so a later unpause starts it again.
    if (owner->currentClip_)
        owner->bass_->fn.channelStop(owner->currentClip_->channel());
}

// Play: the current clip plays; a piece asked for next sends it to Stopping.

void BassMusicPlayer::PlayState::enter()
{
    if (owner->currentClip_)
        owner->startClip();
}

void BassMusicPlayer::PlayState::update(engine::UpdateContext*)
{
    // Polled on every update: a request for another piece wins; otherwise a clip that no longer
    // reports playing, such as one that ended without looping, sends the player to Pause.
    if (owner->nextMusic_) {
        owner->changeState(new StoppingState(owner));
    } else if (owner->currentClip_
               && owner->bass_->fn.channelIsActive(owner->currentClip_->channel()) != kActivePlaying) {
        owner->changeState(new PauseState(owner));
    }
}

void BassMusicPlayer::PlayState::play(GameMusicClip* clip)
{
    // Only recorded here; the switch to Stopping happens on the next update.
    owner->nextMusic_ = clip;
}

void BassMusicPlayer::PlayState::pause()
{
    owner->changeState(new PauseState(owner));
}

void BassMusicPlayer::PlayState::unpause()
{
    // Restarts the clip from its offset, with its fade-in.
    owner->startClip();
}

void BassMusicPlayer::PlayState::stop()
{
    owner->nextMusic_ = nullptr;
    owner->changeState(new StoppingState(owner));
}

// Stopping: the current clip fades out (or stops); once the library reports
// it inactive its stream is freed, and then the next piece starts.

void BassMusicPlayer::StoppingState::enter()
{
    // With no clip, nothing fades; the first update goes straight to startNext.
    if (!owner->currentClip_)
        return;
    const uint32_t channel = owner->currentClip_->channel();
    const float fadeOut = owner->currentMusic_ ? owner->currentMusic_->getFadeOutTime() : 0.0f;
    if (fadeOut > 0.0f)
        owner->bass_->fn.channelSlideAttributes(channel, kKeep, kSlideDownAndStop, kKeepPan, milliseconds(fadeOut));
    else
        owner->bass_->fn.channelStop(channel);
    // stopping_ lets play() pass a request for this same piece while it fades out.
    owner->stopping_ = true;
}

void BassMusicPlayer::StoppingState::update(engine::UpdateContext*)
{
    if (!owner->currentClip_) {
        startNext();
        return;
    }
    // Waits while the channel reports playing; after freeing the clip, startNext runs on the
    // following update, so a stop takes at least two updates.
    if (owner->bass_->fn.channelIsActive(owner->currentClip_->channel()) == kActivePlaying)
        return;
    owner->stopping_ = false;
    owner->freeStream(owner->currentClip_.get());
    owner->currentClip_ = nullptr;
}

void BassMusicPlayer::StoppingState::startNext()
{
    if (!owner->nextMusic_) {
        owner->changeState(new PauseState(owner));
        return;
    }
    owner->currentMusic_ = owner->nextMusic_;
    owner->nextMusic_ = nullptr;
    const std::string file = owner->currentMusic_->getFile();
    const std::string ext = extensionOf(file);
    RefPtr<BassMusicClip> clip;
    // Any other extension is taken as a module name: the whole file string is looked up in clips_,
    // so "Theme.xm" must have been registered under "Theme.xm".
    if (ext != "wav" && ext != "ogg" && ext != "mp3") {
        clip = owner->getClip(file);
        if (!clip) {
            if (engine::Engine* engine = engine::getEngine())
                engine->log("failed to find a clip for '%s'\n", file.c_str());
        }
    } else {
        clip = new BassMusicClip(0, owner->bass_->fn.streamCreateFile(file, 0));
    }
    owner->currentClip_ = clip;
    // A failed load gives handle 0 and a missing module gives null; both leave no current clip and
    // go to Pause, with currentMusic_ already set to the piece.
    if (clip && clip->hasHandle()) {
        owner->startClip();
        owner->changeState(new PlayState(owner));
    } else {
        owner->currentClip_ = nullptr;
        owner->changeState(new PauseState(owner));
    }
}

void BassMusicPlayer::StoppingState::play(GameMusicClip* clip)
{
    owner->nextMusic_ = clip;
}

bool BassMusicPlayer::StoppingState::isPlaying()
{
    // A clip that is fading out still counts as playing until the library reports it inactive.
    return owner->currentClip_
        && owner->bass_->fn.channelIsActive(owner->currentClip_->channel()) == kActivePlaying;
}

void BassMusicPlayer::StoppingState::pause()
{
    // A new Stopping state: the fade-out starts again.
    owner->changeState(new StoppingState(owner));
}

void BassMusicPlayer::StoppingState::stop()
{
    // Once the fade-out ends, startNext finds no next piece and goes to Pause.
    owner->nextMusic_ = nullptr;
}

// Disabled: music switched off. The clip stops at once (its stream is freed)
// and is kept as the piece to start again; the output is paused.

void BassMusicPlayer::DisabledState::enter()
{
    if (owner->currentClip_) {
        owner->bass_->fn.channelStop(owner->currentClip_->channel());
        owner->freeStream(owner->currentClip_.get());
        owner->currentClip_ = nullptr;
        owner->stopping_ = false;
        // The piece that was playing becomes the next one, so enabling again starts it afresh; a
        // request that was pending until now is replaced.
        owner->nextMusic_ = owner->currentMusic_;
        owner->currentMusic_ = nullptr;
    }
    // Output stays paused until exit restarts it, whichever state comes next.
    owner->bass_->fn.pause();
}

void BassMusicPlayer::DisabledState::exit()
{
    owner->bass_->fn.start();
}

void BassMusicPlayer::DisabledState::play(GameMusicClip* clip)
{
    // Only recorded; it starts once music is enabled again.
    owner->nextMusic_ = clip;
}

void BassMusicPlayer::DisabledState::stop()
{
    owner->nextMusic_ = nullptr;
}

void BassMusicPlayer::DisabledState::setEnabled(bool enabled)
{
    // Entering Stopping with no clip means its first update starts nextMusic_ at once.
    if (enabled)
        owner->changeState(new StoppingState(owner));
}
