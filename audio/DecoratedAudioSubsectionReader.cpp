/*
 * Splits the give-back of a section's source by its dynamic type: an ExtendedAudioFormatReader
 * goes to MediaFormatTrasher, anything else is deleted.
 */
#include "audio/DecoratedAudioSubsectionReader.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"

namespace brio
{

// The base class is passed false so that it does not delete the source as well as the destructor
// below.
DecoratedAudioSubsectionReader::DecoratedAudioSubsectionReader (juce::AudioFormatReader* sourceReader,
                                                                juce::int64 start, juce::int64 sectionLength)
    : juce::AudioSubsectionReader (sourceReader, start, sectionLength, false), source (sourceReader),
      subsectionStart (start)
{
}

DecoratedAudioSubsectionReader::~DecoratedAudioSubsectionReader()
{
    if (dynamic_cast<ExtendedAudioFormatReader*> (source) != nullptr)
        MediaFormatTrasher::getInstance()->releaseReader (source);
    else
        delete source;
}

} // namespace brio
