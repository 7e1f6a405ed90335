/*
 * Checks a registry that shares audio readers by key, counting how many users each reader has. A
 * reader enters through addReader with one use, gains one with every findReader that hits, and
 * loses one with each releaseReader, the last of which deletes it. Every test builds its own
 * registry and watches real deletion through an atomic counter hung on the wrapped test signal.
 * Adds and finds therefore have to be matched by releases before a test expects the counter to
 * move.
 */
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/tests/support/AudioTestReaders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** A shared reader over a test signal whose deletion is counted. */
brio::ExtendedAudioFormatReader* makeSharedReader (std::atomic<int>& deletions, bool streamed = false)
{
    // The counter sits on the wrapped source, so it rises only when deleting the shared reader
    // also deletes the source it owns.
    auto* source = new audio_test::TestSignalReader (1000, 2);
    source->deletions = &deletions;

    if (streamed)
        return new brio::ExtendedStreamedAudioFormatReader (source, true);

    return new brio::ExtendedAudioFormatReader (source, true);
}
} // namespace

TEST (MediaFormatTrasher, TwoPadsShareOneReaderAndTheSecondReleaseDeletesIt)
{
    brio::MediaFormatTrasher registry;
    std::atomic<int> deletions{0};

    EXPECT_EQ (registry.findReader ("/media/loop.wav"), nullptr);

    auto* created = makeSharedReader (deletions);
    // addReader may replace the pointer it is given, so a second variable is passed in and the
    // original kept for comparison.
    auto* registered = created;
    EXPECT_TRUE (registry.addReader ("/media/loop.wav", registered));
    EXPECT_EQ (registered, created);
    EXPECT_EQ (created->getUseCount(), 1);

    EXPECT_EQ (registry.findReader ("/media/loop.wav"), created);
    EXPECT_EQ (created->getUseCount(), 2);

    // Registration and the lookup hold one use each: the first release takes the count from 2 to
    // 1, the second to 0, which deletes the reader and drops its key.
    registry.releaseReader (created);
    EXPECT_EQ (deletions.load(), 0);
    registry.releaseReader (created);
    EXPECT_EQ (deletions.load(), 1);
    EXPECT_EQ (registry.getNumKeys(), 0);
}

TEST (MediaFormatTrasher, TheLoserOfARegistrationRaceGetsTheWinnersReader)
{
    brio::MediaFormatTrasher registry;
    std::atomic<int> deletions{0};
    std::atomic<int> winners{0};
    brio::ExtendedAudioFormatReader* results[2] = {};

    // Runs on both threads at once. Each call writes only its own slot of the results, and these
    // are read after both joins, so the array needs no lock.
    auto registerOne = [&] (int i)
    {
        auto* mine = makeSharedReader (deletions);
        auto* reader = mine;

        // On a lost race the call returns false, points the variable at the registered reader and
        // counts a use for this caller. The losing reader stays with the caller, which is why its
        // pointer is kept separately.
        if (registry.addReader ("/media/race.wav", reader))
            ++winners;
        else
            delete mine; // the caller deletes its own

        results[i] = reader;
    };

    std::thread a (registerOne, 0), b (registerOne, 1);
    a.join();
    b.join();

    EXPECT_EQ (winners.load(), 1);
    EXPECT_EQ (results[0], results[1]);
    EXPECT_EQ (results[0]->getUseCount(), 2);
    // The one deletion so far is the loser's own reader; the winner's brings the count to 2
    // further down.
    EXPECT_EQ (deletions.load(), 1);

    auto* same = results[0];
    EXPECT_TRUE (registry.addReader ("/media/race.wav", same)); // same reader again: one more use
    EXPECT_EQ (same->getUseCount(), 3);

    for (int i = 0; i < 3; ++i)
        registry.releaseReader (same);
    EXPECT_EQ (deletions.load(), 2);
}

TEST (MediaFormatTrasher, UnregisteredReadersAreDeletedWhenTheirLastUseComesBack)
{
    brio::MediaFormatTrasher registry;
    std::atomic<int> deletions{0};

    registry.releaseReader (makeSharedReader (deletions));
    EXPECT_EQ (deletions.load(), 1);

    // A plain reader has no use count, so releasing it has to delete it at once.
    auto* plain = new audio_test::TestSignalReader (10, 1);
    plain->deletions = &deletions;
    registry.releaseReader (plain);
    EXPECT_EQ (deletions.load(), 2);

    registry.releaseReader (makeSharedReader (deletions, true)); // a streamed reader's only use
    EXPECT_EQ (deletions.load(), 3);

    registry.releaseReader (nullptr);
}

