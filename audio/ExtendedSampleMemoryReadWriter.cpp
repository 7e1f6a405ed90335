/*
 * Offers a sample memory reader through the shared reader interface and ties its writes to the
 * media registry. writeTo keeps the caller's callback and hands the sample memory its own
 * writeFinished instead, which renames this reader in the registry and then passes the result on.
 */
#include "audio/ExtendedSampleMemoryReadWriter.h"

#include "audio/MediaFormatTrasher.h"

namespace brio
{

// The base owns the memory reader through its stack; sampleMemory is a second, typed pointer to
// the same object and must not be deleted here.
ExtendedSampleMemoryReadWriter::ExtendedSampleMemoryReadWriter (SampleMemoryReadWriter* memory)
    : ExtendedAudioFormatReader (memory, true, true), sampleMemory (memory)
{
}

ExtendedSampleMemoryReadWriter::~ExtendedSampleMemoryReadWriter()
{
    // The completion calls back into this object: no write may end while it is being taken apart.
    sampleMemory->stopWriting();
}

core::Interval ExtendedSampleMemoryReadWriter::getLoadedFraction (bool& complete) const
{
    return sampleMemory->getLoadingProgress (complete);
}

vice::Int64Interval ExtendedSampleMemoryReadWriter::getLoadedSampleRange() const
{
    return sampleMemory->getLoadedRange();
}

juce::int64 ExtendedSampleMemoryReadWriter::getCachedFrames() const
{
    return sampleMemory->getNumSamplesInMemory();
}

bool ExtendedSampleMemoryReadWriter::writeTo (juce::OutputStream* stream, const juce::String& formatText,
                                              int channels, int bitsPerSampleToWrite,
                                              SampleMemoryReadWriter::CompletionCallback callback,
                                              double rate, void* userData)
{
    // Checked before the fields below are set: a refused call must not replace the callback and
    // user data that the running write will report to.
    if (sampleMemory->isWriting())
        return false;

    callerCallback = callback;
    callerUserData = userData;
    return sampleMemory->writeTo (stream, formatText, channels, bitsPerSampleToWrite, &writeFinished, rate,
                                  this);
}

void ExtendedSampleMemoryReadWriter::writeFinished (void* self, SampleMemoryReadWriter* reader,
                                                    const juce::String& error)
{
    auto& owner = *static_cast<ExtendedSampleMemoryReadWriter*> (self);

    // Without an output file there is no path to register under, so the name stays. Renaming comes
    // before the callback, which can therefore rely on it having been done.
    if (const auto& file = reader->getOutputFile(); file != juce::File())
        MediaFormatTrasher::getInstance()->renameReader (&owner, file.getFullPathName());

    if (owner.callerCallback != nullptr)
        owner.callerCallback (owner.callerUserData, reader, error);
}

} // namespace brio
