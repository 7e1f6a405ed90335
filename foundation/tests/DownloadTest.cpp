/*
 * Runs real downloads against a loopback HTTP server whose mode decides how it answers: normally,
 * cut short, stalled, without a length or with a wrong range. Each fixture serves 1500 known bytes
 * as pack.zip and saves them into a temporary folder, where a test can first leave a partial file.
 * The tests then compare the returned status, the request headers the server saw and the file on
 * disk. The flag given to download() says whether a partial file is resumed, and it also decides
 * what a failure leaves behind.
 */
#include "foundation/vice/Download.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

#include <thread>

namespace download_test
{

using Mode = testing_support::LoopbackHttpServer::Mode;

// The same seed gives the same bytes on each call, while another seed stands for a changed file of
// the same size.
juce::MemoryBlock patternBytes (size_t size, int seed = 1)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    for (size_t i = 0; i < size; ++i)
        block[i] = static_cast<char> (random.nextInt (256));
    return block;
}

juce::String sha256Of (const juce::File& file)
{
    return juce::SHA256 (file).toHexString();
}

juce::String sha256Of (const juce::MemoryBlock& block)
{
    return juce::SHA256 (block).toHexString();
}

// Records the progress reports and can ask for a stop after a chosen number of them, which makes
// the moment of the stop depend on progress and not on time.
struct Owner : vice::Download::DownloadOwner
{
    bool downloadShouldStop (vice::Download&) override
    {
        // With stopAfter at 1 the answer is no until the first progress report has arrived, and
        // yes from then on.
        return stopAfter >= 0 && progressCalls >= stopAfter;
    }

    void downloadProgressChanged (vice::Download&, double fraction) override
    {
        ++progressCalls;
        fractions.push_back (fraction);
    }

    // A negative value means that a stop is never asked for.
    int stopAfter = -1;
    int progressCalls = 0;
    std::vector<double> fractions;
};

/** A download whose view of the application's shut-down is set by the test. */
struct QuittableDownload : vice::Download
{
    using vice::Download::Download;
    bool isApplicationQuitting() const override { return quitting; }
    bool quitting = false;
};

struct DownloadFixture
{
    DownloadFixture()
    {
        body = patternBytes (1500);
        server.addFile ("pack.zip", body);
        download.setDestinationFolder (dir.getFolder());
        download.setURL (juce::URL (server.url ("pack.zip")));
    }

    juce::File target() const { return dir.file ("pack.zip"); }

    // Writes the first bytes of the served body, so a correct resume yields a file with the same
    // hash as the whole.
    void writePartial (size_t bytes) const { target().replaceWithData (body.getData(), bytes); }

    juce::String lastRange() const
    {
        const auto requests = server.getRequests();
        return requests.empty() ? juce::String ("<none>") : requests.back().headers.getValue ("Range", {});
    }

    testing_support::LoopbackHttpServer server;
    testing_support::TempDirectory dir;
    juce::MemoryBlock body;
    Owner owner;
    // Declared last so that it is destroyed first, while the owner it points to still exists.
    QuittableDownload download{&owner};
};

TEST (Download, ResumesAPartialFileWithARangeRequest)
{
    DownloadFixture f;
    ASSERT_TRUE (f.server.isRunning());
    f.writePartial (1000);

    EXPECT_EQ (f.download.download (true), vice::Download::finished);
    EXPECT_EQ (f.download.getStatus(), vice::Download::finished);
    EXPECT_EQ (f.lastRange(), "bytes=1000-");
    EXPECT_EQ (f.download.getDownloadedFile(), f.target());
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
    ASSERT_FALSE (f.owner.fractions.empty());
    // The fraction counts the bytes already on disk: the first report must lie above 1000 / 1500,
    // about 0.67, and not start near 0.
    EXPECT_GT (f.owner.fractions.front(), 1000.0 / 1500.0);
    EXPECT_DOUBLE_EQ (f.owner.fractions.back(), 1.0);
}

TEST (Download, StartsFromNothingWithoutARangeWhenTheFileIsEmptyOrNotResumed)
{
    for (const bool resume : {true, false})
    {
        SCOPED_TRACE (resume);
        DownloadFixture f;
        // An empty file offers nothing to continue, so even a resume has to ask for the whole
        // body. In the other pass 700 good bytes are there but must be ignored.
        if (resume)
            f.target().create();
        else
            f.writePartial (700);

        EXPECT_EQ (f.download.download (resume), vice::Download::finished);
        EXPECT_EQ (f.lastRange(), "");
        EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
    }
}

