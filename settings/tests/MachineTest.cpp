/*
 * Checks how the computer's identity is built from the machine id and a network address, how it is
 * hashed and cached, and how memory sizes and file access are reported. Tests that depend on the
 * system write small imitations of its files under a SystemRootFixture, which has to exist before
 * machine functions are called. The identity runs from those files to a text and from the text to
 * a 64-bit number.
 */
#include "settings/Machine.h"

#include "settings/tests/support/MachineFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using machine_test_support::SystemRootFixture;

// Lays out one interface as Linux does under /sys/class/net. The device link is what marks real
// hardware, so leaving it out makes the interface virtual.
void writeInterface (const SystemRootFixture& root, const juce::String& name, const juce::String& type,
                     const juce::String& address, bool device)
{
    root.write ("/sys/class/net/" + name + "/type", type + "\n");
    root.write ("/sys/class/net/" + name + "/address", address + "\n");

    if (device)
        root.link ("/sys/class/net/" + name + "/device", "../../../devices/pci0000:00/" + name);
}
} // namespace

TEST (Machine, IdentityTextJoinsSerialAndAddressWithADash)
{
    const std::array<uint8_t, 6> address{1, 2, 3, 4, 5, 6};

    EXPECT_EQ (machine::composeComputerIdText ("ABC", address), "ABC-01:02:03:04:05:06");
    EXPECT_EQ (machine::composeComputerIdText ("", address), "-01:02:03:04:05:06");
    // The dash stays even when a part is missing, so "ABC" without an address cannot be mistaken
    // for a bare serial.
    EXPECT_EQ (machine::composeComputerIdText ("ABC", std::nullopt), "ABC-");

    // value × 101 + code point, wrapping in 64 bits, worked out apart.
    EXPECT_EQ (machine::textHash ("ABC-01:02:03:04:05:06"), int64_t{1743383239784904082});
    // The sum starts at 0, so an empty text gives 0, while "AB" would give 65 × 101 + 66 = 6631.
    EXPECT_EQ (machine::textHash (""), 0);
}

TEST (Machine, IdentityIsTheKeyedMachineIdAndThePrimaryInterfaceAddress)
{
    const SystemRootFixture root;
    root.write ("/etc/machine-id", "0123456789abcdef0123456789abcdef\n");
    writeInterface (root, "br0", "1", "02:00:00:00:00:01", false);   // virtual: no device
    writeInterface (root, "lo", "772", "00:00:00:00:00:00", false);  // not Ethernet
    writeInterface (root, "wlp2s0", "1", "aa:bb:cc:dd:ee:ff", true); // later by name
    // Written last but chosen: br0 has no device, lo has the wrong type, and enp3s0 sorts before
    // wlp2s0. Picking by order of creation would fail here.
    writeInterface (root, "enp3s0", "1", "aa:bb:cc:00:11:22", true);

    // HMAC-SHA256 of the application id keyed by the machine id, as a version-4 id, worked out apart.
    EXPECT_EQ (machine::computerIdText(), "8758d7365d754eda8c21f1de352a8ed2-aa:bb:cc:00:11:22");
    EXPECT_EQ (machine::getComputerId (false), int64_t{-6712067307160229948});
    // The raw machine id must not show in the text, only the value derived from it.
    EXPECT_FALSE (machine::computerIdText().contains ("0123456789abcdef"));
}

TEST (Machine, WithoutAMachineIdTheAddressStaysOutToo)
{
    const SystemRootFixture root;
    writeInterface (root, "enp3s0", "1", "aa:bb:cc:00:11:22", true);

    EXPECT_EQ (machine::computerIdText(), "-");
    // The text "-" hashes to its code point, 45, so a computer without an id still differs from
    // the 0 of a reset identity.
    EXPECT_NE (machine::getComputerId (false), 0);
}

TEST (Machine, WithoutAnInterfaceTheTextEndsWithADash)
{
    const SystemRootFixture root;
    root.write ("/etc/machine-id", "0123456789abcdef0123456789abcdef\n");

    EXPECT_TRUE (machine::computerIdText().endsWith ("-"));
    // 32 hex digits and the dash.
    EXPECT_EQ (machine::computerIdText().length(), 33);
}

TEST (Machine, AResetFixesTheIdentityToZero)
{
    const SystemRootFixture root;
    root.write ("/etc/machine-id", "0123456789abcdef0123456789abcdef\n");

    EXPECT_EQ (machine::getComputerId (true), 0);
    // The reset lasts: a later call without it still gives 0, although a machine id is there to be
    // read.
    EXPECT_EQ (machine::getComputerId (false), 0);
}

TEST (Machine, InitialisingTwiceMakesOneRetrieverThatCachesTheIdentity)
{
    const SystemRootFixture root;
    root.write ("/etc/machine-id", "0123456789abcdef0123456789abcdef\n");

    machine::initialise (true);
    machine::initialise (true);
    machine::shutdown();

    // Both the count and the cached identity are read after shutdown, so they have to outlive it.
    EXPECT_EQ (machine::getNumIdentityRetrieversCreated(), 1);
    EXPECT_EQ (machine::getComputerId (false), machine::textHash (machine::computerIdText()));
}

TEST (Machine, InitialisingWithoutRetrievalFixesTheIdentityToZero)
{
    const SystemRootFixture root;
    machine::initialise (false);

    EXPECT_EQ (machine::getNumIdentityRetrieversCreated(), 0);
    EXPECT_EQ (machine::getComputerId (false), 0);
}

TEST (Machine, MemorySizes)
{
    const SystemRootFixture root;
    root.write ("/proc/meminfo", "MemTotal:       16000000 kB\nMemFree:         1000 kB\n"
                                 "MemAvailable:    1024 kB\n");

    const auto physical = machine::getPhysicalMemorySize();
    EXPECT_GT (physical, 0u);
    EXPECT_EQ (physical % 1048576u, 0u);
    // MemAvailable is 1024 kB, which is 1024 × 1024 bytes; the reserved size is the physical size
    // less that. MemFree differs on purpose, so reading the wrong line would show.
    EXPECT_EQ (machine::getReservedMemorySize(), physical - 1024u * 1024u);
    EXPECT_EQ (machine::getVirtualMemorySize(), std::numeric_limits<uint64_t>::max());
}

TEST (Machine, ReservedMemoryIsZeroWhenTheAvailableFigureIsMissingOrTooLarge)
{
    const SystemRootFixture root;
    // This is more than the physical memory. An unsigned subtraction would wrap round to a huge
    // number, so the result has to stop at 0.
    root.write ("/proc/meminfo", "MemAvailable:    99999999999 kB\n");
    EXPECT_EQ (machine::getReservedMemorySize(), 0u);
}

TEST (Machine, ReadabilityIsAnAccessCheck)
{
    const testing_support::TempDirectory temp;
    temp.file ("here.txt").replaceWithText ("x");

    EXPECT_TRUE (machine::isReadable (temp.file ("here.txt")));
    // A folder counts as readable too, and a path may be given as text.
    EXPECT_TRUE (machine::isReadable (temp.getFolder().getFullPathName()));
    EXPECT_FALSE (machine::isReadable (temp.file ("missing.txt")));
    EXPECT_FALSE (machine::isReadable (juce::String()));
}
