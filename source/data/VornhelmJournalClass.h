// The data class of the journal (the "journalclass" element), the book of
// story pages between chapters: its layout and backing image, page margins
// and offsets, fade, open and close times, scroll speeds, and whether it
// pages and closes by itself. createInstance hands the persisted key on.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <string>

namespace engine {
class Params;
}

class VornhelmJournalClass : public engine::Object, public IBaseDataClass {
public:
    VornhelmJournalClass() = default;
    ~VornhelmJournalClass() override = default;

    // The journal (count 0) bound to this class, keeping the key it was
    // given; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance(void* argument) override;

    // Every attribute with its fixed default (the class has no base class).
    void readAttributes(const engine::Params& attributes);

    std::string layoutFile;
    // Each frame the scroll moves by the larger of (distance x this) and
    // scrollMinSpeed, times the frame time, never past its target.
    float scrollSpeedMult = 1.0f;
    float fadeTime = 1.0f;
    float openCloseTime = 1.0f;
    std::string backingImage;
    float margin = 1.0f;
    float clientAreaScrollOverlap = 1.0f;
    float backingYOffs = 0.0f;
    float scrollMinSpeed = 0.0f;
    float minOpenDistance = 0.0f;
    bool autoPageUp = false;
    bool autoClose = false;
    bool autoPageDown = false;
};
