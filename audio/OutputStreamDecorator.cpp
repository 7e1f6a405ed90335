/*
 * Passes each stream call straight to the wrapped stream and keeps no position or buffer of its
 * own.
 */
#include "audio/OutputStreamDecorator.h"

namespace rec
{

OutputStreamDecorator::OutputStreamDecorator (juce::OutputStream* s, bool own) noexcept
    : wrapped (s), owned (own)
{
    jassert (wrapped != nullptr);
}

OutputStreamDecorator::~OutputStreamDecorator()
{
    // The flush must precede the delete, and it also runs for a stream that is not owned, which
    // outlives this object.
    wrapped->flush();

    if (owned)
        delete wrapped;
}

void OutputStreamDecorator::flush()
{
    wrapped->flush();
}

bool OutputStreamDecorator::setPosition (juce::int64 newPosition)
{
    return wrapped->setPosition (newPosition);
}

juce::int64 OutputStreamDecorator::getPosition()
{
    return wrapped->getPosition();
}

bool OutputStreamDecorator::write (const void* data, size_t numBytes)
{
    return wrapped->write (data, numBytes);
}

} // namespace rec
