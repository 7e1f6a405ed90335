/*
 * Checks the archive reader and writer against real files in a temporary folder. Most tests pack
 * entries through libzip directly, so that any name can be put before the reader, then extract
 * into a destination folder and compare what lies on disk. The reader works as a cursor: a
 * successful extractNext moves to the next entry, and false stands both for the end and for an
 * entry that could not be extracted. Comparing the number of extracted targets with the number of
 * entries tells the two apart.
 */
#include "foundation/vice/ZipArchiveReader.h"
#include "foundation/vice/ZipArchiveWriter.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{

// The name reaches libzip unchanged, so it may climb with ".." or start with a slash; one that
// ends in a slash stands for a folder.
struct NamedEntry
{
    std::string name;
    std::string contents;
};

// Writes an archive with exactly the given entry names, as a foreign packer could.
void writeRawArchive (const juce::File& archiveFile, const std::vector<NamedEntry>& entries)
{
    // ZIP_TRUNCATE discards an archive already at this path, so a test can write the same file
    // anew on each pass of a loop.
    int error = 0;
    auto* archive = zip_open (archiveFile.getFullPathName().toRawUTF8(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The ASSERT macros return without a value, which is why this helper is void and reports
    // through Google Test alone.
    ASSERT_NE (archive, nullptr);
    for (const auto& entry : entries)
    {
        // libzip does not copy this buffer and reads it when zip_close writes the archive, so the
        // entries must stay alive and unchanged until then. The last argument, 0, leaves the
        // memory with the caller.
        auto* source = zip_source_buffer (archive, entry.contents.data(), entry.contents.size(), 0);
        ASSERT_NE (source, nullptr);
        // A successful add hands the source over to the archive. Without an overwrite flag, a name
        // given twice makes this call fail.
        ASSERT_GE (zip_file_add (archive, entry.name.c_str(), source, 0), 0) << entry.name;
    }
    // Nothing is on disk until this call, which writes the archive and frees the handle.
    ASSERT_EQ (zip_close (archive), 0);
}

// Extracts until the first false and returns the targets reached. With four entries and a refusal
// at the third, it returns two targets and sets the flag to true.
juce::StringArray extractAll (vice::ZipArchiveReader& reader, bool& lastCallFailedEarly)
{
    juce::StringArray targets;
    juce::File target;
    const auto entries = reader.getNumEntries();
    while (reader.extractNext (target))
        targets.add (target.getFullPathName());
    // The loop's last call returns false in either case, so only the count shows whether the
    // entries ran out.
    lastCallFailedEarly = targets.size() < entries;
    return targets;
}

} // namespace

// Google Test builds a new fixture for each test, so each starts with a temporary folder of its
// own.
class ZipArchive : public ::testing::Test
{
protected:
    juce::File makeFile (const juce::String& relativePath, const juce::String& text)
    {
        auto file = temp.file ("source/" + relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File archivePath() { return temp.file ("out.zip"); }
    // May be called again and again: an existing folder is left as it is, and one deleted by the
    // test is made anew.
    juce::File destination()
    {
        const auto folder = temp.file ("dest");
        EXPECT_TRUE (folder.createDirectory().wasOk());
        return folder;
    }

    testing_support::TempDirectory temp;
};

TEST_F (ZipArchive, WriterAddsToAnExistingArchiveAndReplacesEntriesOfTheSameName)
{
    {
        // There is no close() in this block: the writer's destructor must store the entries, as
        // Samples/b.wav, added only here, is expected later.
        vice::ZipArchiveWriter writer (archivePath().getFullPathName(), {}, "pw");
        ASSERT_TRUE (writer.isOpen());
        EXPECT_TRUE (writer.addFile (makeFile ("a.json", "{\"first\": 1}"), "", true));
        EXPECT_TRUE (writer.addFile (makeFile ("b.wav", "RIFF"), "Samples", false));
    }
    {
        vice::ZipArchiveWriter writer;
        ASSERT_TRUE (writer.open (archivePath().getFullPathName(), {}, {}));
        // The 4000 spaces make the replacement compress well, and its method is checked below to
        // be deflate.
        EXPECT_TRUE (writer.addFile (
            makeFile ("a.json", "{\"second\": 2}" + juce::String::repeatedString (" ", 4000)), "", true));
        EXPECT_TRUE (writer.addFile (makeFile ("top.txt", "top"), false));
        // A file that cannot be read is refused without spoiling the archive: the close() that
        // follows must still succeed, and the one after it fails because nothing is open.
        EXPECT_FALSE (writer.addFile (temp.file ("missing.txt"), false));
        EXPECT_TRUE (writer.close());
        EXPECT_FALSE (writer.close());
    }

    // A tool independent of the reader tests the archive, so an error shared by reader and writer
    // would still show.
    const auto unzip = testing_support::runToolForOutput ({"unzip", "-t", archivePath().getFullPathName()},
                                                          {.withErrors = true});
    ASSERT_TRUE (unzip.started);
    EXPECT_TRUE (unzip.succeeded()) << unzip.output;

    vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
    ASSERT_TRUE (reader.isOpen());
    EXPECT_FALSE (reader.hasPassword());
    EXPECT_EQ (reader.getNumEntries(), 3);

    juce::StringArray names;
    juce::File target;
    reader.setDestinationFolder (destination());
    // The entry is looked at before it is extracted, since extractNext moves the cursor on. Past
    // the last entry the look fails and ends the loop.
    for (;;)
    {
        zip_stat_t stat;
        juce::String name;
        if (!reader.statCurrentEntry (stat) || !reader.getCurrentEntryName (name))
            break;
        names.add (name);
        EXPECT_EQ (stat.comp_method, name.endsWith (".json") ? ZIP_CM_DEFLATE : ZIP_CM_STORE) << name;
        ASSERT_TRUE (reader.extractNext (target)) << name;
    }
    // The replaced a.json keeps its first place. A folder argument is joined to the file name with
    // a slash, while the call without one stores the bare name; the leading slash is dropped on
    // extraction.
    EXPECT_EQ (names, juce::StringArray ({"/a.json", "Samples/b.wav", "top.txt"}));
    EXPECT_FALSE (reader.extractNext (target));

    EXPECT_TRUE (destination().getChildFile ("a.json").loadFileAsString().startsWith ("{\"second\": 2}"));
    EXPECT_EQ (destination().getChildFile ("Samples/b.wav").loadFileAsString(), "RIFF");
    EXPECT_EQ (destination().getChildFile ("top.txt").loadFileAsString(), "top");
}

TEST_F (ZipArchive, FlattenedExtractionPutsEveryFileInTheDestinationLaterOnesWinning)
{
    // Both x.txt entries land on one path, so the one later in the archive wins. The folder entry
    // counts as extracted but makes nothing, which leaves two children for four entries.
    writeRawArchive (
        archivePath(),
        {{"one/", ""}, {"one/x.txt", "first"}, {"two/deep/x.txt", "second"}, {"two/y.txt", "y"}});
    vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
    reader.setDestinationFolder (destination());
    reader.setFlattenFolders (true);
    // Starts as true so that the check below passes only if extractAll has set it.
    bool failedEarly = true;
    extractAll (reader, failedEarly);
    EXPECT_FALSE (failedEarly);

    EXPECT_EQ (destination().getChildFile ("x.txt").loadFileAsString(), "second");
    EXPECT_EQ (destination().getChildFile ("y.txt").loadFileAsString(), "y");
    EXPECT_EQ (destination().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (ZipArchive, ExistingFilesAndFoldersAtATargetAreReplaced)
{
    // Three collisions are set up: a file over a file, a file over a folder that is not empty, and
    // a folder over a file.
    ASSERT_TRUE (destination().getChildFile ("file.txt").replaceWithText ("old"));
    ASSERT_TRUE (destination().getChildFile ("folder/inside.txt").create().wasOk());
    ASSERT_TRUE (destination().getChildFile ("plain").replaceWithText ("a file where a folder comes"));
    writeRawArchive (archivePath(), {{"file.txt", "new"}, {"folder", "now a file"}, {"plain/", ""}});

    vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
    reader.setDestinationFolder (destination());
    bool failedEarly = true;
    EXPECT_EQ (extractAll (reader, failedEarly).size(), 3);

    EXPECT_EQ (destination().getChildFile ("file.txt").loadFileAsString(), "new");
    EXPECT_EQ (destination().getChildFile ("folder").loadFileAsString(), "now a file");
    EXPECT_TRUE (destination().getChildFile ("plain").isDirectory());
    EXPECT_EQ (destination().getNumberOfChildFiles (juce::File::findFiles, "*.tmp"), 0);
}

TEST_F (ZipArchive, EntriesWithNamesAsLongAsTheFileSystemAllowsExtract)
{
    // 255 bytes is the usual limit for one name on Linux file systems, so a temporary name made by
    // adding to the entry's name would not fit.
    for (const size_t length : {size_t (240), size_t (241), size_t (255)})
    {
        SCOPED_TRACE (length);
        const std::string name (length, 'n');
        // No entry names the folder "d" itself, so the reader has to make it for the second file.
        writeRawArchive (archivePath(), {{name, "file"}, {"d/" + name, "inside"}});

        // A folder of the same name is in the way of the first entry: it is replaced, not lost midway.
        ASSERT_TRUE (
            destination().getChildFile (juce::String (name)).getChildFile ("old.txt").create().wasOk());
        vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
        reader.setDestinationFolder (destination());
        bool failedEarly = true;
        EXPECT_EQ (extractAll (reader, failedEarly).size(), 2);
        EXPECT_FALSE (failedEarly);
        EXPECT_EQ (destination().getChildFile (juce::String (name)).loadFileAsString(), "file");
        EXPECT_EQ (destination().getChildFile ("d").getChildFile (juce::String (name)).loadFileAsString(),
                   "inside");
        EXPECT_EQ (destination().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*.tmp"), 0);
        // Clears the folder, so that the next length cannot be met by files of this one.
        destination().deleteRecursively();
    }
}

TEST_F (ZipArchive, NamesLeavingOrNamingTheDestinationAreRefusedAndTouchNothing)
{
    // "a/../../escaped.txt" enters a, returns to the destination and then leaves it; "a/.." ends
    // at the destination itself. "//tmp/escaped.txt" is still an absolute path once one slash is
    // dropped.
    const std::vector<std::string> names{"../escaped.txt", "a/../../escaped.txt", "/", "", "a/..",
                                         "a/../",          "//tmp/escaped.txt",   "./"};
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        // Existing targets are replaced by extraction, so a name that resolves to the destination
        // could wipe the folder; this file shows that it did not.
        ASSERT_TRUE (destination().getChildFile ("keep.txt").replaceWithText ("kept"));
        writeRawArchive (archivePath(), {{name, "payload"}, {"after.txt", "after"}});

        vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
        ASSERT_TRUE (reader.isOpen());
        reader.setDestinationFolder (destination());
        juce::File target;
        // A single call is made: after.txt must not appear, as a refusal may not slip on to the
        // next entry.
        EXPECT_FALSE (reader.extractNext (target));

        EXPECT_EQ (destination().getChildFile ("keep.txt").loadFileAsString(), "kept");
        EXPECT_FALSE (temp.file ("escaped.txt").exists());
        EXPECT_FALSE (juce::File ("/tmp/escaped.txt").exists());
        EXPECT_FALSE (destination().getChildFile ("after.txt").exists());
    }
}

TEST_F (ZipArchive, ASymbolicLinkInsideTheDestinationNeverLeadsOut)
{
    const auto outside = temp.file ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (destination().createDirectory().wasOk());
    // JUCE calls this on the link's target and takes the place of the new link as the argument.
    ASSERT_TRUE (outside.createSymbolicLink (destination().getChildFile ("link"), false));
    writeRawArchive (archivePath(), {{"link/escaped.txt", "payload"}, {"link/sub/", ""}});

    vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
    reader.setDestinationFolder (destination());
    juce::File target;
    // Both entries pass through the link, one as a file and one as a folder, and neither may be
    // made on the other side.
    EXPECT_FALSE (reader.extractNext (target));
    EXPECT_FALSE (reader.extractNext (target));
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (ZipArchive, AFailedWriteKeepsTheOldTargetAndLeavesNoTemporary)
{
    const std::string big (200000, 'z');
    writeRawArchive (archivePath(), {{"big.bin", big}});
    ASSERT_TRUE (destination().getChildFile ("big.bin").replaceWithText ("old"));

    vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
    reader.setDestinationFolder (destination());

    // A file size limit makes writes past 64 KiB fail as a full disk would.
    rlimit saved{};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error instead.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again.
    limited.rlim_cur = 65536;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
    juce::File target;
    const bool extracted = reader.extractNext (target);
    // The limit holds for the whole process, so it is lifted before any check writes output.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (extracted);
    EXPECT_EQ (destination().getChildFile ("big.bin").loadFileAsString(), "old");
    EXPECT_EQ (destination().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (ZipArchive, EncryptedEntriesReadWithTheirPasswordOnly)
{
    const auto fixture = juce::File (SELKIRT_TEST_DATA_DIR).getChildFile ("zip/encrypted.zip");
    {
        vice::ZipArchiveReader reader (fixture.getFullPathName(), "pack-password");
        ASSERT_TRUE (reader.isOpen());
        EXPECT_TRUE (reader.hasPassword());
        reader.setDestinationFolder (destination());
        juce::File target;
        ASSERT_TRUE (reader.extractNext (target));
        EXPECT_EQ (target, destination().getChildFile ("secret.txt"));
        EXPECT_EQ (target.loadFileAsString(), "locked pack contents\n");
        EXPECT_FALSE (reader.extractNext (target));
    }
    // Names in a ZIP directory are readable without the password, so the failure is expected at
    // extraction. A separate folder keeps the secret.txt extracted above out of the check.
    for (const juce::String password : {"wrong", ""})
    {
        vice::ZipArchiveReader reader (fixture.getFullPathName(), password);
        reader.setDestinationFolder (temp.file ("wrong"));
        juce::File target;
        EXPECT_FALSE (reader.extractNext (target)) << password;
        EXPECT_FALSE (temp.file ("wrong/secret.txt").exists());
    }
}

TEST_F (ZipArchive, CorruptOrTruncatedArchivesDoNotOpen)
{
    writeRawArchive (archivePath(), {{"a.txt", std::string (5000, 'a')}, {"b.txt", "b"}});
    juce::MemoryBlock whole;
    ASSERT_TRUE (archivePath().loadFileAsData (whole));

    const auto truncated = temp.file ("truncated.zip");
    // The record that ends a ZIP archive takes 22 bytes when there is no comment, so cutting 30
    // removes it whole.
    ASSERT_TRUE (truncated.replaceWithData (whole.getData(), whole.getSize() - 30));
    const auto garbage = temp.file ("garbage.zip");
    ASSERT_TRUE (garbage.replaceWithText ("this is no archive at all"));

    for (const auto& file : {truncated, garbage, temp.file ("missing.zip")})
    {
        vice::ZipArchiveReader reader (file.getFullPathName(), {});
        EXPECT_FALSE (reader.isOpen()) << file.getFileName();
        EXPECT_EQ (reader.getNumEntries(), 0);
        EXPECT_EQ (reader.getComment(), "");
        juce::File target;
        EXPECT_FALSE (reader.extractNext (target));
        EXPECT_FALSE (reader.close());
    }
}

TEST_F (ZipArchive, CommentIsReadAsUtf8)
{
    writeRawArchive (archivePath(), {{"a.txt", "a"}});
    int error = 0;
    auto* archive = zip_open (archivePath().getFullPathName().toRawUTF8(), 0, &error);
    ASSERT_NE (archive, nullptr);
    // The literal is split because a hex escape takes in every hex digit after it, and "e" is one.
    const juce::String comment = juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                         "e");
    // The length is in bytes, not characters: these five characters take seven bytes in UTF-8.
    ASSERT_EQ (zip_set_archive_comment (archive, comment.toRawUTF8(),
                                        static_cast<zip_uint16_t> (comment.getNumBytesAsUTF8())),
               0);
    ASSERT_EQ (zip_close (archive), 0);

    vice::ZipArchiveReader reader (archivePath().getFullPathName(), {});
    EXPECT_EQ (reader.getComment(), comment);
    EXPECT_TRUE (reader.close());
    EXPECT_FALSE (reader.isOpen());
}
