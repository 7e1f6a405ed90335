/*
 * Shows a download's state as a labelled button or a progress ring and estimates the time left.
 * State -1 shows the button's own text, -2 shows WAIT, 1 shows OPEN, and other values draw the
 * ring. setState records the value and tooltip under the lock and posts an update;
 * handleAsyncUpdate then applies them to the component on the message thread.
 */
#include "librarywindows/PackActionButton.h"

#include <cmath>
#include <numeric>

namespace torvane_engine
{

namespace
{
    const juce::Colour kBlue (0xff0076ff);

    // Keeps the markers -1 and -2 out of the speed measurement.
    bool isFraction (double value)
    {
        return value >= 0.0 && value <= 1.0;
    }
} // namespace

PackActionButton::PackActionButton()
    : juce::Button ("PackActionButton"), now ([] { return juce::Time::getCurrentTime(); })
{
}

PackActionButton::~PackActionButton()
{
    cancelPendingUpdate();
}

void PackActionButton::reset()
{
    const juce::ScopedLock sl (lock);
    // -1 restores the button's own text, and -1 in enablement makes handleAsyncUpdate leave the
    // enabled flag alone.
    state = -1.0;
    enablement = -1;
}

void PackActionButton::setText (const juce::String& newText)
{
    setButtonText (newText);

    // The preferred width follows the text, so the parent lays its children out again.
    if (auto* parent = getParentComponent())
        parent->resized();
}

void PackActionButton::setManagesEnablement (bool enabled)
{
    {
        const juce::ScopedLock sl (lock);
        enablement = enabled ? 1 : 0;
    }
    setEnabled (enabled);
}

void PackActionButton::setClock (std::function<juce::Time()> clock)
{
    now = std::move (clock);
}

void PackActionButton::setState (double value)
{
    const juce::ScopedLock sl (lock);
    const auto time = now();
    const auto elapsed = (time - lastUpdate).inMilliseconds();

    // Only steps between two download fractions measure a speed; a step under a millisecond adds
    // nothing (it would divide by zero), but the state is still taken.
    if (isFraction (state) && isFraction (value) && elapsed >= 1)
    {
        // Progress per millisecond, newest first, so pop_back drops the oldest. Going from 0.25 to
        // 0.5 in 1000 ms gives 0.00025; if that is the mean, the remaining 0.5 takes about two
        // seconds.
        samples.insert (samples.begin(), (value - state) / static_cast<double> (elapsed));

        if (samples.size() > static_cast<size_t> (kMaxSamples))
            samples.pop_back();
    }

    // Cleared first, so an old estimate does not outlive a state that has none.
    tooltip = {};

    if (isFraction (value) && !samples.empty())
    {
        const auto mean =
            std::accumulate (samples.begin(), samples.end(), 0.0) / static_cast<double> (samples.size());

        // A stalled or backward download has no usable speed; a zero mean would also divide by
        // zero.
        if (mean > 0.0)
        {
            const auto remaining = static_cast<juce::int64> (std::trunc ((1.0 - value) / mean));
            tooltip = juce::RelativeTime::milliseconds (remaining).getDescription ("Waiting") + " remaining";
        }
    }

    // Stored with the state even when no sample was taken, so that the next step compares matching
    // time and progress.
    lastUpdate = time;
    state = value;
    triggerAsyncUpdate();
}

double PackActionButton::getState() const
{
    const juce::ScopedLock sl (lock);
    return state;
}

juce::String PackActionButton::getPendingTooltip() const
{
    const juce::ScopedLock sl (lock);
    return tooltip;
}

juce::String PackActionButton::getDisplayText() const
{
    const auto value = getState();

    if (value == -1.0)
        return getButtonText();

    return value == -2.0 ? "WAIT" : "OPEN";
}

int PackActionButton::getPreferredWidth() const
{
    return font.getStringWidth (getDisplayText());
}

void PackActionButton::handleAsyncUpdate()
{
    double value = 0.0;
    int managed = -1;
    juce::String tip;
    {
        const juce::ScopedLock sl (lock);
        value = state;
        managed = enablement;
        tip = tooltip;
    }

    // The component calls run on copies, after the lock is released.
    setTooltip (tip);

    if (managed != -1)
        setEnabled (value != -2.0);

    repaint();
}

void PackActionButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto value = getState();
    const auto width = getWidth(), height = getHeight();
    const auto highlighted = (isMouseOver || isButtonDown) && isEnabled();

    // Exact comparison works because setState stores these values unchanged.
    if (value == 1.0 || value == -1.0 || value == -2.0)
    {
        g.setColour (kBlue);
        g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 5.0f);
        g.setColour (highlighted ? juce::Colours::white : kBlue);
        g.drawRoundedRectangle (1.0f, 1.0f, static_cast<float> (width - 2), static_cast<float> (height - 2),
                                5.0f, 1.5f);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (getDisplayText(), 0, 0, width, height, juce::Justification::centred, true);
        return;
    }

    const auto d = static_cast<float> (height - 3);
    const auto x = static_cast<float> (juce::roundToInt (width * 0.5 - d * 0.5) + 1);
    g.setColour (kBlue);
    g.drawEllipse (x, 1.0f, d, d, 1.0f);

    juce::Path ring;
    // The angle runs clockwise from the top, so 0.25 fills a quarter turn; 0.7 is the hole's share
    // of the diameter. The limit keeps other values within one turn.
    ring.addPieSegment (
        x, 1.0f, d, d, 0.0f,
        static_cast<float> (juce::jlimit (0.0, 1.0, value) * juce::MathConstants<double>::twoPi), 0.7f);
    g.setColour (juce::Colours::white);
    g.fillPath (ring);

    const auto s = juce::roundToInt (d * 0.5) - 1;
    g.setColour (isMouseOver || isButtonDown ? juce::Colours::white : kBlue);
    g.fillRect (juce::roundToInt (width * 0.5 - s * 0.5), juce::roundToInt (height * 0.5 - s * 0.5), s, s);
}

} // namespace torvane_engine
