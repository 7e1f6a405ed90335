#pragma once

#include <juce_core/juce_core.h>

namespace rec
{

/** An output stream that forwards flush, positioning and writes to another stream, which it may own.
    The caller's thread; one thread at a time. */
class OutputStreamDecorator : public juce::OutputStream
{
public:
    /** Forwards to `wrapped`, deleting it on destruction when `owned`. Caller's thread. */
    OutputStreamDecorator (juce::OutputStream* wrapped, bool owned) noexcept;

    /** Flushes the wrapped stream and deletes it when owned. Caller's thread. */
    ~OutputStreamDecorator() override;

    /** Flushes the wrapped stream. Caller's thread. */
    void flush() override;

    /** Moves the wrapped stream's position. Caller's thread. */
    bool setPosition (juce::int64 newPosition) override;

    /** The wrapped stream's position. Caller's thread. */
    juce::int64 getPosition() override;

    /** Writes to the wrapped stream. Caller's thread. */
    bool write (const void* data, size_t numBytes) override;

protected:
    /** The stream written to. */
    juce::OutputStream& getWrapped() noexcept { return *wrapped; }

private:
    juce::OutputStream* wrapped;
    bool owned;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputStreamDecorator)
};

} // namespace rec
