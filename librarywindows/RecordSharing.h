#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace torvane_engine
{

/** What the recording details dialog needs of the sharing services and the transcoding manager, which lie
    above the library's windows: the sharing layer installs its implementation at start-up. Without one
    the uploads and the audio replacement do nothing. Message thread, except the muxer and its owner. */
class RecordSharing
{
public:
    /** What an upload sends. */
    struct UploadDetails
    {
        /** One image of a timed series, shown from its time on. */
        struct TimedImage
        {
            juce::String firstText, secondText;
            juce::int64 timeMs = 0;
            juce::Image image;
        };

        juce::String fileToUpload, sourceFile, title, description;
        juce::Image artwork;
        bool noArtwork = false, showProgress = false, thirdFlag = false;
        int firstInteger = 0;
        juce::StringArray texts;
        juce::StringArray tags;
        std::vector<TimedImage> timedImages;
        int lastInteger = -1;
    };

    /** One sharing service. */
    class Service
    {
    public:
        virtual ~Service() = default;
        /** The accepted files: "*." + extension + ";" for each, in the service's order. */
        virtual juce::String getFileWildcard() const = 0;
        /** Keeps a copy of the details and runs the service's own upload flow. */
        virtual void upload (const UploadDetails& details) = 0;
    };

    /** Whoever runs a muxer: it hears the muxer's progress and answers its questions. Worker thread. */
    class MuxerOwner
    {
    public:
        virtual ~MuxerOwner() = default;
        /** The mux advanced to the fraction (0 at the start, 0.5 with the audio converted, 1 at the end). */
        virtual void progress (double fraction) = 0;
        /** Whether the AIFF copy the audio track was made from stays after a successful mux. */
        virtual bool keepAudioSource() = 0;
        /** Whether the platform's muxer (QuickTime and MPEG-4 movies) is wanted, else the engine's own. */
        virtual bool usePlatformMuxer() = 0;
    };

    /** Puts an audio file's sound into a movie in place. Worker thread. */
    class Muxer
    {
    public:
        virtual ~Muxer() = default;
        /** Sets the muxer's mode value. */
        virtual void setMode (int mode) = 0;
        /** Makes the movie with the audio file's sound beside the video, then moves it to the video's path;
            a failure leaves the video as it was. */
        virtual void mux (const juce::File& audioFile, const juce::File& videoFile) = 0;
    };

    virtual ~RecordSharing() = default;

    /** The named service ("Youtube", "Dailymotion", "SoundCloud"), or null. */
    virtual std::shared_ptr<Service> getService (const juce::String& name, bool create) = 0;

    /** Whether the transcoding manager converts files of the one extension (".mov") into the other. */
    virtual bool canConvert (const juce::String& sourceExtension, const juce::String& targetExtension) = 0;

    /** A new muxer for the owner (asking its usePlatformMuxer), or null. Worker thread. */
    virtual std::unique_ptr<Muxer> makeMuxer (MuxerOwner& owner) = 0;

    /** The installed implementation, or null. Any thread. */
    static RecordSharing* getInstance() noexcept;

    /** Installs the implementation (not owned; null: none). Start-up and shut-down, message thread. */
    static void setInstance (RecordSharing* sharing) noexcept;
};

} // namespace torvane_engine
