/*
 * Links the control centre and the data sources with remote OSC clients over TCP, UDP or USB.
 * Discoveries add and remove clients, and updateConnections() picks the one that holds the
 * connection. Received messages wait in a queue that the server's own thread empties, turning them
 * into control actions, data-source selections or text commands; state and data-source changes
 * leave through a second queue served by the same thread. sentValues remembers, per client and
 * alias, the last value exchanged, so that it is not sent again. Nothing starts until an alias
 * translator is set.
 */
#include "osc/Server.h"

#include "osc/Discovery.h"
#include "osc/TransportTcp.h"
#include "osc/TransportUdp.h"
#include "osc/TransportUsb.h"

#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/Modifiers.h"
#include "settings/SettingsManager.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

#include <algorithm>

namespace osc
{

namespace
{

    // Counting starts at 1, away from the -1 that addresses an outgoing entry to every client.
    std::atomic<int> lastClientId{0};

    // Break characters inside double quotes do not split. An empty text gives no tokens, while
    // "a,,b" gives three, the middle one empty.
    juce::StringArray tokensOf (const juce::String& text, const char* breaks)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, breaks, "\"");
        return tokens;
    }

    // The distinct "data://" names of a client's list, the first Server::maxNeededDatasources of them.
    std::set<juce::String> neededDatasourcesOf (const juce::String& text)
    {
        // The set absorbs repeats: a name already in it passes the second test even when the limit
        // is reached, and is not counted as ignored. An empty token, such as a trailing comma
        // leaves, lacks the prefix and is counted.
        std::set<juce::String> names;
        auto ignored = 0;

        for (const auto& token : tokensOf (text, ","))
        {
            if (!token.startsWith ("data://"))
                ++ignored;
            else if (names.size() < Server::maxNeededDatasources || names.count (token) != 0)
                names.insert (token);
            else
                ++ignored;
        }

        if (ignored > 0)
            juce::Logger::writeToLog (
                "OSC remote: names ignored in the client's data-source list: " + juce::String (ignored) +
                " (up to " + juce::String ((int)Server::maxNeededDatasources) +
                " \"data://\" names are watched).");

        return names;
    }

    // The last "delta=<d>" token of the text, when there is one.
    bool findDelta (const juce::String& text, int32_t& delta)
    {
        // With "delta=2,delta=-3" the later token wins and the result is -3. A value that is not a
        // number reads as 0 and still counts as found; without such a token delta keeps what the
        // caller put in it.
        auto found = false;

        for (const auto& token : tokensOf (text, ","))
        {
            const auto parts = tokensOf (token, "=");

            if (parts.size() == 2 && parts[0] == "delta")
            {
                delta = parts[1].getIntValue();
                found = true;
            }
        }

        return found;
    }

    // A float loses its fraction toward zero, so 0.9 reads as 0 and is off for a caller that tests
    // for more than 0. Strings and blobs read as 0.
    int32_t intOf (const juce::OSCArgument& argument)
    {
        if (argument.isInt32())
            return argument.getInt32();

        if (argument.isFloat32())
            return (int32_t)argument.getFloat32();

        return 0;
    }

    // Takes either number type, so a speed sent as the int32 1 reads as 1.0.
    double doubleOf (const juce::OSCArgument& argument)
    {
        if (argument.isFloat32())
            return argument.getFloat32();

        return argument.isInt32() ? argument.getInt32() : 0.0;
    }

} // namespace

//==============================================================================
class Server::RemoteClient : public TransportReceiverOwner
{
public:
    // Builds the transport that the type calls for: one object as both sender and receiver for TCP
    // and USB, two objects for UDP. For any other type both pointers would stay null and
    // isConnected() would dereference them, which is why addClient() asks hasTransportFor() first.
    RemoteClient (Server& owner, const juce::String& peerHost, int peerPort, const juce::String& name,
                  const juce::String& type)
        : server (owner), remotePort (peerPort), host (peerHost), serviceName (name), serviceType (type),
          clientId (++lastClientId)
    {
        if (type == tcpServiceType)
        {
            tcp = std::make_unique<TransportTcp> (*this, host);
            sender = tcp.get();
            receiver = tcp.get();
            localPort = tcpPort;
        }
        else if (type == udpServiceType)
        {
            udpSender = std::make_unique<TransportUdpSender>();
            udpReceiver = std::make_unique<TransportUdpReceiver> (*this, host);
            sender = udpSender.get();
            receiver = udpReceiver.get();
            localPort = udpPort;
        }
        else if (type == usbServiceType)
        {
            usb = std::make_unique<TransportUsb> (*this, TcpInterprocessConnection::magic);
            sender = usb.get();
            receiver = usb.get();
            localPort = usbPort;
        }

        // Entered last, when sender is set: shutDownSockets() walks this list under socketsLock
        // alone and uses sender without a null check.
        const std::lock_guard held (server.socketsLock);
        server.clientsWithSockets.push_back (this);
    }

