// The shared store behind frame animations: an ordered list of frame
// surfaces and named sequences, each a run of consecutive frames with its own
// frame rate. An animation file's sequences cut frame ranges out of a Theora
// video; only the frames some sequence uses are decoded and kept, and the
// sequences are renumbered to index the kept frames.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "engine/Surface.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AnimationData : public engine::Object {
public:
    struct Sequence {
        std::string name;        // lower case
        uint32_t startFrame = 0; // first frame
        uint32_t endFrame = 0;   // one past the last frame
        float frameTime = 0.0f;  // seconds per frame
    };

    // Reads an "animations" element: its "fileName" names the Theora packet
    // file, its "animation" children the sequences (frame ranges inclusive).
    class DocHandler : public engine::SubDocHandler {
    public:
        explicit DocHandler(AnimationData* target) : target_(target) {}

        void begin(const engine::Params& attributes) override;
        void startElement(const std::string& name, const engine::Params& attributes) override;
        void endDocument() override;

        const std::string& getFileName() const { return fileName_; }

    private:
        std::string fileName_;
        AnimationData* target_;
    };

    ~AnimationData() override = default;

    // Parses the animation file; false when it cannot be read.
    virtual bool load(const std::string& file);
    // Adds a frame at the end of the named sequence (rate 0 means 30), making
    // the sequence when there is none; later sequences move up by one frame.
    virtual void addFrameToSequence(engine::Surface* surface, const std::string& name, float frameRate);
    // Appends a frame to the frame list only.
    virtual void addFrame(engine::Surface* surface);
    // Appends a sequence of frames startFrame .. endFrame - 1; an end before
    // the start gives an empty sequence at the start. A name given twice
    // makes two sequences, and lookups find the later one.
    virtual void addSequence(const std::string& name, uint32_t startFrame, uint32_t endFrame, float frameRate);
    // Removes the sequence and its frames; later frames and sequences close the gap.
    virtual void removeSequence(const std::string& name);
    // Decodes the frames the sequences use from the Theora packet file and
    // renumbers the sequences to index them.
    virtual void loadTheora(const std::string& file);

    int findSequence(const std::string& name) const;
    const Sequence* getSequence(uint32_t index) const;
    uint32_t getSequenceCount() const { return static_cast<uint32_t>(sequences_.size()); }
    uint32_t getFrameCount() const { return static_cast<uint32_t>(frames_.size()); }
    // Null for an index that names no frame.
    engine::Surface* getFrame(uint32_t index) const;

private:
    std::vector<Sequence> sequences_;
    std::map<std::string, int> sequenceIndex_;
    std::vector<RefPtr<engine::Surface>> frames_;
};
