// The frame-statistics overlay of the debug manager: a black panel with the
// frame rate, its running average, the frame time and the update, draw and
// present times, and a graph of the engine's timing rings. Ctrl+F1 steps it
// through off, text, text and graph. It takes no input and is not updated
// while off.
#pragma once

#include "engine/RefPtr.h"
#include "ui/ScreenLayout.h"

#include <array>
#include <deque>
#include <string>

namespace engine {
class Container;
struct UpdateContext;
}
class Graph;
class TextItem;

class DebugHud : public ScreenLayout {
public:
    static constexpr int MODE_OFF = 0;
    static constexpr int MODE_TEXT = 1;
    static constexpr int MODE_GRAPH = 3;
    // The frame rates the average is taken over.
    static constexpr std::size_t kAverageSamples = 20;

    // The texts use the font of that file (the engine's font cache).
    explicit DebugHud(const std::string& fontFile);
    ~DebugHud() override;

    // Refreshes the six texts, then updates the children.
    void update(engine::UpdateContext* context) override;

    // Off -> text -> text and graph -> off. True when the graph is now shown.
    bool cycleMode();
    int getMode() const { return mode_; }

    // The texts in order: FPS, average FPS, frame time, update, draw and
    // present times.
    TextItem* getText(int index) const { return texts_.at(static_cast<std::size_t>(index)).get(); }
    engine::Container* getGraphGroup() const { return graphGroup_.get(); }
    engine::Container* getPerfGroup() const { return perfGroup_.get(); }
    Graph* getGraph() const { return graph_.get(); }
    // The frame rates held for the average, oldest first.
    const std::deque<float>& getSamples() const { return samples_; }

private:
    // The update flag of the HUD and everything below it.
    void setUpdating(bool on);

    std::array<RefPtr<TextItem>, 6> texts_;
    RefPtr<engine::Container> graphGroup_;
    RefPtr<engine::Container> perfGroup_;
    RefPtr<Graph> graph_;
    int mode_ = MODE_OFF;
    std::deque<float> samples_;
};
