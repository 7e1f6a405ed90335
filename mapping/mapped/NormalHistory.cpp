/*
 * Records timestamped values on the propagating thread and draws the last second of them in a
 * popup. The deque under the mutex is the only state that passes between the two sides: process
 * appends and trims, and copyRecent hands the painting its own copy, so no lock is held while
 * drawing. Trimming and copying use the same limit of 1000 ms and must change together, or the
 * painting would lack samples it needs.
 */
#include "mapping/mapped/NormalHistory.h"

#include <algorithm>
#include <sys/time.h>

namespace mapped
{

NormalHistoryChip::NormalHistoryChip() : input (new mapping::NormalPin (this))
{
    addInputPin ("input", input, "0");
}

int64_t NormalHistoryChip::wallClock()
{
    timeval tv{};
    gettimeofday (&tv, nullptr);
    // Widening to 64 bits comes before the multiplication, so the product cannot overflow a
    // narrower time type. For example, 12 s and 345678 µs give 12345.
    return static_cast<int64_t> (tv.tv_sec) * 1000 + static_cast<int64_t> (tv.tv_usec) / 1000;
}

void NormalHistoryChip::setClock (Clock newClock) noexcept
{
    // The clock is never null, which process and now() rely on when they call it unchecked.
    clock = newClock != nullptr ? newClock : &wallClock;
}

void NormalHistoryChip::process (mapping::ChipPin*)
{
    const Sample sample{clock(), static_cast<float> (input->getValue())};

    const std::lock_guard<std::mutex> held (mutex);
    history.push_back (sample);

    // The oldest sample goes once the next one is older than a second too: painting stops at the first
    // sample older than a second, walking back from the newest.
    while (history.size() > 1 && sample.time - history[1].time > 1000)
        history.pop_front();
}

std::vector<NormalHistoryChip::Sample> NormalHistoryChip::copyRecent (int64_t now) const
{
    std::vector<Sample> recent;
    const std::lock_guard<std::mutex> held (mutex);

    for (auto sample = history.rbegin(); sample != history.rend(); ++sample)
    {
        // The sample is added before its age is tested, so the first one older than a second is
        // included and the trace can reach the left edge.
        recent.push_back (*sample);
        if (now - sample->time > 1000)
            break;
    }

    return recent;
}

size_t NormalHistoryChip::getNumSamples() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return history.size();
}

HistoryComponent::HistoryComponent (const NormalHistoryChip* shownChip) : chip (shownChip)
{
    startTimer (1);
}

HistoryComponent::~HistoryComponent()
{
    stopTimer();
}

void HistoryComponent::paintGrid (juce::Graphics& g, float width, float height)
{
    g.setOpacity (0.4f);
    const float dashes[] = {1.0f, 4.0f};

    // The integer counts the nine lines, so rounding in the summed fraction cannot add or drop
    // one.
    float f = 0.1f;
    for (int i = 0; i < 9; ++i, f += 0.1f)
    {
        g.drawDashedLine ({5.0f, height * f + 5.0f, width + 5.0f, height * f + 5.0f}, dashes, 2, 1.0f);
        g.drawDashedLine ({width * f + 5.0f, height + 5.0f, width * f + 5.0f, 5.0f}, dashes, 2, 1.0f);
    }
}

void HistoryComponent::paint (juce::Graphics& g)
{
    const auto now = chip->now();
    // Leaves a margin of 5 pixels on each side. In a component 400 wide and high, value 1 lies at
    // y 5 and value 0 at y 395, while age 0 lies at x 395 and age 1000 at x 5.
    const auto width = static_cast<float> (std::max (0, getWidth() - 10));
    const auto height = static_cast<float> (std::max (0, getHeight() - 10));
    const auto yOf = [height] (float value) { return (1.0f - value) * height + 5.0f; };
    const auto xOf = [width] (float age) { return (1.0f - age / 1000.0f) * width + 5.0f; };

    g.fillAll (juce::Colour (0xff000000));
    g.setColour (juce::Colour (0xff008000));
    paintGrid (g, width, height);

    g.setOpacity (0.4f);
    g.drawLine (5.0f, height + 5.0f, width + 5.0f, height + 5.0f, 1.0f);
    g.drawLine (5.0f, height + 5.0f, 5.0f, 5.0f, 1.0f);

    const auto recent = chip->copyRecent (now);
    // A single sample draws no trace, only the grid and axes.
    if (recent.size() < 2)
        return;

    juce::Path trace;
    trace.startNewSubPath (width + 5.0f, yOf (recent.front().value));
    float previous = 0.0f;
    // Runs from newest to oldest, drawing each value level from the time of the next newer sample,
    // or from now, back to its own time. With ages 100 and 1200 at width 390, the first value
    // spans x 395 to 356 and the second, its age capped at 1000, spans 356 to 5.
    for (const auto& sample : recent)
    {
        const auto age = std::min<int64_t> (now - sample.time, 1000);
        const auto ageMs = static_cast<float> (age);
        trace.lineTo (xOf (previous), yOf (sample.value));
        trace.lineTo (xOf (ageMs), yOf (sample.value));
        previous = ageMs;
    }

    g.setOpacity (1.0f);
    g.strokePath (trace,
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

NormalHistory::NormalHistory() : PopupChip (new NormalHistoryChip()) {}

const juce::String& NormalHistory::className() const
{
    static const juce::String text ("NormalHistory");
    return text;
}

void NormalHistory::openPopup()
{
    if (getWindow() != nullptr)
        return;

    showWindow ("Oscilloscope", new HistoryComponent (getHistoryChip()), 400, 400);
}

Chip* NormalHistory::clone() const
{
    return new NormalHistory();
}

} // namespace mapped
