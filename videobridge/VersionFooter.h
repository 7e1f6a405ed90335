#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace torvane_engine
{
class Video;
} // namespace torvane_engine

namespace torvane_engine_video
{

/** The video settings' footer: a "+" button that unfolds a row with the render engine's average frame
    rate, refreshed every second while it shows. Message thread only. */
class VersionFooter : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    /** The refresh period of the shown frame rate, in milliseconds. */
    static constexpr int kRefreshMs = 1000;

    /** The labels and the toggle button, folded, asking the video object (not owned; it outlives the
        footer) for the frame rate. */
    explicit VersionFooter (torvane_engine::Video& video);

    ~VersionFooter() override;

    /** The number of rows it shows when unfolded. */
    int getNumRows() const noexcept { return static_cast<int> (valueLabels.size()); }

    /** Whether the rows show. */
    bool isExpanded() const noexcept { return expanded; }

    /** The toggle button. */
    juce::TextButton& getToggleButton() noexcept { return toggle; }

    /** The row's value and name labels. */
    juce::Label& getValueLabel (int row) { return *valueLabels[static_cast<size_t> (row)]; }
    juce::Label& getNameLabel (int row) { return *nameLabels[static_cast<size_t> (row)]; }

    /** Folds or unfolds the rows. */
    void buttonClicked (juce::Button* button) override;

    /** Shows the frame rate. */
    void timerCallback() override;

    /** Places the button and, unfolded, the rows from the bottom up. */
    void resized() override;

private:
    torvane_engine::Video& video;
    juce::String lastFrameRate;
    std::vector<std::unique_ptr<juce::Label>> valueLabels, nameLabels;
    juce::TextButton toggle{"+"};
    bool expanded = false;
};

} // namespace torvane_engine_video
