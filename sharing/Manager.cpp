/*
 * Holds the lists of audio and video formats and builds transcoders and muxers from them. The
 * constructor fills the lists once and the finders then only read them, which is why they need no
 * lock. Lookups take the first match, so the order of registration decides between formats that
 * accept the same file. canTranscode judges by names alone, while createTranscoder asks the
 * formats about the actual files and can still return null after canTranscode said yes.
 */
#include "sharing/Manager.h"

#include "engine/graph/FfmpegAudioFormat.h"
#include "sharing/MuxerAVFoundation.h"
#include "sharing/MuxerHvVideo.h"
#include "sharing/WebmFormat.h"

#include <mutex>

namespace transcode
{

namespace
{
    /** The text from the last "." on, the whole name when it has none. */
    juce::String extensionOfName (const juce::String& name)
    {
        // "set.01.WAV" gives ".WAV", dot included, as JUCE's formats list their extensions; "wav"
        // has no dot and comes back whole, so it does not match ".wav".
        const auto dot = name.lastIndexOfChar ('.');
        return dot < 0 ? name : name.substring (dot);
    }

    /** The first format of the list whose canHandleFile accepts the file, or null. */
    template <typename Format>
    Format* firstAccepting (const std::vector<std::unique_ptr<Format>>& formats, const juce::File& file)
    {
        for (const auto& format : formats)
            if (format->canHandleFile (file))
                return format.get();
        return nullptr;
    }

    bool listsExtension (const juce::StringArray& extensions, const juce::String& extension)
    {
        // The flag ignores letter case, so ".WAV" matches a listed ".wav".
        return extensions.contains (extension, true);
    }
} // namespace

Manager::Manager()
{
    registerFormats (true, true);
}

Manager::~Manager() = default;

Manager& Manager::getInstance()
{
    // Made once, whichever thread asks first, and kept to the end of the process.
    static Manager* instance = nullptr;
    static std::once_flag made;
    // The instance is never deleted, so the format pointers that the finders hand out stay valid
    // until the process ends.
    std::call_once (made, [] { instance = new Manager(); });
    return *instance;
}

void Manager::registerFormats (bool inputs, bool outputs)
{
    if (inputs)
    {
        inputFormats.push_back (std::make_unique<juce::WavAudioFormat>());
        inputFormats.push_back (std::make_unique<juce::AiffAudioFormat>());
        inputFormats.push_back (std::make_unique<juce::FlacAudioFormat>());
        inputFormats.push_back (std::make_unique<juce::OggVorbisAudioFormat>());
        // Registered last, so the formats above win whenever they accept a file as well.
        inputFormats.push_back (std::make_unique<ffmpegutils::FfmpegAudioFormat>());
    }
    if (outputs)
    {
        outputFormats.push_back (std::make_unique<juce::WavAudioFormat>());
        outputFormats.push_back (std::make_unique<juce::AiffAudioFormat>());
        outputFormats.push_back (std::make_unique<juce::FlacAudioFormat>());
        outputFormats.push_back (std::make_unique<juce::OggVorbisAudioFormat>());
        // Kept in a list of its own: a video format is not an audio format, and createTranscoder
        // has to prepare one for each job.
        videoFormats.push_back (std::make_unique<WebmFormat>());
    }
}

bool Manager::canTranscode (const juce::String& sourceName, const juce::String& destinationName) const
{
    const auto sourceExtension = extensionOfName (sourceName);
    const auto destinationExtension = extensionOfName (destinationName);

    const bool readable = std::any_of (
        inputFormats.begin(), inputFormats.end(),
        [&] (const auto& format) { return listsExtension (format->getFileExtensions(), sourceExtension); });
    if (!readable)
        return false;
    for (const auto& format : outputFormats)
        if (listsExtension (format->getFileExtensions(), destinationExtension))
            return true;
    for (const auto& format : videoFormats)
        if (listsExtension (format->getFileExtensions(), destinationExtension))
            return true;
    return false;
}

juce::AudioFormat* Manager::findInputFormat (const juce::File& file) const
{
    return firstAccepting (inputFormats, file);
}

juce::AudioFormat* Manager::findOutputFormat (const juce::File& file) const
{
    return firstAccepting (outputFormats, file);
}

VideoFormat* Manager::findVideoFormat (const juce::File& file) const
{
    return firstAccepting (videoFormats, file);
}

juce::AudioFormat* Manager::findOutputFormatByExtension (const juce::String& extension) const
{
    // Unlike canTranscode, this compares letter case: ".WAV" does not find a format that lists
    // ".wav".
    for (const auto& format : outputFormats)
        if (format->getFileExtensions().contains (extension, false))
            return format.get();
    return nullptr;
}

std::unique_ptr<Transcoder> Manager::createTranscoder (const juce::File& source,
                                                       const juce::File& destination, int endCardSeconds,
                                                       const std::vector<Slide>& slides)
{
    // A borrowed pointer: the format stays in the manager's list, and the transcoder is given a
    // reference to it.
    auto* input = findInputFormat (source);
    if (input == nullptr)
        return nullptr;
    // Audio formats are tried before video formats, the same order as in canTranscode. An audio
    // destination has no use for the end card or the slides, so both are dropped here.
    if (auto* output = findOutputFormat (destination))
        return std::make_unique<Transcoder> (source, *input, destination, *output, nullptr);

    auto* registered = findVideoFormat (destination);
    if (registered == nullptr)
        return nullptr;
    // Jobs may run at once (uploads to two services): each holds its slides in a format of its own.
    auto video = registered->createForJob();
    if (video == nullptr)
        return nullptr;
    video->setEndCardSeconds (endCardSeconds);
    video->setSlides (slides);
    // The job needs an audio format beside the video format; without one there is no job, and the
    // copy made above is discarded on return.
    auto* output = video->getAudioFormat (*this);
    if (output == nullptr)
        return nullptr;
    return std::make_unique<Transcoder> (source, *input, destination, *output, std::move (video));
}

std::unique_ptr<Muxer> Manager::createMuxer (MuxerOwner& owner)
{
    // Either muxer receives the owner's address, so the owner has to outlive the muxer.
    if (owner.useAVFoundation())
        return std::make_unique<MuxerAVFoundation> (&owner);
    return std::make_unique<MuxerHvVideo> (&owner);
}

} // namespace transcode
