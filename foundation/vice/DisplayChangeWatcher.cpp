/*
 * Polls the display areas on a timer and reports differences from the last list seen, starting
 * with the one taken at construction.
 */
#include "foundation/vice/DisplayChangeWatcher.h"

namespace vice
{

DisplayChangeWatcher::DisplayChangeWatcher (DisplayChangeListener& l)
    : listener (l), lastAreas (currentAreas())
{
    startTimer (1000);
}

DisplayChangeWatcher::~DisplayChangeWatcher()
{
    stopTimer();
}

juce::Array<juce::Rectangle<int>> DisplayChangeWatcher::currentAreas()
{
    juce::Array<juce::Rectangle<int>> areas;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.add (display.totalArea);
    return areas;
}

void DisplayChangeWatcher::timerCallback()
{
    auto areas = currentAreas();
    if (areas == lastAreas)
        return;
    // Stored before the call, so each change is reported once and the next tick compares against
    // the new areas.
    lastAreas = std::move (areas);
    listener.displayChanged();
}

} // namespace vice
