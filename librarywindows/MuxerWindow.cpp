#include "librarywindows/MuxerWindow.h"

#include "librarywindows/RecordDetails.h"

namespace torvane_engine
{

namespace
{
    // A time-out of -1 makes stopping the worker wait for its end, whatever ends the modal loop.
    constexpr int kWaitForTheWorker = -1;
} // namespace

MuxerWindow::MuxerWindow (const juce::File& videoFile, const juce::File& audioFile)
    : juce::ThreadWithProgressWindow (TRANS (kTitle), true, false, kWaitForTheWorker, {}, nullptr),
      video (videoFile), audio (audioFile)
{
}

MuxerWindow::~MuxerWindow() = default;

void MuxerWindow::replaceAudio (RecordDetails& dialog, const juce::File& videoFile,
                                const juce::File& audioFile)
{
    dialog.releaseMedia();
    {
        MuxerWindow window (videoFile, audioFile);
        window.runThread (juce::Thread::Priority::normal);
        // The modal loop may have been ended from outside: the worker is waited for all the same.
        window.stopThread (kWaitForTheWorker);
    }
    dialog.reopenMedia();
}

void MuxerWindow::run()
{
    auto* sharing = RecordSharing::getInstance();
    if (sharing == nullptr)
        return;

    auto muxer = sharing->makeMuxer (*this);
    if (muxer == nullptr)
        return;

    muxer->setMode (2);
    muxer->mux (audio, video);
    muxer.reset();
}

void MuxerWindow::progress (double fraction)
{
    shown.store (fraction);
    setProgress (fraction);
}

bool MuxerWindow::usePlatformMuxer()
{
    const auto extension = video.getFileExtension();
    return extension.equalsIgnoreCase (".mov") || extension.equalsIgnoreCase (".mp4");
}

} // namespace torvane_engine
