#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace torvane_engine
{

/** A pack row's action button: "DOWNLOAD" (the button text), "WAIT" while the archive is imported, "OPEN"
    once the pack is installed, and a progress ring with a stop square while it downloads or waits in
    the queue. Clicks go to the store through the row. The state may be set from any thread; the
    tooltip (time left), the enabled flag and the repaint follow on the message thread. */
class PackActionButton : public juce::Button, private juce::AsyncUpdater
{
public:
    static constexpr int kMaxSamples = 10;

    /** State -1, not managing its enabled flag. Message thread. */
    PackActionButton();
    ~PackActionButton() override;

    /** State -1, not managing its enabled flag; the speed samples are kept. Message thread. */
    void reset();

    /** Sets the button text and lays the parent out again (the preferred width follows it). Message
        thread. */
    void setText (const juce::String& text);

    /** Manages the enabled flag from now on (disabled while importing), starting with the given one.
        Message thread. */
    void setManagesEnablement (bool enabled);

    /** The pack's state value as the store reports it; estimates the time left from the last ten
        download steps. Any thread. */
    void setState (double value);

    /** JUCE's button state (normal, over, down). Message thread. */
    using juce::Button::setState;

    /** The state value. Any thread. */
    double getState() const;

    /** The tooltip the next update applies. Any thread. */
    juce::String getPendingTooltip() const;

    /** The button text at -1, "WAIT" at -2, else "OPEN". Any thread. */
    juce::String getDisplayText() const;

    /** The display text's width in the button's font. Message thread. */
    int getPreferredWidth() const;

    /** The clock of the speed samples (the current time unless set). Message thread, before use. */
    void setClock (std::function<juce::Time()> clock);

    /** Applies the tooltip and the enabled flag and repaints. Message thread. */
    void handleAsyncUpdate() override;

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    mutable juce::CriticalSection lock;
    double state = -1.0;
    int enablement = -1;
    juce::Font font{14.0f};
    juce::Time lastUpdate;
    std::vector<double> samples; // newest first
    juce::String tooltip;
    std::function<juce::Time()> now;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackActionButton)
};

} // namespace torvane_engine