TEST (Download, SavesUnderTheDecodedLastSegmentInsideTheFolder)
{
    // The last segment is taken before decoding, so the encoded slash in "%2E%2E%2Fx" does not
    // split the path: it decodes to "../x" and the slash becomes an underscore. A plus reads as a
    // space and the query is dropped. Names that would mean the folder itself or its parent come
    // out empty.
    const std::vector<std::pair<const char*, const char*>> names{
        {"Deep%20House+Kit.zip", "Deep House Kit.zip"},
        {"a/b/%2E%2E%2Fx", ".._x"},
        {"kit.zip?version=3", "kit.zip"},
        {"folder/", ""},
        {"..", ""},
        {"%2E%2E", ""}};

    for (const auto& [segment, expected] : names)
        EXPECT_EQ (vice::Download::targetNameFor (juce::URL (juce::String ("http://127.0.0.1/") + segment)),
                   expected)
            << segment;

    DownloadFixture f;
    f.server.addFile ("Deep House Kit.zip", f.body);
    f.download.setURL (juce::URL (f.server.url ("Deep%20House+Kit.zip")));
    EXPECT_EQ (f.download.download (false), vice::Download::finished);
    EXPECT_TRUE (f.dir.file ("Deep House Kit.zip").existsAsFile());

    // Nothing usable left: fails without touching the folder or the network.
    const auto before = f.server.getRequestCount();
    f.download.setURL (juce::URL (f.server.url ("..")));
    EXPECT_EQ (f.download.download (false), vice::Download::failed);
    EXPECT_EQ (f.server.getRequestCount(), before);
    // The one child is the kit saved by the earlier download.
    EXPECT_EQ (f.dir.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (Download, AWholeBodyAnswerToARangeReplacesThePartialFile)
{
    DownloadFixture f;
    f.writePartial (1000);
    f.target().appendText ("stale"); // not the server's bytes: the 200 answer must replace them
    f.server.setMode (Mode::wholeBodyForRanges);

    EXPECT_EQ (f.download.download (true), vice::Download::finished);
    // The 1000 partial bytes and the 5 of "stale" make the range start at 1005.
    EXPECT_EQ (f.lastRange(), "bytes=1005-");
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
}

TEST (Download, ARangeAnswerThatDoesNotContinueThePartialFileStartsOverFromNothing)
{
    struct Case
    {
        const char* name;
        Mode mode;
    };

    // "bytes 0-1499/1500" with the whole body, and "bytes 1000-1199/1500" with 200 bytes: neither is the
    // rest of the 1000 bytes on disk.
    const Case cases[] = {{"whole body as a range", Mode::wholeBodyAsRange},
                          {"a short range", Mode::shortRange}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DownloadFixture f;
        f.writePartial (1000);
        // The 200 is the length of the short range, which would end at 1200 of 1500 bytes if it
        // were appended.
        f.server.setMode (c.mode, 200);

        EXPECT_EQ (f.download.download (true), vice::Download::finished);
        EXPECT_EQ (f.target().getSize(), 1500);
        EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
        // The first request asks for the range; when its answer does not fit, a second one without
        // a Range header fetches the whole body.
        ASSERT_EQ (f.server.getRequestCount(), 2);
        EXPECT_EQ (f.server.getRequests()[0].headers.getValue ("Range", {}), "bytes=1000-");
        EXPECT_EQ (f.lastRange(), "");
    }
}

TEST (Download, AResumeNamesThePartialFilesValidatorAndAChangedFileIsFetchedWhole)
{
    DownloadFixture f;
    f.server.setETag ("pack.zip", "\"v1\"");
    // The server sends 600 of the 1500 bytes and then ends the transfer, which leaves a partial
    // file to resume.
    f.server.setMode (Mode::cutBody, 600);
    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    const auto validator = vice::Download::validatorFileFor (f.target());
    // The ETag is stored in a file of its own next to the attempt, so that a later resume can name
    // the version its bytes came from.
    EXPECT_EQ (validator.loadFileAsString(), "\"v1\"");

    // The same file: the rest is asked for under its validator.
    f.server.setMode (Mode::normal);
    EXPECT_EQ (f.download.download (true), vice::Download::finished);
    EXPECT_EQ (f.lastRange(), "bytes=600-");
    // If-Range asks for the rest only if the file still has this ETag; otherwise the server sends
    // the whole of it.
    EXPECT_EQ (f.server.getRequests().back().headers.getValue ("If-Range", {}), "\"v1\"");
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
    EXPECT_FALSE (validator.exists()) << "it goes with the partial file";

    // A file that changed between the attempts is never spliced onto the old bytes.
    f.target().deleteFile();
    f.server.setMode (Mode::cutBody, 600);
    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    // The size stays at 1500, so a splice of 600 old and 900 new bytes would pass a size check;
    // the hash is what reveals it.
    const auto changed = patternBytes (1500, 2);
    f.server.addFile ("pack.zip", changed);
    f.server.setETag ("pack.zip", "\"v2\"");
    f.server.setMode (Mode::normal);
    EXPECT_EQ (f.download.download (true), vice::Download::finished);
    EXPECT_EQ (sha256Of (f.target()), sha256Of (changed));

    // A stop asked for takes the validator with the partial file.
    f.target().deleteFile();
    f.server.setMode (Mode::cutBody, 600);
    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    ASSERT_TRUE (validator.existsAsFile());
    // The server still cuts the body, and a failed transfer without resume keeps no validator for
    // a later attempt.
    EXPECT_EQ (f.download.download (false), vice::Download::failed);
    EXPECT_FALSE (validator.exists());
}

TEST (Download, EveryErrorStatusFailsAndNothingIsReportedFinished)
{
    // 204 and 304 are not errors in HTTP, but they bring no body to save, so they must not count
    // as finished either.
    for (const auto* statusLine : {"204 No Content", "304 Not Modified", "403 Forbidden", "404 Not Found",
                                   "410 Gone", "500 Internal Server Error", "503 Service Unavailable"})
    {
        SCOPED_TRACE (statusLine);
        DownloadFixture f;
        f.server.setStatusFor ("pack.zip", statusLine);
        f.writePartial (1000);
        EXPECT_EQ (f.download.download (true), vice::Download::failed);
        // A failed resume leaves the partial bytes untouched for another try.
        EXPECT_EQ (f.target().getSize(), 1000);
        EXPECT_EQ (f.download.download (false), vice::Download::failed);
    }
}

TEST (Download, AnErrorStatusFailsBeforeWriting)
{
    DownloadFixture f;
    f.writePartial (1000);
    f.server.setMode (Mode::notFound);

    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    EXPECT_EQ (f.target().getSize(), 1000);

    f.download.setURL (juce::URL (f.server.url ("missing.zip")));
    EXPECT_EQ (f.download.download (false), vice::Download::failed);
    // An empty file may remain, but none of the error page's bytes may be saved under the name.
    EXPECT_FALSE (f.dir.file ("missing.zip").existsAsFile() && f.dir.file ("missing.zip").getSize() > 0);
}

TEST (Download, ARangePastTheEndFinishesOnlyWhenTheFileIsWhole)
{
    DownloadFixture f;
    f.writePartial (1500);
    // All 1500 bytes are already there, so a range from 1500 starts just after the last byte,
    // 1499, and the resume still ends as finished.
    EXPECT_EQ (f.download.download (true), vice::Download::finished);
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));

    // Longer than the server's file: not this file, so it goes.
    f.target().appendText ("extra");
    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    EXPECT_FALSE (f.target().exists());
}

