#pragma once

#include "audio/AudioReaderBase.h"

namespace brio
{

/** The common base of readers that wrap another reader: it takes over the wrapped reader's sample rate,
    bits per sample, length, channel count and floating-point flag, and deletes the wrapped reader when
    told to. Subclasses say how reads reach the wrapped reader. */
template <class Wrapped> class AudioFormatReaderDecorator : public AudioReaderBase
{
public:
    /** Wraps a reader (not null), deleting it on destruction when `deleteWrapped` is set. Any thread. */
    AudioFormatReaderDecorator (Wrapped* wrappedReader, bool deleteWrapped)
        : AudioReaderBase (nullptr, juce::String()), deleteWrappedReader (deleteWrapped),
          wrapped (wrappedReader)
    {
        jassert (wrapped != nullptr);

        if (wrapped != nullptr)
        {
            sampleRate = wrapped->sampleRate;
            bitsPerSample = wrapped->bitsPerSample;
            lengthInSamples = wrapped->lengthInSamples;
            numChannels = wrapped->numChannels;
            usesFloatingPointData = wrapped->usesFloatingPointData;
        }
    }

    ~AudioFormatReaderDecorator() override
    {
        if (deleteWrappedReader)
            delete wrapped;
    }

    /** The wrapped reader. Any thread. */
    Wrapped* getWrappedReader() const noexcept { return wrapped; }

    /** True when this reader or the wrapped one met a decoding error. Any thread. */
    bool hasReadError() const noexcept override
    {
        return AudioReaderBase::hasReadError() || AudioReaderBase::readErrorOf (wrapped);
    }

    /** Whether the wrapped reader is deleted with this one. Any thread. */
    bool deletesWrappedReader() const noexcept { return deleteWrappedReader; }

protected:
    bool deleteWrappedReader;
    Wrapped* wrapped;

private:
    JUCE_DECLARE_NON_COPYABLE (AudioFormatReaderDecorator)
};

} // namespace brio
