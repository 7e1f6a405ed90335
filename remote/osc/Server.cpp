/*
 * Holds the one server object with its running state and client count, and passes changes on to
 * the listeners. A start without an alias registry is only remembered, and setAliasRegistry
 * carries it out later. One lock guards the instance; a second, recursive one is held while
 * listeners are called, so a listener can remove itself from within a callback.
 */
#include "remote/osc/Server.h"

#include <algorithm>

namespace osc
{

Server& Server::getInstance()
{
    const std::lock_guard held (instanceLock);

    if (instance == nullptr)
    {
        jassert (!beingCreated);
        beingCreated = true;
        instance = new Server();
        beingCreated = false;
    }

    return *instance;
}

Server* Server::getInstanceWithoutCreating()
{
    const std::lock_guard held (instanceLock);
    return instance;
}

void Server::deleteInstance()
{
    const std::lock_guard held (instanceLock);
    delete std::exchange (instance, nullptr);
}

void Server::setAliasRegistry (const control::AliasTranslator* registry)
{
    aliasRegistry = registry;

    // Passing null only clears the registry; a running server is not stopped by it.
    if (registry != nullptr && startPending)
        start();
}

void Server::start()
{
    if (aliasRegistry == nullptr)
    {
        startPending = true;
        return;
    }

    startPending = false;

    // exchange returns the old value, so a repeated start tells the listeners nothing.
    if (running.exchange (true))
        return;

    callListeners ([] (ServerListener& l) { l.serverStarted(); });
}

void Server::stop()
{
    // Also cancels a start that is still waiting for the registry, even though the server is not
    // running.
    startPending = false;

    if (!running.exchange (false))
        return;

    clientCount = 0;
    callListeners ([] (ServerListener& l) { l.clientCountChanged (0); });
    callListeners ([] (ServerListener& l) { l.serverStopped(); });
}

void Server::setClientCount (int count)
{
    if (clientCount.exchange (count) != count)
        callListeners ([count] (ServerListener& l) { l.clientCountChanged (count); });
}

template <typename Call> void Server::callListeners (Call&& call)
{
    // Counting down with a bounds check copes with removals: with three listeners, if the call at
    // index 2 removes two, index 1 is skipped and index 0 is still called.
    const std::lock_guard held (listenersLock);

    // Newest first; a listener may leave during the call.
    for (auto i = (int)listeners.size(); --i >= 0;)
        if (i < (int)listeners.size())
            call (*listeners[(size_t)i]);
}

void Server::addServerListener (ServerListener* listener)
{
    if (listener == nullptr)
        return;

    {
        const std::lock_guard held (listenersLock);

        if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back (listener);
    }

    const auto isRunningNow = running.load();
    const auto count = clientCount.load();
    // Listeners already registered hear the state again, so they may get serverStarted twice with
    // no stop in between.
    callListeners (
        [&] (ServerListener& l)
        {
            if (isRunningNow)
                l.serverStarted();
            else
                l.serverStopped();

            l.clientCountChanged (count);
        });
}

void Server::removeServerListener (ServerListener* listener)
{
    // Waits for a round of calls on another thread to end, so the listener is not called after
    // this returns.
    const std::lock_guard held (listenersLock);
    std::erase (listeners, listener);
}

bool Server::isServerListener (const ServerListener* listener) const
{
    const std::lock_guard held (listenersLock);
    return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
}

} // namespace osc
