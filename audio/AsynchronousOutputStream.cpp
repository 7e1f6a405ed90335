#include "audio/AsynchronousOutputStream.h"

#include "audio/SharedAsynchronousOutputStreamThread.h"

#include <algorithm>

namespace rec
{

AsynchronousOutputStream::AsynchronousOutputStream (juce::OutputStream* s, bool own)
    : OutputStreamDecorator (s, own), position (s->getPosition()), wrappedPosition (position),
      writtenExtent (position)
{
    registration = SharedAsynchronousOutputStreamThread::getInstance().registerStream (*this);
}

AsynchronousOutputStream::~AsynchronousOutputStream()
{
    SharedAsynchronousOutputStreamThread::getInstance().unregisterStream (registration);
    flush();

    const juce::ScopedLock sl (queueLock);
    requests.clear();
}

void AsynchronousOutputStream::flush()
{
    while (performOne())
    {
    }

    const juce::ScopedLock sl (writeLock);
    flushWrapped();
}

void AsynchronousOutputStream::flushWrapped()
{
    getWrapped().flush();

    if (auto* file = dynamic_cast<juce::FileOutputStream*> (&getWrapped());
        file != nullptr && file->failedToOpen())
        failure->store (true);
    else if (file != nullptr && file->getStatus().failed())
        failure->store (true);
}

bool AsynchronousOutputStream::setPosition (juce::int64 newPosition)
{
    const juce::ScopedLock sl (queueLock);
    requests.push_back (std::make_unique<PositionRequest> (newPosition));
    position = newPosition;

    // After a failure a seek back into the bytes already written still succeeds: a writer finishing its
    // header gives up on a refused seek, and the file would read as empty.
    return !hasFailed() || newPosition <= writtenExtent.load();
}

juce::int64 AsynchronousOutputStream::getPosition()
{
    const juce::ScopedLock sl (queueLock);
    return position;
}

bool AsynchronousOutputStream::write (const void* data, size_t numBytes)
{
    auto request = std::make_unique<DataRequest> (data, numBytes);

    const juce::ScopedLock sl (queueLock);
    position += static_cast<juce::int64> (numBytes);
    requests.push_back (std::move (request));

    // After a failure a rewrite of bytes already written still succeeds, as a seek back into them does: a
    // writer finishing its header fills its padding byte by byte and stops at the first refusal.
    return !hasFailed() || position <= writtenExtent.load();
}

bool AsynchronousOutputStream::performOne()
{
    std::unique_ptr<WriteRequest> request;

    const juce::ScopedLock wl (writeLock);
    {
        const juce::ScopedLock ql (queueLock);

        if (requests.empty())
            return false;

        request = std::move (requests.front());
        requests.pop_front();
    }

    performOnWrapped (*request);
    return true;
}

void AsynchronousOutputStream::performOnWrapped (WriteRequest& request)
{
    if (!request.isData())
    {
        if (request.perform (getWrapped()))
            wrappedPosition = getWrapped().getPosition();
        else if (!hasFailed())
            failure->store (true);

        return;
    }

    const auto size = static_cast<juce::int64> (request.getSize());

    // After a failure nothing grows the file any more, but rewrites of bytes already there (a writer
    // finishing its header) still land, so the file stays readable up to the failure.
    if (hasFailed() && (wrappedPosition < 0 || wrappedPosition + size > writtenExtent))
    {
        wrappedPosition = -1; // unknown until the next position request
        return;
    }

    if (request.perform (getWrapped()))
    {
        wrappedPosition += size;
        writtenExtent = std::max (writtenExtent.load(), wrappedPosition);
    }
    else
    {
        failure->store (true);
        wrappedPosition = -1;
    }
}

} // namespace rec
