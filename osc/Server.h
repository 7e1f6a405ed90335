#pragma once

#include "osc/Transport.h"

#include "control/AliasTranslator.h"
#include "settings/ProgramVersion.h"
#include "settings/SettingsListener.h"
#include "control/ControlCenter.h"
#include "control/StateChangeListener.h"
#include "datasources/DataSourceListener.h"

#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace maquillage
{
class DataSourceBase;
}

namespace osc
{

/** The process-wide OSC remote server. Remote clients become its clients through addClient; one of them
    at a time is served (USB before UDP before TCP). Their messages name controls by alias or data sources
    by "data://" URI and are performed on the server thread "OSC::Server"; the controls and data sources
    the clients list come back to them as messages, coalesced per alias and never repeating a value the
    client already has. */
class Server : public control::StateChangeListener,
               public control::ControlCenter::TakeOverListener,
               public maquillage::DataSourceListener,
               private juce::Thread,
               private juce::AsyncUpdater
{
public:
    /** Hears the server's state. Called on the thread on which the server changes state. */
    class ServerListener
    {
    public:
        /** The server started. */
        virtual void serverStarted() = 0;

        /** The server stopped. */
        virtual void serverStopped() = 0;

        /** The number of remote clients changed. */
        virtual void clientCountChanged (int count) = 0;

        virtual ~ServerListener() = default;
    };

    /** The service types a client may have, as the discovery reports them. */
    static inline const juce::String tcpServiceType{"_HalvornTandemRemoteClient._tcp."};
    static inline const juce::String udpServiceType{"_HalvornTandemRemoteClient._udp."};
    static inline const juce::String usbServiceType{"<usb link>"};

    /** The server-side ports of the transports. */
    static constexpr int tcpPort = 9004;
    static constexpr int udpPort = 9002;
    static constexpr int usbPort = 9006;

    /** The server, created on first use under its creation lock. Any thread. */
    static Server& getInstance();

    /** The server when it exists, else null; never creates it. Any thread. */
    static Server* getInstanceWithoutCreating();

    /** Deletes the server under its creation lock and clears the pointer. Main thread, at shut-down. */
    static void deleteInstance();

    /** Stores the alias registry (not owned) and starts when a start was waiting for it. Main thread. */
    void setAliasRegistry (const control::AliasTranslator* registry);

    /** The alias registry, or null. Any thread. */
    const control::AliasTranslator* getAliasRegistry() const noexcept { return aliasTranslator; }

    /** The application's name and version that the discoveries publish in their TXT record. Main thread,
        before start. */
    void setProgramIdentity (const juce::String& applicationName, const ProgramVersion& version);

    /** The "fullVersion" text of the version: its number, its stage name when it has one and its
        architecture, one space apart. Any thread. */
    static juce::String fullVersionOf (const ProgramVersion& version);

    /** Starts the server thread and the three discoveries (TCP, UDP, USB); deferred until the alias
        registry is set. False when it did not start now. Main thread. */
    bool start();

    /** Disconnects and deletes the clients, stops the server thread after the message in hand and drops
        what is queued. Main thread. */
    void stop();

    /** The persistent setting that switches the remote on; off by default. */
    static inline const juce::String enabledSettingName{"oscRemoteEnabled"};

    /** Starts and stops with the manager's setting "oscRemoteEnabled" from now on, once the alias registry
        is installed; null stops following. The manager outlives the following. Message thread. */
    void followSetting (settings::SettingsManager* manager);

    /** Whether the server runs. Any thread. */
    bool isRunning() const noexcept { return running; }

    /** The number of remote clients the listeners last heard. Any thread. */
    int getClientCount() const noexcept { return clientCount; }

    /** Records a number of remote clients and tells the listeners when it changed. Any thread. */
    void setClientCount (int count);

    /** Adds the listener once; then tells every listener, newest first, the running state and the client
        count. Main thread. */
    void addServerListener (ServerListener* listener);

    /** Removes the listener. Main thread. */
    void removeServerListener (ServerListener* listener);

    /** Whether the listener is registered. Any thread. */
    bool isServerListener (const ServerListener* listener) const;

    //==============================================================================
    /** Adds a client of a known service type; false for a known host and port or an unknown type. Then
        serves the best client and sends the new one the full state. Any thread. */
    bool addClient (const juce::String& host, int remotePort, const juce::String& serviceName,
                    const juce::String& serviceType);

    /** Disconnects and deletes the client; false when there is none. Any thread but the server thread. */
    bool removeClient (const juce::String& host, int remotePort);

    /** Whether the client of host and port is the one served. Any thread. */
    bool isClientConnected (const juce::String& host, int remotePort);

    /** Queues a received message of the client for the server thread. Any thread. */
    void queueIncoming (const juce::OSCMessage& message, int clientId);

    /** Performs one message of the client; false when it must wait for the alias registry. The server
        thread (tests call it with the thread stopped). */
    bool dispatch (const juce::OSCMessage& message, int clientId);

    /** Empties the record of what every client has, re-sends every state and the watched sources to the
        client. Any thread. */
    void sendFullStatus (int clientId);

    /** Queues the message with one string argument to "/" + alias for the client (-1: every client). Any
        thread. */
    void sendString (const juce::String& alias, const juce::String& text, int clientId);

    /** The clients' priority by service type: 1 USB, 3 TCP, 2 for the rest. Any thread. */
    static int servicePriority (const juce::String& serviceType);

    //==============================================================================
    /** Queues the state for the clients when its alias is listed. The control centre's state thread. */
    void stateChanged (const control::ControlState& state) override;

    /** The server ignores take-over notices. */
    void takeOverChanged (const control::ControlAddress&, const control::ControlValue&,
                          const control::ControlValue&) override
    {
    }

    /** A watched source changed: its document goes to every client. Message thread. */
    void dataSourceChanged (const maquillage::DataSourceBase* source) override;
    void selectionChanged (const maquillage::DataSourceBase* source) override;
    void enablementChanged (const maquillage::DataSourceBase* source) override;
    void elementHasBeenDeleted (const maquillage::DataSourceBase* source, int index) override;

    /** A watched placeholder gave way to its registered source. The registering thread. */
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;

    /** A watched source goes. The deleting thread. */
    void dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source) override;

