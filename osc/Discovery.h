#pragma once

#include "osc/UsbLinkDelegate.h"
#include "osc/UsbLinkDelegateListener.h"

#include <juce_core/juce_core.h>

#include <dns_sd.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace osc
{

/** One kind of remote client found and lost: a DNS-SD browse for the client type on its own thread
    "OSC::Discovery", resolving each client to an IPv4 address and port, and the registration of the
    matching server type with the program's TXT record; or, for the USB pseudo type, the opening and
    closing of the USB link's channel. */
class Discovery : public juce::Thread, public UsbLinkDelegateListener
{
public:
    /** Hears the clients of a discovery. The discovery's thread, or the message thread for USB. */
    class Listener
    {
    public:
        /** A client was found at host and port. */
        virtual void serviceFound (const juce::String& host, int port, const juce::String& serviceName,
                                   const juce::String& serviceType) = 0;

        /** The client at host and port went away. */
        virtual void serviceRemoved (const juce::String& host, int port) = 0;

        virtual ~Listener() = default;
    };

    /** The longest a resolve and its address query wait before the client counts as unresolved; tests
        may shorten it. */
    static inline std::atomic<int> resolveTimeoutMilliseconds{5000};

    /** A discovery for the owner with the TXT record's bytes (buildTxtRecord); starts nothing. */
    Discovery (Listener& owner, juce::MemoryBlock txtRecord);

    /** Unregisters, stops browsing and ends the thread. */
    ~Discovery() override;

    /** Browses for the type in the domain, or listens to the USB link for the USB pseudo type; nothing
        when already browsing. The starting thread. */
    void start (const juce::String& type, const juce::String& browseDomain);

    /** Stops browsing (waiting up to 10 s for the thread) or stops listening to the link. */
    void stop();

    /** Registers the server type on the port under the machine's name with the TXT record, once until
        unregistered; nothing for the USB pseudo type. */
    void registerService (int port, const juce::String& serverType);

    /** Withdraws the registration. */
    void unregisterService();

    /** The type registered, or empty. Any thread. */
    juce::String getRegisteredType() const;

    /** The TXT record of the entries in order, each "key=value" with the value's UTF-8 bytes; the first
        entry DNS-SD refuses (key and value over 255 bytes) ends it. */
    static juce::MemoryBlock
    buildTxtRecord (const std::vector<std::pair<juce::String, juce::String>>& entries);

    /** The program's six TXT entries: "name", "version", "fullVersion", "computerName", "fullUserName",
        "operatingSystemName". */
    static std::vector<std::pair<juce::String, juce::String>>
    programTxtEntries (const juce::String& applicationName, const juce::String& version,
                       const juce::String& fullVersion);

    void dataReceived (const void*, int) override {}
    void connected() override;
    void disconnected() override;

private:
    struct Resolved
    {
        juce::String host;
        int port = 0;
    };

    void run() override;
    static void DNSSD_API browseReply (DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                       DNSServiceErrorType error, const char* name, const char* type,
                                       const char* replyDomain, void* context);
    void handleBrowsed();
    std::optional<Resolved> resolve (uint32_t interfaceIndex, const char* name, const char* type,
                                     const char* replyDomain);

    Listener* owner;
    DNSServiceRef registerRef = nullptr;
    DNSServiceRef browseRef = nullptr;
    mutable std::recursive_mutex stateLock;
    juce::String registeredType;
    juce::String browseType;
    juce::String domain{"local"};
    const juce::MemoryBlock txtRecord;
    std::shared_ptr<UsbLinkDelegate> link;

    // Where each found service was, by name and type: a service that is gone can no longer be resolved.
    std::map<std::pair<juce::String, juce::String>, Resolved> foundServices;

    // What the browse reported, handled once its reply has returned (handleBrowsed): resolving a client and
    // telling the owner, who may register the server type, are DNS-SD calls of their own, never made inside
    // the reply, while Avahi's D-Bus connection is still dispatching it. The discovery's thread only.
    struct Browsed
    {
        bool added = false;
        uint32_t interfaceIndex = 0;
        std::string name, type, domain;
    };
    std::vector<Browsed> browsed;

    JUCE_DECLARE_NON_COPYABLE (Discovery)
};

} // namespace osc