TEST (Download, ACutTransferIsKeptAndCompletedByTheNextResume)
{
    // Whether the 600 received bytes survive a cut depends on the resume flag alone: with it they
    // stay and the next request starts at 600, without it they are deleted.
    DownloadFixture f;
    f.server.setMode (Mode::cutBody, 600);
    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    EXPECT_EQ (f.target().getSize(), 600);

    f.server.setMode (Mode::normal);
    EXPECT_EQ (f.download.download (true), vice::Download::finished);
    EXPECT_EQ (f.lastRange(), "bytes=600-");
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));

    // Without resume a cut transfer leaves nothing.
    f.server.setMode (Mode::cutBody, 600);
    EXPECT_EQ (f.download.download (false), vice::Download::failed);
    EXPECT_FALSE (f.target().exists());
}

TEST (Download, AStopRequestDeletesThePartialFileUnlessTheApplicationQuits)
{
    DownloadFixture f;
    // A body this large keeps the transfer going past the first progress report, so that the stop
    // comes in the middle.
    f.body = patternBytes (200000);
    f.server.addFile ("pack.zip", f.body);
    f.owner.stopAfter = 1;

    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    EXPECT_FALSE (f.target().exists());

    // Without this reset the owner would ask for a stop before the second attempt had made any
    // progress.
    f.owner.progressCalls = 0;
    f.download.quitting = true;
    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    // When the application is quitting, the same stop keeps the partial file so that it can be
    // resumed at the next start.
    EXPECT_TRUE (f.target().existsAsFile());
}

