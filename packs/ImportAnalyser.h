#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane_engine
{

class MediaReaderFactory;

/** Tells a media file's kind, duration, tempo, beat count, thumbnail and picture size, as the import
    stores them on its track. A short-lived value made per file; runs entirely on the calling thread. */
class ImportAnalyser
{
public:
    /** Media kinds of the sample library. */
    enum MediaKind
    {
        kInvalid = 0,
        kAudio = 1,
        kVideo = 2,
        kLive = 3,
        kPicture = 4,
        kGenerator = 5,
        kSequence = 6
    };

    /** An analyser of the file at the full path; readers come from the factory (null: the process-wide
        one). Any thread. */
    explicit ImportAnalyser (const juce::String& path, MediaReaderFactory* factory = nullptr);

    virtual ~ImportAnalyser() = default;

    ImportAnalyser (const ImportAnalyser&) = delete;
    ImportAnalyser& operator= (const ImportAnalyser&) = delete;

    /** `classify`, then `readMedia`; the latter's answer. Any thread. */
    bool analyse();

    /** Sets the media kind and, in the video edition, the thumbnail and picture size; true. Any thread. */
    bool classify();

    /** Sets duration, tempo, beats and silent; false when nothing could be read. Any thread. */
    bool readMedia();

    /** True once `analyse` ran. */
    bool isAnalysed() const noexcept { return analysed; }
    /** True when the file has no sound of its own. */
    bool isSilent() const noexcept { return silent; }
    /** The duration in seconds. */
    double getDuration() const noexcept { return duration; }
    /** The tempo in beats per minute; -1 when the media has none. */
    double getBpm() const noexcept { return bpm; }
    /** The beat count. */
    int getBeats() const noexcept { return beats; }
    /** The media kind (MediaKind). */
    int getMediaType() const noexcept { return mediaType; }
    /** A copy of the thumbnail; null without one. */
    juce::Image getThumbnail() const { return thumbnail.createCopy(); }
    /** The picture width; -1 for generators. */
    int getVideoWidth() const noexcept { return videoWidth; }
    /** The picture height; -1 for generators. */
    int getVideoHeight() const noexcept { return videoHeight; }

private:
    bool readWithReader();
    bool readWithoutReader();

    bool analysed = false;
    juce::String path;
    bool silent = false;
    double duration = 0.0;
    double bpm = 0.0;
    int beats = 0;
    int mediaType = kInvalid;
    juce::Image thumbnail;
    int videoWidth = 0;
    int videoHeight = 0;
    MediaReaderFactory* factory;
};

} // namespace torvane_engine
