/*
 * Remote clients are found through DNS-SD, or through the USB link for the USB pseudo type, and
 * reported to the owner. For DNS-SD, start() launches a thread whose loop lets the browse reply
 * queue its events, then resolves each new one to an address and tells the owner. The queue, the
 * table of found services and the browse reference belong to that thread; stop() touches the
 * reference only after waiting for the thread. Registering the server type is independent of
 * browsing and shares only the state lock with it.
 */
#include "osc/Discovery.h"

#include "osc/Server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>

#include <chrono>

namespace osc
{

namespace
{
    using Clock = std::chrono::steady_clock;

    // Processes the reference's results until done says so or the time is up.
    template <typename Done> bool processUntil (DNSServiceRef ref, Clock::time_point deadline, Done&& done)
    {
        // The condition is tested before the time, so a result that is already there counts even
        // when the deadline has passed.
        const int fd = DNSServiceRefSockFD (ref);
        while (!done())
        {
            // The time left is worked out anew on each turn, so replies that do not finish the job
            // cannot extend the wait: with 5000 ms allowed and 1200 gone, the next poll gets at
            // most 3800.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
            if (fd < 0 || left <= 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            // A timeout or an interrupting signal just leads to another turn, where the time left
            // decides.
            const auto ready = ::poll (&p, 1, (int)left);
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready > 0 && DNSServiceProcessResult (ref) != kDNSServiceErr_NoError)
                return false;
        }
        return true;
    }

    // Filled in by resolveReply. An error sets done without ok, so a failed resolve ends the wait
    // at once instead of using up the timeout.
    struct ResolveResult
    {
        bool done = false;
        bool ok = false;
        juce::String target;
        int port = 0;
    };

    void DNSSD_API resolveReply (DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error,
                                 const char*, const char* hostTarget, uint16_t port, uint16_t,
                                 const unsigned char*, void* context)
    {
        auto& result = *static_cast<ResolveResult*> (context);
        result.done = true;
        if (error != kDNSServiceErr_NoError || hostTarget == nullptr)
            return;
        result.ok = true;
        result.target = juce::String::fromUTF8 (hostTarget);
        // The port arrives in network byte order: 8000 is the bytes 1F 40, which a little-endian
        // machine would read as 16415 without ntohs.
        result.port = ntohs (port);
    }

    // Filled in by addressReply. There is no flag for failure: an address still empty after the
    // wait means none was found.
    struct AddressResult
    {
        bool done = false;
        juce::String address;
    };

    void DNSSD_API addressReply (DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error,
                                 const char*, uint16_t type, uint16_t, uint16_t length, const void* data,
                                 uint32_t, void* context)
    {
        auto& result = *static_cast<AddressResult*> (context);
        // A reply that is no IPv4 address is passed over without setting done, so the wait goes on
        // for a usable one until the deadline.
        if (error != kDNSServiceErr_NoError || type != kDNSServiceType_A || length != 4 || data == nullptr)
            return;
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop (AF_INET, data, text, sizeof text) != nullptr)
        {
            result.address = text;
            result.done = true;
        }
    }
    // Avahi's compatibility library otherwise prints a warning at its first call in each program.
    void quietCompatibilityLayer()
    {
        // The static makes this run once, whichever thread comes first, and the final 0 leaves a
        // value already set in the environment alone.
        static const bool quiet = ::setenv ("AVAHI_COMPAT_NOWARN", "1", 0) == 0;
        juce::ignoreUnused (quiet);
    }
} // namespace

Discovery::Discovery (Listener& o, juce::MemoryBlock txt)
    : juce::Thread ("OSC::Discovery"), owner (&o), txtRecord (std::move (txt))
{
    quietCompatibilityLayer();
}

Discovery::~Discovery()
{
    // Both happen in the destructor's body, while the members that the thread and the link's
    // callbacks use still exist.
    unregisterService();
    stop();
}

juce::String Discovery::getRegisteredType() const
{
    const std::lock_guard held (stateLock);
    return registeredType;
}

void Discovery::start (const juce::String& type, const juce::String& browseDomain)
{
    {
        const std::lock_guard held (stateLock);
        // A type that is not empty marks the discovery as browsing; stop() empties it, after which
        // it can be started again.
        if (browseType.isNotEmpty())
            return;
        browseType = type;
        domain = browseDomain;
    }
    if (type == Server::usbServiceType)
    {
        // No thread runs for USB. That the link is set is also how stop() tells the two kinds
        // apart.
        link = UsbLinkDelegate::sharedInstance();
        link->addListener (this);
    }
    else
    {
        startThread();
    }
}

void Discovery::stop()
{
    if (link != nullptr)
    {
        link->removeListener (this);
        link.reset();
    }
    else
    {
        // The notify wakes run() from its pause of a second. A resolve under way does not look at
        // the exit flag, so the 10 s leave room for its default timeout of 5 s.
        signalThreadShouldExit();
        notify();
        stopThread (10000);
        // The thread polls and processes this reference, so it is released only after the wait for
        // the thread. It is null when the browse was never started or was refused.
        if (browseRef != nullptr)
        {
            DNSServiceRefDeallocate (browseRef);
            browseRef = nullptr;
        }
    }
    const std::lock_guard held (stateLock);
    // Emptied last, so a start() that comes while the stopping is still going on does nothing.
    browseType = {};
}

