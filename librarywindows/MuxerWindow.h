#pragma once

#include "librarywindows/RecordSharing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace torvane_engine
{

class RecordDetails;

/** The modal "Replacing Audio..." window of the recording details dialog: its worker muxes the chosen
    audio file into the recording's video in place, the progress bar shows the muxer's progress. It has no
    Cancel: the muxer never checks for a stop, and ending the worker while it rewrites the recording would
    damage it, so the window always waits for the worker to end. Message thread, except run and the owner
    operations (worker thread). */
class MuxerWindow : public juce::ThreadWithProgressWindow, public RecordSharing::MuxerOwner
{
public:
    /** A window for the two files (copied). */
    MuxerWindow (const juce::File& videoFile, const juce::File& audioFile);
    ~MuxerWindow() override;

    /** Lets both of the dialog's players go of the video file, runs the worker under the modal window
        until it has ended, then reopens the file in both. */
    static void replaceAudio (RecordDetails& dialog, const juce::File& videoFile,
                              const juce::File& audioFile);

    /** The worker: a muxer from the sharing layer, mode 2, the mux, then the muxer goes. */
    void run() override;

    /** The progress bar shows the fraction. */
    void progress (double fraction) override;
    /** True: a chosen AIFF file is never deleted by the replacement. */
    bool keepAudioSource() override { return true; }
    /** True for ".mov" and ".mp4" recordings (the platform muxer), false otherwise (the engine's own). */
    bool usePlatformMuxer() override;

    /** The last fraction shown. Any thread. */
    double getShownProgress() const noexcept { return shown.load(); }

    /** The window's title. */
    static constexpr const char* kTitle = "Replacing Audio...";

private:
    const juce::File video, audio;
    std::atomic<double> shown{0.0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuxerWindow)
};

} // namespace torvane_engine
