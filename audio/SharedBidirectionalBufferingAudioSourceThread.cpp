#include "audio/SharedBidirectionalBufferingAudioSourceThread.h"

#include "audio/BidirectionalBufferingAudioSource.h"

#include <algorithm>
#include <functional>

namespace brio
{

std::atomic<SharedBidirectionalBufferingAudioSourceThread*>
    SharedBidirectionalBufferingAudioSourceThread::instance{nullptr};

namespace
{
    juce::CriticalSection& bufferingThreadCreationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }
} // namespace

SharedBidirectionalBufferingAudioSourceThread& SharedBidirectionalBufferingAudioSourceThread::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return *existing;

    const juce::ScopedLock creation (bufferingThreadCreationLock());

    if (instance.load (std::memory_order_relaxed) == nullptr)
    {
        auto* created = new SharedBidirectionalBufferingAudioSourceThread();
        instance.store (created, std::memory_order_release);
        // Above normal, as the filler must stay ahead of the audio thread without being realtime itself.
        created->startThread (juce::Thread::Priority::high);
    }

    return *instance.load (std::memory_order_acquire);
}

SharedBidirectionalBufferingAudioSourceThread*
SharedBidirectionalBufferingAudioSourceThread::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

SharedBidirectionalBufferingAudioSourceThread::SharedBidirectionalBufferingAudioSourceThread()
    : juce::Thread ("BidirectionalAudioBuffering")
{
}

SharedBidirectionalBufferingAudioSourceThread::~SharedBidirectionalBufferingAudioSourceThread()
{
    signalThreadShouldExit();
    workEvent.signal();
    stopThread (-1);

    auto* self = this;
    instance.compare_exchange_strong (self, nullptr, std::memory_order_acq_rel);
}

void SharedBidirectionalBufferingAudioSourceThread::addSource (BidirectionalBufferingAudioSource& source)
{
    {
        const juce::ScopedLock requests (requestLock);
        const auto at = std::lower_bound (clients.begin(), clients.end(), &source,
                                          std::less<BidirectionalBufferingAudioSource*>());

        if (at == clients.end() || *at != &source)
            clients.insert (at, &source);
    }

    notify();
}

void SharedBidirectionalBufferingAudioSourceThread::removeSource (BidirectionalBufferingAudioSource& source)
{
    {
        const juce::ScopedLock requests (requestLock);
        const auto at = std::lower_bound (clients.begin(), clients.end(), &source,
                                          std::less<BidirectionalBufferingAudioSource*>());

        if (at != clients.end() && *at == &source)
            clients.erase (at);
    }

    // The thread takes a client's fill lock only under the request lock and only while the client is
    // listed, so after the erase above it either holds this lock already or never takes it again.
    const juce::ScopedLock fillFinished (source.getFillLock());
}

void SharedBidirectionalBufferingAudioSourceThread::notify() noexcept
{
    // One signal wakes the thread for every request made until it starts its next pass; the requests
    // between are only a flag already set.
    if (!wakeAsked.exchange (true, std::memory_order_acq_rel))
    {
        workEvent.signal();
        signalCount.fetch_add (1, std::memory_order_relaxed);
    }
}

BidirectionalBufferingAudioSource* SharedBidirectionalBufferingAudioSourceThread::lockNextClientAfter (
    const BidirectionalBufferingAudioSource* previous)
{
    const juce::ScopedLock requests (requestLock);
    // Address order lets a pass go on after the list changed under it: only the addresses are compared.
    const auto next = previous == nullptr
                          ? clients.begin()
                          : std::upper_bound (clients.begin(), clients.end(), previous,
                                              std::less<const BidirectionalBufferingAudioSource*>());

    if (next == clients.end())
        return nullptr;

    (*next)->getFillLock().enter();
    return *next;
}

void SharedBidirectionalBufferingAudioSourceThread::run()
{
    while (!threadShouldExit())
    {
        // Cleared before the pass: a request made during it signals again, so it is never missed.
        wakeAsked.store (false, std::memory_order_release);
        auto didWork = false;
        const BidirectionalBufferingAudioSource* previous = nullptr;

        while (!threadShouldExit())
        {
            auto* client = lockNextClientAfter (previous);

            if (client == nullptr)
                break;

            didWork = client->fillNextChunk() || didWork;
            client->getFillLock().exit();
            previous = client;
        }

        if (threadShouldExit())
            return;

        if (didWork)
            juce::Thread::sleep (1);
        else
            workEvent.wait (-1);
    }
}

} // namespace brio