    // The client leaves the list before its transports go. shutDownSockets() keeps socketsLock
    // while it uses a client, so once the entry is erased it can no longer reach this one.
    ~RemoteClient() override
    {
        {
            const std::lock_guard held (server.socketsLock);
            std::erase (server.clientsWithSockets, this);
        }

        // The receivers first: nothing is delivered into a half-destroyed client.
        udpReceiver.reset();
        tcp.reset();
        usb.reset();
        udpSender.reset();
    }

    // Has to list the same types as the branches of the constructor.
    static bool hasTransportFor (const juce::String& type)
    {
        return type == tcpServiceType || type == udpServiceType || type == usbServiceType;
    }

    bool isConnected() const { return sender->isConnected() && receiver->isConnected(); }

    void disconnect()
    {
        if (sender->disconnect())
            receiver->disconnect();
    }

    // Only queues the message; it is performed later on the server's thread, so the transport's
    // callback does not wait for a control action.
    void messageReceived (const juce::OSCMessage& message) override
    {
        server.queueIncoming (message, clientId);
    }

    void connectionMade (TransportReceiver*) override { server.sendFullStatus (clientId); }

    void connectionLost (TransportReceiver*) override
    {
        // The transport that reports this is still inside its own call: the client (and the transport
        // with it) goes in a later message.
        juce::MessageManager::callAsync (
            [h = host, p = remotePort]
            {
                // The host and port were copied into the posted message, since neither this client
                // nor the server need exist when it runs. The server is looked up afresh, and for
                // a client already gone removeClient() just returns false.
                if (auto* current = Server::getInstanceWithoutCreating())
                    current->removeClient (h, p);
            });
    }

    Server& server;
    const int remotePort;
    const juce::String host;
    const juce::String serviceName;
    const juce::String serviceType;
    // Both pointers refer to the transports owned below, and for TCP and USB to the same object.
    TransportReceiver* receiver = nullptr;
    TransportSender* sender = nullptr;
    int16_t localPort = -1;
    const int clientId;

private:
    std::unique_ptr<TransportTcp> tcp;
    std::unique_ptr<TransportUdpSender> udpSender;
    std::unique_ptr<TransportUdpReceiver> udpReceiver;
    std::unique_ptr<TransportUsb> usb;
};

//==============================================================================
/** One kind of client found by its discovery: each one found becomes a client of the server, and the
    first of them publishes the server type. */
class Server::RemoteDiscovery : public Discovery::Listener
{
public:
    // The TXT record is built here from the server's name and version texts, so a later
    // setProgramIdentity() does not reach a discovery that already exists.
    RemoteDiscovery (Server& owner, const juce::String& client, const juce::String& serverServiceType,
                     int16_t serverPort)
        : server (&owner), discovery (std::make_unique<Discovery> (
                               *this, Discovery::buildTxtRecord (Discovery::programTxtEntries (
                                          owner.applicationName, owner.versionText, owner.fullVersionText)))),
          clientType (client), serverType (serverServiceType), port (serverPort)
    {
        // Browsing starts in the body, when the members declared after discovery are set too:
        // serviceFound() reads port and serverType.
        discovery->start (clientType, "local");
    }

    ~RemoteDiscovery() override
    {
        discovery->unregisterService();
        discovery->stop();
    }

    // addClient() returns false for a host and port it already holds, so a client announced twice
    // does not publish the server a second time.
    void serviceFound (const juce::String& host, int remotePort, const juce::String& serviceName,
                       const juce::String& serviceType) override
    {
        if (server->addClient (host, remotePort, serviceName, serviceType))
            discovery->registerService (port, serverType);
    }

    void serviceRemoved (const juce::String& host, int remotePort) override
    {
        server->removeClient (host, remotePort);
        discovery->unregisterService();
    }

    /** The server type this discovery has registered, or empty. */
    juce::String getRegisteredType() const { return discovery->getRegisteredType(); }

    /** The client type browsed for ("_…._udp", without the final dot). */
    const juce::String& getClientType() const noexcept { return clientType; }

private:
    Server* server;
    std::unique_ptr<Discovery> discovery;
    const juce::String clientType;
    const juce::String serverType;
    const int16_t port;
};

