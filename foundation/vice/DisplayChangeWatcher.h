#pragma once

#include "foundation/vice/DisplayChangeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Compares the desktop's display areas once a second and tells its listener when they differ. */
class DisplayChangeWatcher : private juce::Timer
{
public:
    /** Starts watching for the listener, which must outlive the watcher. Message thread. */
    explicit DisplayChangeWatcher (DisplayChangeListener& listener);

    /** Stops watching. Message thread. */
    ~DisplayChangeWatcher() override;

    /** The whole areas of the current displays. Message thread. */
    static juce::Array<juce::Rectangle<int>> currentAreas();

private:
    void timerCallback() override;

    DisplayChangeListener& listener;
    juce::Array<juce::Rectangle<int>> lastAreas;
};

} // namespace vice
