#include "settings/Machine.h"

#include "settings/ComputerIdRetriever.h"
#include "settings/LocalStorage.h"
#include "settings/SystemRoot.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace machine
{
namespace
{
    std::recursive_mutex identityMutex;
    juce::String identityText;
    int64_t cachedIdentity = -1;
    std::unique_ptr<ComputerIdRetriever> retriever;

    struct RetrieverEndsWithJuce : juce::DeletedAtShutdown
    {
        ~RetrieverEndsWithJuce() override;
    };
    RetrieverEndsWithJuce* retrieverGuard = nullptr;

    RetrieverEndsWithJuce::~RetrieverEndsWithJuce()
    {
        retrieverGuard = nullptr;
        retriever.reset();
    }
    std::atomic<int> retrieversCreated{0};

    // The fixed application id under which the machine id is hashed, so that the identity that leaves
    // the machine can neither be traced back to the machine id nor matched with other programs' ids.
    constexpr uint8_t kApplicationId[16] = {0x04, 0x0c, 0x31, 0xe2, 0x08, 0x9a, 0x42, 0x00,
                                            0xe0, 0x80, 0x35, 0x70, 0x72, 0xaf, 0x34, 0xb3};

    juce::MemoryBlock hmacSha256 (const juce::MemoryBlock& key, const void* message, size_t size)
    {
        constexpr size_t blockSize = 64;
        juce::MemoryBlock paddedKey (blockSize, true);

        if (key.getSize() > blockSize)
        {
            const auto digest = juce::SHA256 (key).getRawData();
            paddedKey.copyFrom (digest.getData(), 0, digest.getSize());
        }
        else
        {
            paddedKey.copyFrom (key.getData(), 0, key.getSize());
        }

        juce::MemoryBlock inner (paddedKey), outer (paddedKey);

        for (size_t i = 0; i < blockSize; ++i)
        {
            inner[i] = static_cast<char> (inner[i] ^ 0x36);
            outer[i] = static_cast<char> (outer[i] ^ 0x5c);
        }

        inner.append (message, size);
        outer.append (juce::SHA256 (inner).getRawData().getData(), 32);
        return juce::SHA256 (outer).getRawData();
    }

    /** The 16 bytes of /etc/machine-id, or nothing when it is missing or malformed. */
    std::optional<juce::MemoryBlock> readMachineId()
    {
        const auto text = systemFile ("/etc/machine-id").loadFileAsString().trim();

        if (text.length() != 32 || !text.containsOnly ("0123456789abcdefABCDEF"))
            return std::nullopt;

        juce::MemoryBlock bytes;
        bytes.loadFromHexString (text);
        return bytes.getSize() == 16 ? std::optional (bytes) : std::nullopt;
    }

    /** The machine id keyed with the application id, as a version-4 id in 32 hex digits. */
    juce::String applicationSpecificMachineId (const juce::MemoryBlock& machineId)
    {
        auto digest = hmacSha256 (machineId, kApplicationId, sizeof (kApplicationId));
        digest.setSize (16);
        digest[6] = static_cast<char> ((digest[6] & 0x0f) | 0x40);
        digest[8] = static_cast<char> ((digest[8] & 0x3f) | 0x80);
        return juce::String::toHexString (digest.getData(), 16, 0);
    }

    /** The first Ethernet interface by name that belongs to a device, and its hardware address. */
    std::optional<std::array<uint8_t, 6>> readPrimaryInterfaceAddress()
    {
        auto interfaces = systemFile ("/sys/class/net")
                              .findChildFiles (juce::File::findDirectories | juce::File::findFiles, false);
        interfaces.sort();

        for (const auto& interface : interfaces)
        {
            if (interface.getChildFile ("type").loadFileAsString().trim() != "1" ||
                !(interface.getChildFile ("device").isSymbolicLink() ||
                  interface.getChildFile ("device").exists()))
                continue;

            juce::StringArray parts;
            parts.addTokens (interface.getChildFile ("address").loadFileAsString().trim(), ":", "");

            if (parts.size() != 6)
                continue;

            std::array<uint8_t, 6> address{};

            for (size_t i = 0; i < 6; ++i)
                address[i] = static_cast<uint8_t> (parts[static_cast<int> (i)].getHexValue32());

            return address;
        }

        return std::nullopt;
    }

    uint64_t readMemAvailableBytes()
    {
        juce::StringArray lines;
        lines.addLines (systemFile ("/proc/meminfo").loadFileAsString());

        for (const auto& line : lines)
            if (line.startsWith ("MemAvailable:"))
                return static_cast<uint64_t> (
                           line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue()) *
                       1024u;

        return 0;
    }
} // namespace

void initialise (bool retrieveIdentity)
{
    if (retriever != nullptr)
        return;

    if (!retrieveIdentity)
    {
        getComputerId (true);
        return;
    }

    retriever = std::make_unique<ComputerIdRetriever>();
    ++retrieversCreated;
    retriever->startThread();

    // A process that never calls shutdown (a test program, a host unloading the plug-in) still ends the
    // thread while JUCE stands: its end touches JUCE's record of threads, which is gone once the process's
    // statics are destroyed, where the retriever would otherwise be destroyed too. shutdown() deletes the
    // guard itself: a process that ends without JUCE's shutdown (the command line's help) leaks nothing.
    if (retrieverGuard == nullptr)
        retrieverGuard = new RetrieverEndsWithJuce();
}

void shutdown()
{
    delete retrieverGuard;
    retriever.reset();
    LocalStorage::deleteInstance();
}

juce::String composeComputerIdText (const juce::String& serial,
                                    const std::optional<std::array<uint8_t, 6>>& address)
{
    juce::String text = serial + "-";

    if (address.has_value())
    {
        juce::StringArray bytes;

        for (const auto byte : *address)
            bytes.add (juce::String::toHexString (static_cast<int> (byte)).paddedLeft ('0', 2));

        text << bytes.joinIntoString (":");
    }

    return text;
}

juce::String computerIdText()
{
    const std::scoped_lock sl (identityMutex);

    if (identityText.isEmpty())
    {
        // Without a machine id to key it with, the hardware address would leave the machine as it is, and
        // a ×101 hash of it is easily inverted: leave both out.
        if (const auto machineId = readMachineId())
            identityText = composeComputerIdText (applicationSpecificMachineId (*machineId),
                                                  readPrimaryInterfaceAddress());
        else
            identityText = "-";
    }

    return identityText;
}

int64_t textHash (const juce::String& text) noexcept
{
    uint64_t value = 0;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
        value = value * 101u + static_cast<uint64_t> (p.getAndAdvance());

    return static_cast<int64_t> (value);
}

int64_t getComputerId (bool reset)
{
    const std::scoped_lock sl (identityMutex);

    if (reset)
    {
        cachedIdentity = 0;
        return 0;
    }

    if (cachedIdentity != -1)
        return cachedIdentity;

    cachedIdentity = textHash (computerIdText());

    if (cachedIdentity == 0)
        cachedIdentity = -1;

    return cachedIdentity;
}

uint64_t getPhysicalMemorySize()
{
    const auto megabytes = juce::SystemStats::getMemorySizeInMegabytes();
    return megabytes > 0 ? static_cast<uint64_t> (megabytes) * 1048576u : 0u;
}

uint64_t getReservedMemorySize()
{
    const auto physical = getPhysicalMemorySize();
    const auto available = readMemAvailableBytes();
    return available < physical ? physical - available : 0u;
}

uint64_t getVirtualMemorySize() noexcept
{
    return std::numeric_limits<uint64_t>::max();
}

bool isReadable (const juce::String& path)
{
    return path.isNotEmpty() && ::access (path.toRawUTF8(), R_OK) == 0;
}

bool isReadable (const juce::File& file)
{
    return isReadable (file.getFullPathName());
}

void forgetIdentity()
{
    const std::scoped_lock sl (identityMutex);
    identityText.clear();
    cachedIdentity = -1;
    retrieversCreated = 0;
}

int getNumIdentityRetrieversCreated() noexcept
{
    return retrieversCreated.load();
}

} // namespace machine