    /** Watches the sources the clients listed, sending each one's document; the placeholders of names
        no longer listed are given back to the registry. Message thread. */
    void watchNeededDataSources();

    /** The most "data://" URIs a client's "neededDatasources" list is taken for; the rest are ignored. */
    static constexpr size_t maxNeededDatasources = 256;

    //==============================================================================
    /** Tells the living discovery of the client type (as its browse would) that a client was found; false
        when no discovery of the type lives. Tests stand in for a DNS-SD answer with it. Main thread. */
    bool reportClientFound (const juce::String& host, int remotePort, const juce::String& serviceName,
                            const juce::String& serviceType);

    /** Called inside stop() once the clients are gone and before the server thread ends; empty: nothing.
        Tests bring a late discovery answer about there. Main thread. */
    void setStopHook (std::function<void()> hook) { stopHook = std::move (hook); }

private:
    class RemoteClient;
    class RemoteDiscovery;

    struct SettingFollower : settings::SettingsListener
    {
        explicit SettingFollower (Server& s) : server (s) {}
        void settingChanged (const settings::SettingsManager*, int id) override;
        Server& server;
        settings::SettingsManager* manager = nullptr;
    };

    struct IncomingEntry
    {
        juce::OSCMessage message;
        int clientId;
    };

    struct OutgoingEntry
    {
        juce::OSCMessage message;
        juce::String alias;
        juce::var value;
        int clientId;
    };

    Server();
    ~Server() override;

    void run() override;
    void handleAsyncUpdate() override;

    void stopThreadAfterMessageInHand();
    void applyEnabledSetting();
    void updateConnections();
    void notifyClientCount (int count);
    void performAction (const control::ControlAddress& address, int32_t type,
                        const control::ControlValue& value);
    void dispatchInteger (const juce::OSCMessage& message, const juce::String& alias);
    void dispatchString (const juce::String& alias, const juce::String& text, int clientId);
    void queueOutgoing (const juce::String& alias, const juce::OSCMessage& message, const juce::var& value,
                        int clientId);
    void sendToClients (const OutgoingEntry& entry);
    void shutDownSockets (bool every, const juce::String& host, int remotePort);
    void sendDataSource (const maquillage::DataSourceBase* source, int clientId);
    void sendAllDataSources (int clientId);
    void dataSourceTouched (const maquillage::DataSourceBase* source);
    template <typename Call> void callListeners (Call&& call);

    juce::HashMap<juce::String, maquillage::DataSourceBase*> watchedSources{101};
    juce::OwnedArray<RemoteClient> clients;
    std::vector<std::unique_ptr<RemoteDiscovery>> discoveries;
    std::function<void()> stopHook;
    juce::String applicationName, versionText, fullVersionText;
    juce::CriticalSection clientLock;
    std::mutex socketsLock; // guards clientsWithSockets; taken alone or after clientLock, never before it
    std::vector<RemoteClient*> clientsWithSockets; // the living clients, reached without the client lock
    std::atomic<const control::AliasTranslator*> aliasTranslator{nullptr};
    std::map<int, std::map<uint32_t, juce::var>> sentValues;
    juce::CriticalSection sentValuesLock;
    juce::StringArray neededCommands;
    juce::HashMap<juce::String, bool> neededCommandIndex; // neededCommands, for the look-up per change
    std::set<juce::String> unaddressableAliases;
    juce::CriticalSection neededCommandsLock;
    std::set<juce::String> neededDatasources; // at most maxNeededDatasources "data://" URIs
    std::set<juce::String> heldDatasources;   // the URIs watched through the registry
    juce::CriticalSection dataSourcesLock;
    std::atomic<bool> running{false};
    std::atomic<bool> startPending{false};
    std::vector<ServerListener*> listeners;
    mutable std::recursive_mutex listenersLock;
    std::atomic<int> clientCount{0};
    SettingFollower settingFollower{*this};

    juce::CriticalSection outgoingLock;
    std::deque<OutgoingEntry> outgoing[2];
    std::deque<OutgoingEntry>* outgoingRead = &outgoing[0];
    std::deque<OutgoingEntry>* outgoingWrite = &outgoing[1];

    juce::CriticalSection incomingLock;
    std::deque<IncomingEntry> incoming[2];
    std::deque<IncomingEntry>* incomingRead = &incoming[0];
    std::deque<IncomingEntry>* incomingWrite = &incoming[1];

    static inline std::mutex instanceLock;
    static inline Server* instance = nullptr;
    static inline bool beingCreated = false;

    JUCE_DECLARE_NON_COPYABLE (Server)
};

} // namespace osc