//==============================================================================
Server& Server::getInstance()
{
    // Held through the constructor, so two threads that ask at the same moment get the same
    // server.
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

// For callers that must not bring the server back, such as messages posted earlier that run after
// deleteInstance(). The result can be null.
Server* Server::getInstanceWithoutCreating()
{
    const std::lock_guard held (instanceLock);
    return instance;
}

// The pointer is cleared before the destructor starts, and a second call deletes null, which does
// nothing.
void Server::deleteInstance()
{
    const std::lock_guard held (instanceLock);
    delete std::exchange (instance, nullptr);
}

// Listening starts here and not in start(), so stateChanged() can come while no translator is set;
// it returns at once then.
Server::Server() : juce::Thread ("OSC::Server")
{
    if (auto* centre = control::ControlCenter::getInstance())
    {
        centre->addStateChangeListener (this);
        centre->addTakeOverListener (this);
    }
}

Server::~Server()
{
    // Unhooked first, so that a setting changed during the teardown cannot start the server again.
    followSetting (nullptr);

    // The discoveries first: none of them adds a client to a server on its way out.
    while (!discoveries.empty())
        discoveries.pop_back();

    if (auto* centre = control::ControlCenter::getInstance())
    {
        centre->removeStateChangeListener (this);
        centre->removeTakeOverListener (this);
    }

    {
        // With no names needed, watchNeededDataSources() only takes this listener off its sources
        // and gives the held names back.
        const juce::ScopedLock held (dataSourcesLock);
        neededDatasources.clear();
    }

    watchNeededDataSources();
    // The thread has to end before the queues are cleared, as it reads its side of them without a
    // lock. Cancelling the update comes after that, because a command still being performed could
    // trigger one.
    stopThreadAfterMessageInHand();
    cancelPendingUpdate();

    {
        const juce::ScopedLock held (incomingLock);
        incoming[0].clear();
        incoming[1].clear();
    }
    {
        const juce::ScopedLock held (outgoingLock);
        outgoing[0].clear();
        outgoing[1].clear();
    }

    const juce::ScopedLock held (clientLock);

    while (!clients.isEmpty())
        clients.removeLast();
}

void Server::stopThreadAfterMessageInHand()
{
    // The thread finishes the command it performs; it is never killed inside it.
    signalThreadShouldExit();
    notify();
    // Minus one means no time limit; with a limit, JUCE would kill the thread once it ran out.
    // This must not be called on the server's own thread, which would wait for itself.
    stopThread (-1);
}

// Makes up for a start() that came before there was a translator. The setting is applied
// afterwards and has the last word: if a manager is attached and its setting is off, the server
// just started is stopped again.
void Server::setAliasRegistry (const control::AliasTranslator* registry)
{
    aliasTranslator = registry;

    if (registry != nullptr && startPending.exchange (false))
        start();

    applyEnabledSetting();
}

// Passing null only detaches. The old manager is left before the new one is stored, so the
// follower listens to one manager at most.
void Server::followSetting (settings::SettingsManager* manager)
{
    if (settingFollower.manager != nullptr)
        settingFollower.manager->removeListener (&settingFollower);

    settingFollower.manager = manager;

    if (manager != nullptr)
    {
        manager->addListener (&settingFollower);
        applyEnabledSetting();
    }
}

void Server::SettingFollower::settingChanged (const settings::SettingsManager*, int id)
{
    if (manager != nullptr && id == manager->getSettingId (enabledSettingName))
        server.applyEnabledSetting();
}

// Compares the setting with whether the thread runs, so repeated calls change nothing. A manager
// without the setting (id -1) counts as off, but a missing manager or translator leaves the server
// as it is. followSetting() and setAliasRegistry() both end up here, so the two may be supplied in
// either order.
void Server::applyEnabledSetting()
{
    auto* manager = settingFollower.manager;

    if (manager == nullptr || aliasTranslator == nullptr)
        return;

    const auto id = manager->getSettingId (enabledSettingName);
    const auto enabled = id != -1 && manager->getValueCopy (id).getBool();

    if (enabled && !isThreadRunning())
        start();
    else if (!enabled && isThreadRunning())
        stop();
}

// True means that this call started the server. False comes back when the thread already runs, and
// also when there is no translator yet; then startPending keeps the request until
// setAliasRegistry() takes it up.
bool Server::start()
{
    if (aliasTranslator == nullptr)
    {
        startPending = true;
        return false;
    }

    startPending = false;

    if (isThreadRunning())
        return false;

    startThread();
    running = false;
    updateConnections();
    // Announced before the discoveries exist, so a client they find is not reported ahead of
    // serverStarted().
    callListeners ([] (ServerListener& l) { l.serverStarted(); });
    discoveries.push_back (std::make_unique<RemoteDiscovery> (
        *this, "_HalvornTandemRemoteClient._tcp", "_HalvornTandemRemoteServer._tcp", (int16_t)tcpPort));
    discoveries.push_back (std::make_unique<RemoteDiscovery> (
        *this, "_HalvornTandemRemoteClient._udp", "_HalvornTandemRemoteServer._udp", (int16_t)udpPort));
    // USB browses for and publishes one and the same type, where TCP and UDP have separate client
    // and server names.
    discoveries.push_back (
        std::make_unique<RemoteDiscovery> (*this, usbServiceType, usbServiceType, (int16_t)-1));
    running = true;
    return true;
}

// Also withdraws a start that still waits for its translator. Stopping a server that is not
// running goes through the same clearing, but wasRunning keeps the listeners from hearing about
// it.
void Server::stop()
{
    startPending = false;
    const auto wasRunning = running.exchange (false);

    // The discoveries first: a client found while the clients go would open the ports again.
    while (!discoveries.empty())
        discoveries.pop_back();

    // A send may hold the client lock while its peer reads nothing: every client's sockets end first.
    shutDownSockets (true, {}, 0);

    {
        const juce::ScopedLock held (clientLock);

        for (auto* client : clients)
            client->disconnect();

        while (!clients.isEmpty())
            clients.removeLast();

        if (wasRunning)
            notifyClientCount (0);

        updateConnections();
    }

    if (stopHook)
        stopHook();

    // Both halves of the queues can be cleared only after the thread has ended, since it works on
    // incomingRead and outgoingRead outside the locks.
    stopThreadAfterMessageInHand();

    {
        const juce::ScopedLock held (incomingLock);
        incomingRead->clear();
        incomingWrite->clear();
    }
    {
        const juce::ScopedLock held (outgoingLock);
        outgoingRead->clear();
        outgoingWrite->clear();
    }

    if (wasRunning)
        callListeners ([] (ServerListener& l) { l.serverStopped(); });
}

juce::String Server::fullVersionOf (const ProgramVersion& version)
{
    // A version without a stage name would read "1.4.10  (64bits)", with two spaces.
    return version.toString (version.stageName (true).isNotEmpty(), false, true);
}

void Server::setProgramIdentity (const juce::String& name, const ProgramVersion& version)
{
    applicationName = name;
    versionText = version.toString (false, true, true);
    fullVersionText = fullVersionOf (version);
}

// Tells the listeners even if the count is the same as before, whereas setClientCount() stays
// silent then.
void Server::notifyClientCount (int count)
{
    clientCount = count;
    callListeners ([count] (ServerListener& l) { l.clientCountChanged (count); });
}

void Server::setClientCount (int count)
{
    // Storing and comparing are one atomic step, so when two threads set the same new count, one
    // of them notifies.
    if (clientCount.exchange (count) != count)
        callListeners ([count] (ServerListener& l) { l.clientCountChanged (count); });
}

// Counting down keeps the listeners still to be called at their index when the current one removes
// itself. The size is checked again each time: if the listener at index 2 of three removes itself
// and the one at 1, the size is 1, index 1 is skipped and 0 is still called. The lock is held
// during the calls, so a removeServerListener() on another thread returns only when the round is
// over.
template <typename Call> void Server::callListeners (Call&& call)
{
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

    // Read once, so that all listeners hear the same state. Those registered earlier are told
    // again along with the new one, so their handlers have to bear repeats.
    const auto isRunningNow = running.load();
    const auto count = clientCount.load();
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
    const std::lock_guard held (listenersLock);
    std::erase (listeners, listener);
}

bool Server::isServerListener (const ServerListener* listener) const
{
    const std::lock_guard held (listenersLock);
    return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
}

//==============================================================================
int Server::servicePriority (const juce::String& serviceType)
{
    // The lower number is preferred by updateConnections(): USB 1, UDP 2, TCP 3. The final dot
    // belongs to the test; "_x._tcp" without it would rank as 2.
    if (serviceType == usbServiceType)
        return 1;

    if (serviceType.endsWith ("._tcp."))
        return 3;

    return 2;
}

// Host and port together identify a client. False stands for a type without a transport as well as
// for a pair that is already present.
bool Server::addClient (const juce::String& host, int remotePort, const juce::String& serviceName,
                        const juce::String& serviceType)
{
    if (!RemoteClient::hasTransportFor (serviceType))
    {
        juce::Logger::writeToLog ("OSC remote: the client " + serviceName + " at " + host +
                                  " offers the unknown " + "service type \"" + serviceType +
                                  "\" and is not added.");
        return false;
    }

    int clientId = 0;

    {
        const juce::ScopedLock held (clientLock);

        for (auto* client : clients)
            if (client->remotePort == remotePort && client->host == host)
                return false;

        auto* client = clients.add (new RemoteClient (*this, host, remotePort, serviceName, serviceType));
        clientId = client->clientId;
        notifyClientCount (clients.size());
        updateConnections();
    }

    // Only the id is carried out of the lock, as another thread may remove the client as soon as
    // it is released. An entry addressed to an id that is gone matches nobody in sendToClients().
    sendFullStatus (clientId);
    return true;
}

// Feeds in a client as if its discovery had found it. Service types are browsed for without the
// final dot, so "_x._udp." is trimmed to "_x._udp" for the comparison. True means that a discovery
// handles this type, not that the client was added.
bool Server::reportClientFound (const juce::String& host, int remotePort, const juce::String& serviceName,
                                const juce::String& serviceType)
{
    for (auto& discovery : discoveries)
        if (discovery->getClientType() == serviceType.trimCharactersAtEnd ("."))
        {
            discovery->serviceFound (host, remotePort, serviceName, serviceType);
            return true;
        }

    return false;
}

// Takes socketsLock and not clientLock, which sendToClients() holds through a send that may block:
// ending the socket is what lets that send return and release it. With every set, host and port
// are ignored.
void Server::shutDownSockets (bool every, const juce::String& host, int remotePort)
{
    const std::lock_guard held (socketsLock);

    for (auto* client : clientsWithSockets)
        if (every || (client->remotePort == remotePort && client->host == host))
            client->sender->shutDownSockets();
}

bool Server::removeClient (const juce::String& host, int remotePort)
{
    // A send to the client may hold the client lock while its peer reads nothing: it ends first.
    shutDownSockets (false, host, remotePort);
    const juce::ScopedLock held (clientLock);

    for (int i = 0; i < clients.size(); ++i)
    {
        auto* client = clients.getUnchecked (i);

        if (client->remotePort != remotePort || client->host != host)
            continue;

        // Disconnected before the array deletes it. With this client out of the list,
        // updateConnections() gives the next one in order its chance.
        client->disconnect();
        clients.remove (i);
        notifyClientCount (clients.size());
        updateConnections();
        return true;
    }

    return false;
}

bool Server::isClientConnected (const juce::String& host, int remotePort)
{
    const juce::ScopedLock held (clientLock);

    for (auto* client : clients)
        if (client->remotePort == remotePort && client->host == host)
            return client->isConnected();

    return false;
}

// Goes from the most to the least preferred client and keeps the first that is connected or can
// be. Say a UDP client is connected and a USB client joins: USB ranks first and is tried; if it
// connects, the UDP client behind it is disconnected, and if not, the UDP client keeps its
// connection.
void Server::updateConnections()
{
    const juce::ScopedLock held (clientLock);

    const auto compare = [] (RemoteClient* a, RemoteClient* b)
    {
        const auto pa = servicePriority (a->serviceType);
        const auto pb = servicePriority (b->serviceType);

        if (pa != pb)
            return pa < pb ? -1 : 1;

        // When neither of two equal ranks is connected the answer is -1 whichever way round they
        // are asked, which puts the newer client ahead of the older. That is no strict ordering,
        // so the list is built by the insertion below and must not be left to std::sort.
        return (a->isConnected() || b->isConnected()) ? 0 : -1;
    };

    std::vector<RemoteClient*> sorted;

    for (auto* client : clients)
    {
        auto at = sorted.begin();

        while (at != sorted.end() && compare (client, *at) >= 0)
            ++at;

        sorted.insert (at, client);
    }

    auto connectedFound = false;

    for (auto* client : sorted)
    {
        if (connectedFound)
            client->disconnect();
        else if (client->isConnected())
            connectedFound = true;
        else if (client->receiver->connect (client->localPort))
        {
            if (client->sender->connect (client->host, client->remotePort))
                connectedFound = true;
            else
                client->disconnect();
        }
    }
}

//==============================================================================
void Server::queueIncoming (const juce::OSCMessage& message, int clientId)
{
    {
        const juce::ScopedLock held (incomingLock);
        // Other threads add to incomingWrite only; run() exchanges it for the queue it has
        // emptied.
        incomingWrite->push_back ({message, clientId});
    }

    // The thread's event keeps a notify that arrives while the thread is busy, so its next wait
    // returns at once and the message is not left lying.
    notify();
}

// Each round performs the waiting incoming messages and then sends the outgoing ones, so what a
// command queues in answer is taken up in the same round. The locks cover just the pointer swaps:
// the read queues belong to this thread, and others can go on filling the write queues meanwhile.
void Server::run()
{
    while (!threadShouldExit())
    {
        {
            const juce::ScopedLock held (incomingLock);
            std::swap (incomingRead, incomingWrite);
        }

        while (!threadShouldExit() && !incomingRead->empty())
        {
            // False means that no translator is set. The message stays at the front, which keeps
            // the order, and is tried again after 10 ms or at the next notify.
            if (dispatch (incomingRead->front().message, incomingRead->front().clientId))
                incomingRead->pop_front();
            else
                wait (10);
        }

        {
            const juce::ScopedLock held (outgoingLock);
            std::swap (outgoingRead, outgoingWrite);
        }

        while (!threadShouldExit() && !outgoingRead->empty())
        {
            sendToClients (outgoingRead->front());
            outgoingRead->pop_front();
        }

        wait (-1);
    }
}

void Server::performAction (const control::ControlAddress& address, int32_t type,
                            const control::ControlValue& value)
{
    // Without a control centre the action is dropped.
    if (auto* centre = control::ControlCenter::getInstance())
        centre->performCommand (control::ControlCommand (address, control::ControlAction (type, value, 0)),
                                control::Modifiers());
}

// The type of the first argument picks the route: a float sets a normal value, an int32 selects in
// a data source or acts by the control's kind, a string is a text command. The result is false
// only without a translator, which makes run() keep the message; an empty message is used up
// without effect.
bool Server::dispatch (const juce::OSCMessage& message, int clientId)
{
    const auto* translator = aliasTranslator.load();

    if (message.isEmpty() || translator == nullptr)
        return translator != nullptr;

    const auto pattern = message.getAddressPattern().toString();
    const auto slash = pattern.indexOfChar ('/');
    const auto alias = slash < 0 ? juce::String() : pattern.substring (slash + 1);
    const auto& first = message[0];
    juce::var lastValue;

    if (first.isFloat32())
    {
        lastValue = (double)first.getFloat32();
        control::ControlAddress address;
        translator->findAddress (alias, address);
        performAction (address, control::ControlAction::Types::setNormal,
                       control::ControlValue (control::ControlValue::normalTag, first.getFloat32()));
    }
    else if (first.isInt32())
    {
        lastValue = first.getInt32();

        if (alias.startsWith ("data://"))
        {
            const juce::ScopedLock held (dataSourcesLock);

            // juce::HashMap answers nullptr for a name that is not watched. The lock stays held
            // during select() so that the entry cannot be removed by another thread meanwhile; it
            // is re-entrant, so a selectionChanged() on this thread can take it again.
            if (auto* source = watchedSources[alias])
                source->select (first.getInt32(), true, true);
        }
        else
            dispatchInteger (message, alias);
    }
    else if (first.isString())
    {
        lastValue = first.getString();
        dispatchString (alias, first.getString(), clientId);
    }

    // Recorded before anything more is sent, because this same thread does the sending. When
    // stateChanged() queues the value that the client has just set, sendToClients() finds it here
    // and does not echo it to that client, while the others still get it. The key has to be the
    // alias hash that sendToClients() looks up.
    const juce::ScopedLock held (sentValuesLock);
    sentValues[clientId][(uint32_t)alias.hashCode()] = lastValue;
    return true;
}

// The kind of the control, not the message, decides what the number means. An alias that has no
// address is ignored.
void Server::dispatchInteger (const juce::OSCMessage& message, const juce::String& alias)
{
    using Types = control::ControlAction::Types;
    using Value = control::ControlValue;

    auto* centre = control::ControlCenter::getInstance();
    control::ControlAddress address;

    if (centre == nullptr || !aliasTranslator.load()->findAddress (alias, address))
        return;

    const auto n = message[0].getInt32();

    switch (centre->getControlValueKind (address))
    {
    case Value::Kind::trigger:
        performAction (address, Types::trigger, Value());
        break;

    case Value::Kind::logic:
        // Any positive number means on: 1 and 5 give true, 0 and -1 give false.
        performAction (address, Types::setLogic, Value (Value::logicTag, n > 0));
        break;

    case Value::Kind::integer:
    {
        // With the arguments 1 and "delta=-2" the first number is ignored and -2 is added to the
        // control. A 7 alone, or with a text that holds no delta, sets it to 7.
        int32_t delta = 0;

        if (message.size() == 2 && message[1].isString() && findDelta (message[1].getString(), delta))
            performAction (address, Types::addInteger, Value (Value::integerTag, delta));
        else
            performAction (address, Types::setInteger, Value (Value::integerTag, n));
        break;
    }

    case Value::Kind::scratch:
    {
        // A gesture needs all six of its arguments.
        if (message.size() < 6)
            break;

        // The arguments 1, 0.5, 1200, 0, 1, 3.25 give move on, speed 0.5, position 1200, no pitch
        // bend, touch on and time stamp 3.25. The fourth argument feeds touch as well, so a pitch
        // bend counts as a touch even when the fifth is 0.
        control::ScratchGesture gesture;
        gesture.move = intOf (message[0]) > 0;
        gesture.speed = doubleOf (message[1]);
        gesture.position = (double)intOf (message[2]);
        gesture.shouldPitchBend = intOf (message[3]) > 0;
        gesture.touch = intOf (message[3]) > 0 || intOf (message[4]) > 0;
        gesture.timeStamp = doubleOf (message[5]);
        gesture.usePosition = true;

        // The action goes to a copy of the address in which only the control id is replaced.
        auto scratchAddress = address;
        scratchAddress.setControlId (100);
        performAction (scratchAddress, Types::setScratch, Value (Value::scratchTag, gesture));
        break;
    }

    default:
        break;
    }
}

// A new list replaces the former one whole instead of adding to it. An alias that is none of these
// names has no effect.
void Server::dispatchString (const juce::String& alias, const juce::String& text, int clientId)
{
    if (alias == "neededCommands")
    {
        const juce::ScopedLock held (neededCommandsLock);
        // The list and its index change under one lock, so stateChanged() does not test an alias
        // against a half-filled index.
        neededCommands = tokensOf (text, ",");
        neededCommandIndex.clear();

        for (const auto& listed : neededCommands)
            neededCommandIndex.set (listed, true);
    }
    else if (alias == "neededDatasources")
    {
        {
            const juce::ScopedLock held (dataSourcesLock);
            neededDatasources = neededDatasourcesOf (text);
        }

        // Data-source listeners are attached on the message thread.
        juce::MessageManager::callAsync (
            []
            {
                // The server may have been deleted since this was posted, hence the look-up
                // without creating.
                if (auto* current = getInstanceWithoutCreating())
                    current->watchNeededDataSources();
            });
    }
    else if (alias == "fullStatus")
        sendFullStatus (clientId);
    else if (alias == "commandStatus")
    {
        {
            // Does for the control states what sendFullStatus() does, without sending the data
            // sources.
            const juce::ScopedLock held (sentValuesLock);
            sentValues.clear();
        }

        triggerAsyncUpdate();
    }
    else if (alias == "ping")
        sendString ("pong", text, clientId);
}

//==============================================================================
void Server::stateChanged (const control::ControlState& state)
{
    // Only queues: the sending is done by the server's thread, so whoever changed the state does
    // not wait for a peer. A state goes on when its alias is among the needed commands and has not
    // failed as an OSC address before.
    const auto* translator = aliasTranslator.load();

    if (translator == nullptr)
        return;

    const auto alias = translator->getAlias (state.getAddress());

    {
        const juce::ScopedLock held (neededCommandsLock);

        if (alias.isEmpty() || !neededCommandIndex.contains (alias) ||
            unaddressableAliases.count (alias) != 0)
            return;
    }

    const auto& value = state.getValue();
    juce::var recorded;

    try
    {
        juce::OSCMessage message{juce::OSCAddressPattern ("/" + alias)};

        switch (value.getKind())
        {
        case control::ControlValue::Kind::normal:
            message.addFloat32 ((float)value.getNormal());
            // Recorded with the precision that travels: 0.1 goes out as a float and comes back as
            // about 0.1000000015. dispatch() stores a received float widened in the same way, so
            // the two compare equal; the unrounded double would not.
            recorded = (double)(float)value.getNormal();
            break;
        case control::ControlValue::Kind::real:
            message.addFloat32 ((float)value.getReal());
            recorded = (double)(float)value.getReal();
            break;
        case control::ControlValue::Kind::logic:
            // Sent as 1 or 0, which dispatchInteger() reads back with its test for more than 0.
            message.addInt32 (value.getLogic() ? 1 : 0);
            recorded = value.getLogic();
            break;
        case control::ControlValue::Kind::integer:
            message.addInt32 (value.getInteger());
            recorded = value.getInteger();
            break;
        case control::ControlValue::Kind::string:
        {
            // A missing string goes out as an empty one.
            const auto text = value.getString() != nullptr ? *value.getString() : juce::String();
            message.addString (text);
            recorded = text;
            break;
        }
        case control::ControlValue::Kind::trigger:
            break;
        default:
            // Kinds without a case here, scratch among them, are not sent.
            return;
        }

        queueOutgoing (alias, message, recorded, -1);
    }
    catch (const juce::OSCFormatError&)
    {
        // From now on the test at the top turns this alias away, so the log gets one line for it
        // and not one for each change.
        const juce::ScopedLock held (neededCommandsLock);
        unaddressableAliases.insert (alias);
        juce::Logger::writeToLog ("OSC remote: the alias \"" + alias +
                                  "\" cannot be an OSC address; its changes are not sent.");
    }
}

void Server::handleAsyncUpdate()
{
    // Runs on the message thread. juce::AsyncUpdater merges triggers that come before it runs, so
    // several requests close together cause one pass over the states.
    if (auto* centre = control::ControlCenter::getInstance())
        centre->sendAllStates();
}

void Server::sendString (const juce::String& alias, const juce::String& text, int clientId)
{
    try
    {
        juce::OSCMessage message{juce::OSCAddressPattern ("/" + alias)};
        message.addString (text);
        // The text is both the argument and the value remembered for the client, so an unchanged
        // text is recognised in sendToClients().
        queueOutgoing (alias, message, text, clientId);
    }
    catch (const juce::OSCFormatError&)
    {
        juce::Logger::writeToLog ("OSC remote: \"" + alias + "\" cannot be an OSC address; nothing is sent.");
    }
}

void Server::queueOutgoing (const juce::String& alias, const juce::OSCMessage& message,
                            const juce::var& value, int clientId)
{
    {
        const juce::ScopedLock held (outgoingLock);
        // A message still waiting under the same alias is superseded: if a control passes 0.1, 0.2
        // and 0.3 before the thread swaps the queues, only 0.3 goes out. This keeps one entry per
        // alias in the write queue; what the thread has already taken over is not touched.
        std::erase_if (*outgoingWrite, [&] (const OutgoingEntry& e) { return e.alias == alias; });
        outgoingWrite->push_back ({message, alias, value, clientId});
    }

    notify();
}

void Server::sendToClients (const OutgoingEntry& entry)
{
    const auto hash = (uint32_t)entry.alias.hashCode();
    // Held through the sends so that no client is deleted during one. For this reason
    // removeClient() and stop() shut the sockets down before they ask for the same lock.
    const juce::ScopedLock held (clientLock);

    for (auto* client : clients)
    {
        if (!client->isConnected() || (entry.clientId != -1 && entry.clientId != client->clientId))
            continue;

        const juce::ScopedLock valuesHeld (sentValuesLock);
        auto& known = sentValues[client->clientId];
        const auto found = known.find (hash);

        // The client already has this value, either sent to it earlier or received from it in
        // dispatch().
        if (found != known.end() && found->second == entry.value)
            continue;

        // Recorded only after a successful send, so after a failure the next message with the same
        // value is not skipped.
        if (client->sender->isConnected() && client->sender->send (entry.message))
            known[hash] = entry.value;
    }
}

void Server::sendFullStatus (int clientId)
{
    {
        // Has to come before the states and sources are queued, or sendToClients() would skip
        // whatever has not changed since the client last got it. The memory of all clients is
        // cleared, so the states go to each connected one, while the data sources are addressed to
        // this client.
        const juce::ScopedLock held (sentValuesLock);
        sentValues.clear();
    }

    triggerAsyncUpdate();
    sendAllDataSources (clientId);
}

//==============================================================================
void Server::watchNeededDataSources()
{
    // neededDatasources holds the names asked for, heldDatasources those this server has watched
    // at the registry. With a and b held and b and c needed, b and c are watched first, then a and
    // b are given back: b was held throughout, c is new and a is released.
    const juce::ScopedLock held (dataSourcesLock);

    for (juce::HashMap<juce::String, maquillage::DataSourceBase*>::Iterator i (watchedSources); i.next();)
        i.getValue()->removeListener (this);

    watchedSources.clear();

    // Nothing to watch and nothing to give back, so the registry is not created just for this.
    if (neededDatasources.empty() && heldDatasources.empty())
        return;

    // Only giving back, at shut-down the registry may be gone already: none is made for it.
    auto* registry = neededDatasources.empty() ? maquillage::DataSourceRegistry::getInstanceWithoutCreating()
                                               : &maquillage::DataSourceRegistry::getInstance();

    if (registry == nullptr)
    {
        // Without a registry there is nobody to give the names back to; they are simply forgotten.
        heldDatasources.clear();
        return;
    }

    // The new names are held before the old ones are given back, so a name in both keeps its placeholder.
    for (const auto& uri : neededDatasources)
    {
        auto* source = registry->watchDataSource (uri);
        source->addListener (this, true);
        watchedSources.set (source->getUri(), source);
    }

    for (const auto& uri : heldDatasources)
        registry->unwatchDataSource (uri);

    heldDatasources = neededDatasources;
}

void Server::dataSourceTouched (const maquillage::DataSourceBase* source)
{
    // The change callbacks below all lead here. Whatever changed, the whole source is queued for
    // every client, and sendToClients() leaves out those that already have the same text.
    const juce::ScopedLock held (dataSourcesLock);

    if (neededDatasources.count (source->getUri()) != 0)
        sendDataSource (source, -1);
}

void Server::dataSourceChanged (const maquillage::DataSourceBase* source)
{
    dataSourceTouched (source);
}

void Server::selectionChanged (const maquillage::DataSourceBase* source)
{
    dataSourceTouched (source);
}

void Server::enablementChanged (const maquillage::DataSourceBase* source)
{
    dataSourceTouched (source);
}

void Server::elementHasBeenDeleted (const maquillage::DataSourceBase* source, int)
{
    dataSourceTouched (source);
}

void Server::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                 const maquillage::DataSourceBase* newSource)
{
    const juce::ScopedLock held (dataSourcesLock);
    const auto uri = oldSource->getUri();

    // The map has to follow to the new object, or dispatch() would go on selecting in the old one.
    // It stores non-const pointers, as select() is called through them.
    if (neededDatasources.count (uri) != 0)
        watchedSources.set (uri, const_cast<maquillage::DataSourceBase*> (newSource));
}

