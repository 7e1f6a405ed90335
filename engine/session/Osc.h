#pragma once

#include "control/AliasTranslator.h"
#include "osc/Server.h"

#include <mutex>

namespace torvane_engine
{

/** The engine's listener of the OSC server, registered from the controller set-up until shut-down. It
    keeps the server's listener list from being empty and needs nothing of what it hears. */
class Osc : public osc::Server::ServerListener
{
public:
    /** The listener, created (and registered with the server) on first use. Main thread. */
    static Osc& getInstance();

    /** The listener when it exists, else null. Main thread. */
    static Osc* getInstanceWithoutCreating();

    /** Deletes the listener under its creation lock. Main thread, at shut-down, before the server goes. */
    static void deleteInstance();

    /** Nothing to do. The server's thread. */
    void serverStarted() override {}

    /** Nothing to do. The server's thread. */
    void serverStopped() override {}

    /** Nothing to do. The server's thread. */
    void clientCountChanged (int) override {}

private:
    Osc();
    ~Osc() override;

    static inline std::mutex instanceLock;
    static inline Osc* instance = nullptr;
    static inline bool beingCreated = false;

    JUCE_DECLARE_NON_COPYABLE (Osc)
};

/** Hands the server the program's alias registry (not owned) with the application's name and version,
    creating the server. Main thread. */
void setOscAliasRegistry (const control::AliasTranslator* registry);

/** Shut-down of the OSC side: the listener first, then the server. Main thread. */
void deleteOscInstances();

} // namespace torvane_engine
