#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace brio
{

/** A section of another reader that, when destroyed, gives a shared media reader back to the media
    registry (which deletes it when nobody else uses it) and deletes any other source. */
class DecoratedAudioSubsectionReader : public juce::AudioSubsectionReader
{
public:
    /** The section [start, start + length) of the source, which this reader is then responsible for
        giving back. Any thread but the audio thread. */
    DecoratedAudioSubsectionReader (juce::AudioFormatReader* source, juce::int64 start, juce::int64 length);
    ~DecoratedAudioSubsectionReader() override;

    /** Where the section starts in the source. Any thread. */
    juce::int64 getSubsectionStart() const noexcept { return subsectionStart; }

    /** The reader the section is taken from. Any thread. */
    juce::AudioFormatReader* getSource() const noexcept { return source; }

private:
    juce::AudioFormatReader* source;
    juce::int64 subsectionStart;

    JUCE_DECLARE_NON_COPYABLE (DecoratedAudioSubsectionReader)
};

} // namespace brio
