#pragma once

#include "audio/RecorderState.h"

#include <juce_core/juce_core.h>

namespace brio
{

/** Follows the recorder. Every call comes on the thread of the recorder operation that caused it; the end
    of a recording always comes on the message thread. */
class RecorderListener
{
public:
    virtual ~RecorderListener() = default;

    /** A recording is about to produce files. */
    virtual void prepareNotification() {}

    /** The recorder's state after every refresh. */
    virtual void recorderNotification (RecorderState state) = 0;

    /** The recordings folder. */
    virtual void recorderBaseOutputPathChanged (const juce::String&) {}

    /** The file-name pattern. */
    virtual void recorderFilenamePatternChanged (const juce::String&) {}

    /** The full paths of the files being recorded, joined with ";". */
    virtual void recorderFilesPathChanged (const juce::String&) {}

    /** A recording began (always true). */
    virtual void recorderStartNewHistorySession (bool) {}

    /** A recording ended. */
    virtual void recorderEndHistorySession() {}

    /** The files of the finished recording joined with ";", or "" when closing failed. Message thread. */
    virtual void recorderEndOfRecording (const juce::String&) {}

    /** A veto consulted before every start. */
    virtual bool recorderCanStart() { return true; }

    /** Consulted at start when the wait-for-signal option is on: true to wait for the first signal. */
    virtual bool recorderShouldWaitForSignal() { return false; }
};

} // namespace brio
