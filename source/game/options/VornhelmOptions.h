// The player's settings (full screen, music, sound effects, custom cursor,
// timer text, mouse speed, detail level, last game version, installation id),
// kept as plain values of the game's own store key "Software\<vendor>\<game>"
// without an integrity digest. Setters only change the held values; nothing
// reaches the store before save().
#pragma once

#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"

#include <string>

class VornhelmOptions : public engine::Object {
public:
    static constexpr int kMaxMouseSpeed = 3;
    static constexpr int kMaxDetail = 2;

    // Opens (creating it) the game's key under the user's "Software" key. With
    // names that cannot be one store key, or a store that refuses the key, the
    // options keep their defaults and save() fails; both are logged.
    VornhelmOptions(const std::string& vendorName, const std::string& gameKey);
    ~VornhelmOptions() override;

    // Reads every value (a missing one gives its default; "MouseSpeed" and
    // "GameDetail" clamped). A first run gets a new installation id here,
    // which the next save stores.
    virtual void load();
    // Writes every value but the two crash texts; false when the key is
    // missing or a write failed (the remaining values are still written).
    virtual bool save();

    virtual void setMouseSpeedIndex(int index) { mouseSpeed_ = index; }
    virtual int getMouseSpeedIndex() const { return mouseSpeed_; }
    // 0.8, 1.0, 1.15, 1.3 for the indices 0 to 3 (below 0: 0.8, above: 1.3).
    virtual float getMouseSpeedFactor() const;
    virtual void setDetailLevel(int level) { detail_ = level; }
    virtual int getDetailLevel() const { return detail_; }
    virtual const std::string& getCrashNoDumpMessage() const { return crashNoDumpMessage_; }
    virtual const std::string& getCrashDumpMessage() const { return crashDumpMessage_; }
    virtual void setFullScreen(bool on) { fullScreen_ = on; }
    virtual bool isFullScreen() const { return fullScreen_; }
    virtual void setMusicOn(bool on) { musicOn_ = on; }
    virtual bool isMusicOn() const { return musicOn_; }
    virtual void setSoundOn(bool on) { soundOn_ = on; }
    virtual bool isSoundOn() const { return soundOn_; }
    virtual float getLastVersion() const { return lastVersion_; }
    virtual void setLastVersion(float version) { lastVersion_ = version; }
    virtual bool isCustomCursorOn() const { return customCursor_; }
    virtual void setCustomCursorOn(bool on) { customCursor_ = on; }
    virtual bool isTimerTextOn() const { return timerText_; }
    virtual void setTimerTextOn(bool on) { timerText_ = on; }
    // The installation id: lower-case hexadecimal of a 64-bit unique number.
    virtual const std::string& getUid() const { return uid_; }

    // The version number of a text: its leading decimal number in the "C"
    // locale ("1.2beta" gives 1.2), 0 when it starts with none.
    static float parseVersion(const std::string& text);
    // The version as stored: six decimals in the "C" locale ("1.200000").
    static std::string formatVersion(float version);

    engine::PersistKey* getKey() const { return key_.get(); }

private:
    RefPtr<engine::PersistKey> key_;
    bool fullScreen_ = true;
    bool musicOn_ = true;
    bool soundOn_ = true;
    bool customCursor_ = false;
    bool timerText_ = false;
    int mouseSpeed_ = 1;
    int detail_ = kMaxDetail;
    float lastVersion_ = 0.1f;
    std::string uid_;
    std::string crashNoDumpMessage_;
    std::string crashDumpMessage_;
};
