/*
 * Checks a catalogue of control entries that can be searched by address, name, kind, owner and
 * group while it grows. Added entries are found at once, and a later merge, explicit or started by
 * a timer after the last addition, takes them into the indexes without changing what a search
 * finds. The tests cover result order, the merge delay, use from several threads, the fixed place
 * of stored entries and the keys made from addresses. Searches that return several entries fill a
 * vector given by the caller, and many checks rely on that vector staying as it was when nothing
 * matches.
 */
#include "control/OldControlRegistry.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using control::ControlAddress;
using control::ControlEntry;
using control::OldControlRegistry;

namespace
{
// The label starts out equal to the name, and tests that need to tell equal names apart overwrite
// it. The group keeps its default, which a search for the empty group finds.
ControlEntry catalogueEntry (uint32_t controlId, const juce::String& name,
                             const juce::String& owner = "Session",
                             int32_t kind = control::ControlValue::Kind::normal, uint32_t device = 1)
{
    ControlEntry entry;
    entry.info.address = ControlAddress (ControlAddress::controlTag, 3, device, controlId);
    entry.info.name = name;
    entry.info.label = name;
    entry.info.owner = owner;
    entry.info.kind = kind;
    return entry;
}

std::vector<juce::String> labelsOf (const std::vector<ControlEntry>& entries)
{
    std::vector<juce::String> labels;
    for (auto& entry : entries)
        labels.push_back (entry.info.label);
    return labels;
}
} // namespace

TEST (OldControlRegistry, AnEmptyCatalogueFindsNothingAndLeavesTheCallersVectorAlone)
{
    OldControlRegistry catalogue;
    EXPECT_EQ (catalogue.getNumEntries(), 0);
    EXPECT_EQ (catalogue.findByAddress (ControlAddress (ControlAddress::controlTag, 3, 1, 7)), nullptr);

    // The vector starts with two entries so that the size check below can show that searches
    // without a match do not clear it.
    std::vector<ControlEntry> out (2);
    EXPECT_EQ (catalogue.findByName ("Gain", out), 0);
    EXPECT_EQ (catalogue.findByKind (3, out), 0);
    EXPECT_EQ (catalogue.findByOwner ("Session", out), 0);
    EXPECT_EQ (catalogue.findByGroup ("", out), 0);
    EXPECT_EQ (out.size(), 2u);

    ControlEntry entry;
    EXPECT_FALSE (catalogue.getByOwner ("Session", entry));
}

TEST (OldControlRegistry, TheNewestEntryWithAnAddressWinsAndEqualNamesKeepTheirOrder)
{
    OldControlRegistry catalogue;
    // Both entries share address and name, so only the labels tell which one a search returned.
    auto first = catalogueEntry (7, "Gain");
    auto second = catalogueEntry (7, "Gain");
    first.info.label = "first";
    second.info.label = "second";
    catalogue.add (first);
    catalogue.add (catalogueEntry (8, "Pan"));
    catalogue.add (second);

    auto* found = catalogue.findByAddress (first.info.address);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->info.label, "second");
    // The pointer leads to the stored entry itself and not to a copy. Entries are numbered in the
    // order they were added, so the second Gain has index 2.
    EXPECT_EQ (found, &catalogue.getEntry (2));

    std::vector<ControlEntry> out;
    // The newer entry hides the older one only in a search by address. A search by name still
    // returns both.
    EXPECT_EQ (catalogue.findByName ("Gain", out), 2);
    EXPECT_EQ (labelsOf (out), (std::vector<juce::String>{"first", "second"}));
}

TEST (OldControlRegistry, LazyIndexesFindEntriesBeforeAndAfterTheMerge)
{
    OldControlRegistry catalogue;
    catalogue.add (catalogueEntry (1, "A", "Session"));
    catalogue.add (catalogueEntry (2, "B", "Pad", control::ControlValue::Kind::logic));
    catalogue.add (catalogueEntry (3, "C", "Session"));

    // Right after the additions, before any merge.
    std::vector<ControlEntry> out;
    EXPECT_EQ (catalogue.findByOwner ("Session", out), 2);
    EXPECT_EQ (labelsOf (out), (std::vector<juce::String>{"A", "C"}));
    // A search with a match replaces the vector's contents: it held two entries and now holds one.
    EXPECT_EQ (catalogue.findByKind (control::ControlValue::Kind::logic, out), 1);
    EXPECT_EQ (out[0].info.label, "B");
    EXPECT_EQ (catalogue.findByGroup ("", out), 3);

    // The result is the number of entries taken in by this call, here all three.
    EXPECT_EQ (catalogue.mergePending(), 3);
    catalogue.add (catalogueEntry (4, "D", "Session"));

    // Merged entries first, in merge order, then the one added since.
    EXPECT_EQ (catalogue.findByOwner ("Session", out), 3);
    EXPECT_EQ (labelsOf (out), (std::vector<juce::String>{"A", "C", "D"}));

    ControlEntry entry;
    // The index runs through merged entries first and then pending ones: 0 is A, 1 is C and 2 is
    // D, which no merge has reached yet.
    ASSERT_TRUE (catalogue.getByOwner ("Session", 2, entry));
    EXPECT_EQ (entry.info.label, "D");
    // Index 3 is one past the end. The call fails and leaves the entry as it was, so it still
    // holds D.
    EXPECT_FALSE (catalogue.getByOwner ("Session", 3, entry));
    EXPECT_EQ (entry.info.label, "D");

    // A find without matches keeps what an earlier find returned.
    EXPECT_EQ (catalogue.findByOwner ("Nobody", out), 0);
    EXPECT_EQ (out.size(), 3u);
}