void Server::dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source)
{
    const juce::ScopedLock held (dataSourcesLock);
    const auto uri = source->getUri();

    // The pointer leaves the map while the object still exists, so neither dispatch() nor
    // watchNeededDataSources() meets a dead source. The name itself stays among the needed ones.
    if (neededDatasources.count (uri) != 0)
        watchedSources.remove (uri);
}

void Server::sendDataSource (const maquillage::DataSourceBase* source, int clientId)
{
    // A placeholder is no source yet: it has nothing to tell.
    if (dynamic_cast<const maquillage::DataSource*> (source) == nullptr ||
        !maquillage::DataSourceRegistry::getInstance().isRegistered (source->getUri()))
        return;

    // A source travels whole, as XML text with its URI as the alias, the same name under which a
    // client selects in it.
    sendString (source->getUri(), source->toXmlText (false, false), clientId);
}

void Server::sendAllDataSources (int clientId)
{
    // Walks the watched sources under the lock, so none is removed from the map by another thread
    // during the loop; placeholders among them are passed over by sendDataSource().
    const juce::ScopedLock held (dataSourcesLock);

    for (juce::HashMap<juce::String, maquillage::DataSourceBase*>::Iterator i (watchedSources); i.next();)
        sendDataSource (i.getValue(), clientId);
}

} // namespace osc