TEST (Download, CancelEndsAStalledBody)
{
    DownloadFixture f;
    f.body = patternBytes (200000);
    f.server.addFile ("pack.zip", f.body);
    f.server.setMode (Mode::stallBody, 50000);

    std::thread stopper (
        [&]
        {
            // download() blocks the test's own thread, so the stopper waits on its thread until
            // the server has stopped sending, and only then cancels.
            testing_support::waitUntilWithoutMessageLoop ([&] { return f.server.isStalling(); });
            f.download.cancel();
        });

    EXPECT_EQ (f.download.download (true), vice::Download::failed);
    stopper.join();
    // The stall is released after download() has returned, which shows that the cancel ended the
    // wait and not further data.
    f.server.releaseStall();
    EXPECT_FALSE (f.target().exists());
}

TEST (Download, ABodyLargerThanTheFreeSpaceFailsWithoutWriting)
{
    for (const bool resume : {true, false})
    {
        SCOPED_TRACE (resume);
        DownloadFixture f;
        f.writePartial (1000);
        f.server.setMode (Mode::hugeLength, 100);

        EXPECT_EQ (f.download.download (resume), vice::Download::failed);
        // With resume the 1000 earlier bytes stay as they were; without it the old file is gone
        // although nothing new could be saved.
        EXPECT_EQ (f.target().exists(), resume);
        if (resume)
        {
            EXPECT_EQ (f.target().getSize(), 1000);
        }
    }
}

TEST (Download, UnknownLengthFinishesAtTheCleanEndOfTheBody)
{
    DownloadFixture f;
    f.server.setMode (Mode::noLength);
    EXPECT_EQ (f.download.download (false), vice::Download::finished);
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
    ASSERT_FALSE (f.owner.fractions.empty());
    // Without a length there is no fraction to work out along the way, yet the end of the body
    // must still report 1.0.
    EXPECT_DOUBLE_EQ (f.owner.fractions.back(), 1.0);
}

TEST (Download, OnlyHttpAddressesAreFetchedAndRedirectsAreBounded)
{
    DownloadFixture f;
    const auto secret = f.dir.file ("secret.txt");
    secret.replaceWithText ("local");
    const auto elsewhere = f.dir.file ("out");
    elsewhere.createDirectory();
    // The target folder is kept apart from the local file, so that any copy of it would show up as
    // a child here.
    f.download.setDestinationFolder (elsewhere);

    for (const auto& address : {juce::URL (secret), juce::URL ("ftp://127.0.0.1/pack.zip")})
    {
        f.download.setURL (address);
        EXPECT_EQ (f.download.download (false), vice::Download::failed);
    }
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // Five redirects in a row are followed and a sixth makes the download fail.
    f.download.setURL (juce::URL (f.server.url ("redirect/5/pack.zip")));
    EXPECT_EQ (f.download.download (false), vice::Download::finished);
    f.download.setURL (juce::URL (f.server.url ("redirect/6/pack.zip")));
    EXPECT_EQ (f.download.download (false), vice::Download::failed);
}

TEST (Download, WithoutAnOwnerNothingIsAsked)
{
    DownloadFixture f;
    vice::Download lone (nullptr);
    lone.setDestinationFolder (f.dir.getFolder());
    lone.setURL (juce::URL (f.server.url ("pack.zip")));
    // With a null owner there is nobody to ask, so the answer is no and the transfer runs to its
    // end.
    EXPECT_FALSE (lone.shouldStop());
    EXPECT_EQ (lone.download (false), vice::Download::finished);
    EXPECT_EQ (sha256Of (f.target()), sha256Of (f.body));
}

} // namespace download_test
