#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace brio
{

/** The "Image Audio format": claims picture files and reads them as silence of a length, so that a pad
    holding a still picture plays, loops and quantises like any other. The picture is never decoded here. */
class ImageAudioFormat : public juce::AudioFormat
{
public:
    /** The format's name. */
    static constexpr const char* kFormatName = "Image Audio format";

    /** Seconds of silence a picture reads as when it has no length of its own. */
    static constexpr double kDefaultSeconds = 0.03;

    /** A format claiming ".jpg", ".jpeg", ".png" and ".bmp". Any thread. */
    ImageAudioFormat();
    ~ImageAudioFormat() override;

    /** 22,050, 32,000, 44,100 and 48,000. Any thread. */
    juce::Array<int> getPossibleSampleRates() override;

    /** 16, 24 and 32. Any thread. */
    juce::Array<int> getPossibleBitDepths() override;

    /** True. Any thread. */
    bool canDoStereo() override { return true; }

    /** True. Any thread. */
    bool canDoMono() override { return true; }

    /** True. Any thread. */
    bool isCompressed() override { return true; }

    /** A reader of 0.03 s of silence that owns the stream; never null. Any thread. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** Null: pictures cannot be written. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override;

    /** A reader of `seconds` of silence (44,100 Hz, 16 bits, stereo) that takes over the stream unread and
        deletes it with itself; a negative or non-finite length gives 0.03 s. Any thread. */
    static juce::AudioFormatReader* createImageReader (juce::InputStream* sourceStream, double seconds);

    using juce::AudioFormat::createWriterFor;
};

} // namespace brio