// No lock of this discovery is held while DNS-SD (Avahi's D-Bus connection, with locks of its own) is
// called: the state lock only guards the registration's type and reference.
void Discovery::registerService (int port, const juce::String& serverType)
{
    {
        const std::lock_guard held (stateLock);
        if (registeredType.isNotEmpty())
            return;
        // The type is claimed before DNS-SD is called without the lock, so a second call in the
        // meantime returns above. For USB the type is only noted, for getRegisteredType().
        registeredType = serverType;
        if (serverType == Server::usbServiceType || registerRef != nullptr)
            return;
    }
    const auto name = juce::SystemStats::getComputerName();
    // The reply is not waited for, and a refused registration is not reported.
    DNSServiceRef made = nullptr;
    if (DNSServiceRegister (&made, 0, kDNSServiceInterfaceIndexAny, name.toRawUTF8(), serverType.toRawUTF8(),
                            "local", nullptr, htons ((uint16_t)port), (uint16_t)txtRecord.getSize(),
                            txtRecord.getData(), nullptr, nullptr) != kDNSServiceErr_NoError)
        return;
    {
        // Withdrawn meanwhile, or registered by another call since: this registration is not kept.
        const std::lock_guard held (stateLock);
        // If unregisterService() ran during the call above, the type is empty by now and the new
        // reference stays in made, to be released below. Storing it would keep a withdrawn service
        // announced. After a successful swap made is null.
        if (registeredType == serverType && registerRef == nullptr)
            std::swap (registerRef, made);
    }
    if (made != nullptr)
        DNSServiceRefDeallocate (made);
}

void Discovery::unregisterService()
{
    // The reference is taken out under the lock and released outside it, so two callers cannot
    // release the same one. It is null for USB, where nothing was announced.
    DNSServiceRef withdrawn = nullptr;
    {
        const std::lock_guard held (stateLock);
        std::swap (registerRef, withdrawn);
        registeredType = {};
    }
    if (withdrawn != nullptr)
        DNSServiceRefDeallocate (withdrawn);
}

juce::MemoryBlock
Discovery::buildTxtRecord (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    // This function is static and may make the program's first DNS-SD call, before any Discovery
    // was constructed.
    quietCompatibilityLayer();
    TXTRecordRef record;
    // With no buffer given, the library allocates the record's storage itself, so the bytes are
    // copied out before TXTRecordDeallocate frees them.
    TXTRecordCreate (&record, 0, nullptr);
    for (const auto& [key, value] : entries)
    {
        const auto bytes = value.toUTF8();
        // The size in bytes includes the terminating zero, which does not belong in the record:
        // "live" gives 5 - 1 = 4.
        const auto size = bytes.sizeInBytes() - 1;
        // DNS-SD takes a value's length as one byte: a longer value is refused here, not cut.
        if (size > 255 || TXTRecordSetValue (&record, key.toRawUTF8(), (uint8_t)size, bytes.getAddress()) !=
                              kDNSServiceErr_NoError)
            break;
    }
    juce::MemoryBlock built (TXTRecordGetBytesPtr (&record), TXTRecordGetLength (&record));
    TXTRecordDeallocate (&record);
    return built;
}

std::vector<std::pair<juce::String, juce::String>>
Discovery::programTxtEntries (const juce::String& applicationName, const juce::String& version,
                              const juce::String& fullVersion)
{
    // The order matters, because buildTxtRecord stops at the first refused entry: a computer name
    // that is too long would also drop the two entries after it.
    return {{"name", applicationName},
            {"version", version},
            {"fullVersion", fullVersion},
            {"computerName", juce::SystemStats::getComputerName()},
            {"fullUserName", juce::SystemStats::getFullUserName()},
            {"operatingSystemName", juce::SystemStats::getOperatingSystemName()}};
}

void Discovery::connected()
{
    // The link has no network address, so the loopback address with port -1 stands for it. No
    // resolved service can have that port, as those lie between 0 and 65535, and disconnected()
    // reports the same pair.
    owner->serviceFound ("127.0.0.1", -1, Server::usbServiceType, Server::usbServiceType);
}

void Discovery::disconnected()
{
    owner->serviceRemoved ("127.0.0.1", -1);
}

void Discovery::run()
{
    // Copied under the lock, so that the browse call below is made without holding it.
    juce::String type, inDomain;
    {
        const std::lock_guard held (stateLock);
        type = browseType;
        inDomain = domain;
    }
    if (DNSServiceBrowse (&browseRef, 0, kDNSServiceInterfaceIndexAny, type.toRawUTF8(), inDomain.toRawUTF8(),
                          &Discovery::browseReply, this) != kDNSServiceErr_NoError)
    {
        // Set to null so that stop() does not release a reference that was never made.
        browseRef = nullptr;
        return;
    }
    const int fd = DNSServiceRefSockFD (browseRef);
    while (!threadShouldExit())
    {
        pollfd p{fd, POLLIN, 0};
        // The poll does not block. The pause is left to wait() below, which stop() can cut short
        // with notify(); the price is that a client may be noticed about a second late.
        if (::poll (&p, 1, 0) > 0 && DNSServiceProcessResult (browseRef) != kDNSServiceErr_NoError)
            return;
        handleBrowsed();
        wait (1000);
    }
}