TEST (OldControlRegistry, ABurstOfAdditionsLeadsToOneMergeAboutHalfASecondAfterTheLast)
{
    using namespace std::chrono;
    using clock = steady_clock;

    // The burst's additions come 100 ms apart, well inside the merge delay. A machine that holds this thread
    // back for most of the delay between two additions makes a burst of two, where an early merge is right:
    // such a burst proves nothing either way and is tried again with a fresh catalogue. A catalogue that
    // merged at every addition, or on a timer not restarted, fails every burst the machine lets through.
    constexpr int attempts = 5;
    for (int attempt = 1; attempt <= attempts; ++attempt)
    {
        // Each attempt needs its own catalogue, because the merge count must start from zero.
        OldControlRegistry catalogue;
        bool heldBack = false;
        std::string earlyMerge;
        auto lastAddition = clock::now();
        for (uint32_t i = 0; i < 10 && !heldBack; ++i)
        {
            // Both times are taken before their additions, so the measured gap is at least as long
            // as the real one between the two calls.
            const auto previous = lastAddition;
            lastAddition = clock::now();
            catalogue.add (catalogueEntry (i + 1, "Control", "Burst"));
            // The count is read before the clock. Any merge it includes had happened by the time
            // the gap is measured, so a delay between the two readings can only excuse a merge and
            // not turn it into a false failure.
            const auto merges = catalogue.getMergeCount();
            // JUCE's timer thread counts down in steps of up to 100 ms, so a restarted timer may end that
            // much early: a gap of 380 ms or more (from before one addition to after the next) may see a
            // merge.
            heldBack = i > 0 && clock::now() - previous >= milliseconds (380);
            if (merges != 0 && !heldBack && earlyMerge.empty())
                earlyMerge = "merged " +
                             std::to_string (duration_cast<milliseconds> (lastAddition - previous).count()) +
                             " ms after addition " + std::to_string (i);
            // Ten additions 100 ms apart span at least 900 ms, well beyond the merge delay. A
            // timer that counted from the first addition would therefore fire inside the burst and
            // be noticed.
            testing_support::waitUntil ([&] { return clock::now() - lastAddition >= milliseconds (100); });
        }
        // The last attempt does not continue but falls through to the assertion, so a machine that
        // spoils all five bursts fails the test instead of passing it unproved.
        if (heldBack && attempt < attempts)
            continue;
        ASSERT_FALSE (heldBack) << "every burst had an addition held back for most of the merge delay";
        EXPECT_EQ (earlyMerge, "");

        ASSERT_TRUE (testing_support::waitUntil ([&] { return catalogue.getMergeCount() == 1; }));
        const auto mergedAfter = clock::now() - lastAddition;
        // A slow machine can only lengthen this time, so the lower limit can be close to the delay
        // while the upper one is generous.
        EXPECT_GE (mergedAfter, milliseconds (380));
        EXPECT_LT (mergedAfter, testing_support::scaledDeadline (milliseconds (2000)));

        // Everything was merged in that one pass.
        EXPECT_EQ (catalogue.mergePending(), 0);
        std::vector<ControlEntry> out;
        EXPECT_EQ (catalogue.findByOwner ("Burst", out), 10);
        return;
    }
}

