#pragma once

#include "sharing/Service.h"
#include "sharing/Slide.h"

#include "foundation/task/Task.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace remote_media
{

/** The base of every service's upload recipe: its link to the background task that runs it, through which
    it reports progress and status and learns of a stop request. The upload has two phases: transcoding
    makes up the first quarter of the progress, sending the rest. The sharing pool's worker of the service. */
class UploadTask
{
public:
    virtual ~UploadTask() = default;

    /** Remembers the task that runs the recipe (not owned); the first step of every recipe's run. */
    void setServiceTask (task::Task* task) noexcept { serviceTask = task; }
    /** The remembered task, or null. */
    task::Task* getServiceTask() const noexcept { return serviceTask; }

    /** Stores the fraction as the task's progress in percent, telling its listeners; nothing without a task.
     */
    void setProgress (double fraction);
    /** Stores the text as the task's description, telling its listeners; nothing without a task. */
    void setStatusText (const juce::String& text);
    /** True without a task, or once the task was asked to stop. */
    bool isCancelled() const;

    /** The transcoding phase's report: done / total of the first quarter, described as transcoding; false
        once cancelled. */
    bool reportTranscoding (juce::int64 done, juce::int64 total);
    /** The sending phase's report: sent / total of the remaining three quarters, described as uploading;
        false once cancelled. */
    bool reportUpload (juce::int64 sent, juce::int64 total);

    /** The two reports as callbacks whose context is the upload task. */
    static bool transcodingCallback (void* context, juce::int64 done, juce::int64 total);
    static bool uploadCallback (void* context, juce::int64 sent, juce::int64 total);

    /** The program's default artwork: 60 × 60 pixels when small (the forms' preview), else 500 × 500 (what
        the recipes send when the details ask for it). Decoded once through the image cache. Any thread. */
    static juce::Image getDefaultArtwork (bool small);

    /** How a recipe's transcoding step ended: nothing to make (the file is the source, or no job can make
        it), made, failed, or stopped by a stop request. */
    enum class Transcoding
    {
        none,
        made,
        failed,
        stopped
    };

    /** Makes the details' file from their source when the two differ, reporting progress, with the
        details' slides unless told otherwise; a job that fails or is stopped leaves no file behind. */
    Transcoding transcodeIfNeeded (const UploadDetails& details, bool withSlides = true);

    /** Deletes the details' file when it was made from the source (it differs from it); the source stays. */
    static void removeTranscodedFile (const UploadDetails& details);

    /** The artwork as sent: halved while both sides exceed the maximum width and height. Any thread. */
    static juce::Image scaleArtwork (const juce::Image& artwork, int maxWidth, int maxHeight);

    /** Writes the picture the details send, when they send one, as a fresh PNG in the artwork folder
        whose name ends in "artwork.png": the 500 × 500 default when asked, else the artwork scaled to the
        limits. The file; none without a picture or when it cannot be written (nothing left behind). */
    static juce::File writeArtworkFile (const UploadDetails& details, int maxWidth, int maxHeight);

    /** Where the artwork PNGs are written (tests point it elsewhere); none: the system's temporary folder.
     */
    static juce::File artworkFolder;

    /** The details' slides for the transcoder, in order. Any thread. */
    static std::vector<transcode::Slide> makeSlideList (const UploadDetails& details);

private:
    task::Task* serviceTask = nullptr;
};

} // namespace remote_media