void DNSSD_API Discovery::browseReply (DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                       DNSServiceErrorType error, const char* name, const char* type,
                                       const char* replyDomain, void* context)
{
    if (error != kDNSServiceErr_NoError || context == nullptr || name == nullptr || type == nullptr)
        return;
    // This runs inside DNSServiceProcessResult on the discovery's own thread, so the queue needs
    // no lock. The texts are copied because DNS-SD's pointers are good only during the reply.
    // Without the add flag the event is a removal.
    static_cast<Discovery*> (context)->browsed.push_back ({(flags & kDNSServiceFlagsAdd) != 0, interfaceIndex,
                                                           name, type,
                                                           replyDomain != nullptr ? replyDomain : ""});
}

void Discovery::handleBrowsed()
{
    // The whole queue is taken out first, so it is already empty when the owner is called.
    for (const auto& event : std::exchange (browsed, {}))
    {
        // Checked before each event, since each resolve may wait for the full timeout; on exit the
        // remaining events are dropped.
        if (threadShouldExit())
            return;
        const auto key = std::make_pair (juce::String::fromUTF8 (event.name.c_str()),
                                         juce::String::fromUTF8 (event.type.c_str()));
        if (event.added)
        {
            // A client that cannot be resolved could never be reached: it is not added.
            const auto resolved = resolve (event.interfaceIndex, event.name.c_str(), event.type.c_str(),
                                           event.domain.empty() ? nullptr : event.domain.c_str());
            if (!resolved)
                continue;
            foundServices[key] = *resolved;
            owner->serviceFound (resolved->host, (uint16_t)resolved->port, key.first, key.second);
            continue;
        }

        // A service that is gone cannot be resolved any more: its address is the one it was found at.
        const auto found = foundServices.find (key);
        // A client that could not be resolved was never reported, so its removal is not reported
        // either.
        if (found == foundServices.end())
            continue;
        // Copied first, because erasing the entry invalidates the iterator.
        const auto where = found->second;
        foundServices.erase (found);
        owner->serviceRemoved (where.host, where.port);
    }
}

std::optional<Discovery::Resolved> Discovery::resolve (uint32_t interfaceIndex, const char* name,
                                                       const char* type, const char* replyDomain)
{
    // One deadline covers both DNS-SD steps: of 5000 ms, a resolve that takes 2000 leaves 3000 for
    // the address query.
    const auto deadline = Clock::now() + std::chrono::milliseconds (resolveTimeoutMilliseconds.load());
    ResolveResult resolved;
    DNSServiceRef resolveRef = nullptr;
    if (DNSServiceResolve (&resolveRef, 0, interfaceIndex, name, type, replyDomain, &resolveReply,
                           &resolved) != kDNSServiceErr_NoError)
        return std::nullopt;
    processUntil (resolveRef, deadline, [&resolved] { return resolved.done; });
    // The reply writes into the local result, so the reference is released before this function
    // can return. Whether the wait succeeded is read from ok, not from processUntil.
    DNSServiceRefDeallocate (resolveRef);
    if (!resolved.ok)
        return std::nullopt;

    auto host = resolved.target;
    // DNS-SD gives the full name with a closing dot: "phone.local." becomes "phone.local", which
    // the suffix test below can match. The query itself uses the name as it was received.
    if (host.endsWithChar ('.'))
        host = host.dropLastCharacters (1);

    // ".local" names resolve only through mDNS: the same daemon answers their address record.
    juce::String address;
    if (host.endsWithIgnoreCase (".local"))
    {
        AddressResult answer;
        DNSServiceRef queryRef = nullptr;
        if (DNSServiceQueryRecord (&queryRef, 0, interfaceIndex, resolved.target.toRawUTF8(),
                                   kDNSServiceType_A, kDNSServiceClass_IN, &addressReply,
                                   &answer) == kDNSServiceErr_NoError)
        {
            processUntil (queryRef, deadline, [&answer] { return answer.done; });
            DNSServiceRefDeallocate (queryRef);
        }
        address = answer.address;
    }
    else
    {
        addrinfo hints{};
        // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (::getaddrinfo (host.toRawUTF8(), nullptr, &hints, &found) == 0 && found != nullptr)
        {
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*> (found->ai_addr);
            if (::inet_ntop (AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
                address = text;
            ::freeaddrinfo (found);
        }
    }
    // Every way of not getting an address ends here, so a Resolved that is returned has a host
    // that is not empty.
    if (address.isEmpty())
        return std::nullopt;
    return Resolved{address, resolved.port};
}

} // namespace osc
