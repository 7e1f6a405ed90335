#pragma once

#include "control/AliasTranslator.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace osc
{

/** The process-wide OSC remote server: it starts once it has the alias registry through which remote
    clients name controls, and tells its listeners when it starts, stops and when its number of clients
    changes. */
class Server
{
public:
    /** Hears the server's state. Called on the thread on which the server changes state. */
    class ServerListener
    {
    public:
        /** The server started its discoveries. */
        virtual void serverStarted() = 0;

        /** The server stopped. */
        virtual void serverStopped() = 0;

        /** The number of remote clients changed. */
        virtual void clientCountChanged (int count) = 0;

        virtual ~ServerListener() = default;
    };

    /** The server, created on first use under its creation lock. Any thread. */
    static Server& getInstance();

    /** The server when it exists, else null; never creates it. Any thread. */
    static Server* getInstanceWithoutCreating();

    /** Deletes the server under its creation lock and clears the pointer. Main thread, at shut-down. */
    static void deleteInstance();

    /** Stores the alias registry (not owned) and starts when a start was waiting for it. Main thread. */
    void setAliasRegistry (const control::AliasTranslator* registry);

    /** The alias registry, or null. Any thread. */
    const control::AliasTranslator* getAliasRegistry() const noexcept { return aliasRegistry; }

    /** Starts now when the alias registry is set, else as soon as it is. Main thread. */
    void start();

    /** Stops: the listeners hear a client count of 0, then the stop. Main thread. */
    void stop();

    /** Whether the server runs. Any thread. */
    bool isRunning() const noexcept { return running; }

    /** The number of remote clients. Any thread. */
    int getClientCount() const noexcept { return clientCount; }

    /** Records a new number of remote clients and tells the listeners when it changed. The network thread. */
    void setClientCount (int count);

    /** Adds the listener once; then tells every listener, newest first, the running state and the client
        count. Main thread. */
    void addServerListener (ServerListener* listener);

    /** Removes the listener. Main thread. */
    void removeServerListener (ServerListener* listener);

    /** Whether the listener is registered. Any thread. */
    bool isServerListener (const ServerListener* listener) const;

private:
    Server() = default;
    ~Server() = default;

    template <typename Call> void callListeners (Call&& call);

    const control::AliasTranslator* aliasRegistry = nullptr;
    std::atomic<bool> running{false};
    std::atomic<int> clientCount{0};
    bool startPending = false;
    std::vector<ServerListener*> listeners;
    mutable std::recursive_mutex listenersLock;

    static inline std::mutex instanceLock;
    static inline Server* instance = nullptr;
    static inline bool beingCreated = false;

    JUCE_DECLARE_NON_COPYABLE (Server)
};

} // namespace osc