TEST (MediaFormatTrasher, RenamingASampleMemoryReaderLeavesOnlyTheFileEntry)
{
    brio::MediaFormatTrasher registry;
    std::atomic<int> deletions{0};

    auto* reader = makeSharedReader (deletions);
    auto* r = reader;
    registry.addReader ("SampleMemory_42", r);

    registry.renameReader (reader, "/recordings/take.wav");
    EXPECT_EQ (registry.getNumKeys(), 1);
    // A lookup that misses adds no use; only the hit on the new path below raises the count to 2.
    EXPECT_EQ (registry.findReader ("SampleMemory_42"), nullptr);
    EXPECT_EQ (registry.findReader ("/recordings/take.wav"), reader);
    EXPECT_EQ (reader->getUseCount(), 2);

    registry.renameReader (reader, "/recordings/take.wav"); // already there: nothing changes
    EXPECT_EQ (registry.getNumKeys(), 1);
    EXPECT_EQ (reader->getUseCount(), 2);

    registry.releaseReader (reader);
    registry.releaseReader (reader);
    EXPECT_EQ (deletions.load(), 1);
}

TEST (MediaFormatTrasher, RenamingAReaderUnderAnyOtherKeyMovesItsOneEntry)
{
    brio::MediaFormatTrasher registry;
    std::atomic<int> deletions{0};

    auto* reader = makeSharedReader (deletions);
    auto* r = reader;
    registry.addReader ("/media/loop.wav?start=0&lengthInMs=500", r);

    registry.renameReader (reader, "/recordings/loop.wav");
    EXPECT_EQ (registry.getNumKeys(), 1);
    EXPECT_EQ (registry.findReader ("/media/loop.wav?start=0&lengthInMs=500"), nullptr);
    EXPECT_EQ (registry.findReader ("/recordings/loop.wav"), reader); // a second user

    registry.releaseReader (reader);
    EXPECT_EQ (deletions.load(), 0);
    registry.releaseReader (reader);
    EXPECT_EQ (deletions.load(), 1);
    EXPECT_EQ (registry.getNumKeys(), 0); // no key is left pointing at the deleted reader
}

TEST (MediaFormatTrasher, RenamingOntoARegisteredPathKeepsBothReadersCountedUntilTheirUsersLetGo)
{
    brio::MediaFormatTrasher registry;
    std::atomic<int> oldDeletions{0}, newDeletions{0};

    auto* old = makeSharedReader (oldDeletions);
    auto* o = old;
    registry.addReader ("/recordings/take.wav", o);
    // The returned pointer is dropped, but the use it added still counts and needs its own
    // release.
    registry.findReader ("/recordings/take.wav"); // two users of the old file's reader

    auto* fresh = makeSharedReader (newDeletions);
    auto* f = fresh;
    registry.addReader ("SampleMemory_7", f);

    // The key now leads to the new reader. The old one loses its entry but keeps both uses, so its
    // users can still release it through the registry.
    registry.renameReader (fresh, "/recordings/take.wav");
    EXPECT_EQ (registry.getNumKeys(), 1);
    EXPECT_EQ (old->getUseCount(), 2); // no use added that nobody gives back

    auto* found = registry.findReader ("/recordings/take.wav");
    EXPECT_EQ (found, fresh);

    registry.releaseReader (old); // a displaced reader is not deleted while a user still holds it
    EXPECT_EQ (oldDeletions.load(), 0);
    registry.releaseReader (old);
    EXPECT_EQ (oldDeletions.load(), 1);

    // The new reader has two uses as well, one from registration and one from the lookup after the
    // rename.
    registry.releaseReader (fresh);
    EXPECT_EQ (newDeletions.load(), 0);
    registry.releaseReader (fresh);
    EXPECT_EQ (newDeletions.load(), 1);
    EXPECT_EQ (registry.getNumKeys(), 0);
}