TEST (OldControlRegistry, ReadersOnOtherThreadsSeeEveryEntryWholeWhileItGrows)
{
    OldControlRegistry catalogue;
    constexpr int writers = 2;
    constexpr int perWriter = 3000;
    // Tells the readers to go on. It is cleared only after both writers are joined, so the readers
    // work during the whole growth.
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};

    auto writer = [&] (int w)
    {
        for (int i = 0; i < perWriter; ++i)
        {
            // Writer 0 uses the ids 1 to 3000 and writer 1 uses 3001 to 6000. No address or name
            // occurs twice, which the readers' checks for exactly one match depend on.
            auto id = (uint32_t)(w * perWriter + i + 1);
            catalogue.add (catalogueEntry (id, "Control" + juce::String (id), "Owner" + juce::String (w)));
            // Each writer merges six times, at i = 0, 500 and so on up to 2500, so readers also
            // search while entries pass from pending to merged.
            if (i % 500 == 0)
                catalogue.mergePending();
        }
    };

    // Each reader looks up entries as they appear: a published entry must be found by its address and
    // name, and must carry the description it was added with.
    auto reader = [&]
    {
        std::vector<ControlEntry> out;
        // The second condition makes a reader that starts late do at least one useful pass. Its
        // vector stays empty until a search has found something.
        while (writing.load() || out.empty())
        {
            // The count is read once, and every entry below it must already be complete. Looking
            // at the last 50 aims the check at the entries published most recently.
            auto count = catalogue.getNumEntries();
            for (int n = std::max (0, count - 50); n < count; ++n)
            {
                // This reference is held while other threads add entries, so it depends on stored
                // entries keeping their place.
                auto& entry = catalogue.getEntry (n);
                auto* found = catalogue.findByAddress (entry.info.address);
                // Comparing pointers checks that the address leads to this very entry, and the
                // name rebuilt from the id checks that it was not seen half written.
                if (found != &entry ||
                    found->info.name != "Control" + juce::String (entry.info.address.getControlId()))
                    ++failures;
            }
            if (count > 0)
            {
                auto& last = catalogue.getEntry (count - 1);
                if (catalogue.findByName (last.info.name, out) != 1)
                    ++failures;
                // The exact number is still changing, but the entry just read has this owner, so
                // at least one match is certain.
                if (catalogue.findByOwner (last.info.owner, out) < 1)
                    ++failures;
            }
        }
    };

    std::vector<std::thread> threads;
    for (int r = 0; r < 3; ++r)
        threads.emplace_back (reader);
    std::vector<std::thread> writerThreads;
    for (int w = 0; w < writers; ++w)
        writerThreads.emplace_back (writer, w);
    for (auto& t : writerThreads)
        t.join();
    writing = false;
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (failures.load(), 0);
    ASSERT_EQ (catalogue.getNumEntries(), writers * perWriter);

    std::vector<ControlEntry> out;
    // The writers' last explicit merges come at i = 2500, so later entries may still be pending.
    // The totals must be right wherever each entry lies.
    EXPECT_EQ (catalogue.findByOwner ("Owner0", out), perWriter);
    EXPECT_EQ (catalogue.findByOwner ("Owner1", out), perWriter);
    for (uint32_t id = 1; id <= (uint32_t)(writers * perWriter); ++id)
        ASSERT_NE (catalogue.findByAddress (ControlAddress (ControlAddress::controlTag, 3, 1, id)), nullptr)
            << id;
}

TEST (OldControlRegistry, EntriesNeverMoveAsTheCatalogueGrows)
{
    OldControlRegistry catalogue;
    catalogue.add (catalogueEntry (1, "First"));
    auto* first = catalogue.findByAddress (ControlAddress (ControlAddress::controlTag, 3, 1, 1));
    // Adds the ids 2 to 4999. Together with the first entry that makes 4999, so the last index is
    // 4998 and holds id 4999.
    for (uint32_t id = 2; id < 5000; ++id)
        catalogue.add (catalogueEntry (id, "More"));

    // The pointer taken before the growth must still be the one returned. Storage that reallocated
    // would leave it dangling.
    EXPECT_EQ (catalogue.findByAddress (ControlAddress (ControlAddress::controlTag, 3, 1, 1)), first);
    EXPECT_EQ (first->info.name, "First");
    EXPECT_EQ (&catalogue.getEntry (0), first);
    EXPECT_EQ (catalogue.getEntry (4998).info.address.getControlId(), 4999u);
}

TEST (OldControlRegistry, AddressKeysOrderAndMatchExactlyAsAddresses)
{
    std::vector<ControlAddress> addresses;
    // Several neighbours differ in one field or have the same numbers swapped, as in the two @cmd
    // forms, so a key that gave its fields the wrong weight would order some pair differently from
    // the addresses.
    const char* texts[] = {"@nil",
                           "@app[0x1]",
                           "@app[0x1001]",
                           "@cmd[0x1][0x2]",
                           "@cmd[0x2][0x1]",
                           "@mod[0x1]",
                           "@mod[*]",
                           "@reg[0x2]",
                           "@ctl[0x1][0x2][][0x21]",
                           "@ctl[0x1][0x2][0x1][0x1]",
                           "@ctl[0x1][0x3][][0x1]",
                           "@ctl[0x2][0x1][][0x1]",
                           "@ctl[*][*][*][*]"};
    for (auto* text : texts)
    {
        ControlAddress address;
        ASSERT_TRUE (address.parse (text)) << text;
        addresses.push_back (address);
    }
    // A channel of another space left in the shared channel bytes takes no part.
    ControlAddress application (ControlAddress::applicationTag, 1);
    ControlAddress modifier (ControlAddress::modifierTag, 1);
    modifier.setDevice (9);
    addresses.push_back (application);
    addresses.push_back (modifier);

    // Takes all 225 ordered pairs of the 15 addresses, each with itself included, so both
    // directions of every comparison are covered.
    for (auto& a : addresses)
        for (auto& b : addresses)
        {
            SCOPED_TRACE (a.toString() + " " + b.toString());
            auto keyA = OldControlRegistry::keyOf (a), keyB = OldControlRegistry::keyOf (b);
            EXPECT_EQ (keyA < keyB, a < b);
            // Two keys count as equal when neither is less than the other, and that must agree
            // with equality of the addresses. A key that dropped a significant field would make
            // different addresses look the same.
            EXPECT_EQ (!(keyA < keyB) && !(keyB < keyA), a == b);
        }
}
