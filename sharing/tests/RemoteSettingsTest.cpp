#include "sharing/RemoteMediaSettingsProvider.h"
#include "sharing/RemoteSettings.h"

#include "foundation/tests/support/TestSupport.h"
#include "settings/CmdLineOptions.h"
#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sharing_remote_settings_test
{

constexpr int kYoutube = (int)0xff050000;
constexpr int kSoundcloud = (int)0xff050002;
constexpr int kRdio = (int)0xff05000b;

/** A settings file in a temporary folder with the token settings declared in it, and a file store beside
    it. */
struct TokenFixture
{
    testing_support::TempDirectory folder;
    juce::File settingsPath = folder.file ("selkirt.settings");
    juce::File storeFolder = folder.file ("data/credentials");
    std::unique_ptr<settings::SettingsFile> file;
    std::unique_ptr<remote_media::RemoteSettings> remote;

    void open()
    {
        remote.reset();
        file.reset();
        file = std::make_unique<settings::SettingsFile> (settings::CmdLineOptions(), settingsPath);
        remote = std::make_unique<remote_media::RemoteSettings> (
            file.get(), std::make_unique<remote_media::FileCredentialStore> (storeFolder));
        file->load (false, false);
        file->load (true, true);
    }

    /** The text the settings file on disk holds under the key. */
    juce::String storedInFile (const juce::String& key)
    {
        auto root = juce::parseXML (settingsPath);
        if (root == nullptr)
            return "(no file)";
        auto* entry = root->getChildByAttribute ("name", key);
        if (entry == nullptr)
            return "(no entry)";
        // An XML value is kept as the entry's child element, any other text as its "val".
        auto* element = entry->getFirstChildElement();
        return element != nullptr
                   ? element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                   : entry->getStringAttribute ("val");
    }
};

int modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int)(info.st_mode & 0777) : -1;
}

// The settings know the twelve token ids and no other of their block, each hidden, persistent and empty.
TEST (RemoteSettingsTest, TheTwelveTokenSettings)
{
    TokenFixture f;
    f.open();
    const char* keys[] = {"YoutubeAuthToken",  "DriveAuthToken",         "SoundcloudAuthToken",
                          "MixcloudAuthToken", "DropboxAuthToken",       "DailymotionAuthToken",
                          "DeezerAuthToken",   "BeatsmusicAuthToken",    "FacebookAuthToken",
                          "SpotifyAuthToken",  "SpotifyLegacyAuthToken", "RdioAuthToken"};
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (keys[i]);
        const auto setting = f.file->getSetting (kYoutube + i);
        EXPECT_TRUE (setting.isDeclared());
        EXPECT_TRUE (setting.isHidden());
        EXPECT_TRUE (setting.isPersistent());
        EXPECT_EQ (keys[i], setting.getName());
        EXPECT_EQ (juce::String(), f.file->getValueCopy (kYoutube + i).toString());
    }
    EXPECT_FALSE (f.file->getSetting (kRdio + 1).isDeclared());
    EXPECT_FALSE (f.file->getSetting (kYoutube - 1).isDeclared());
}

// A document a settings file carries moves into the store on its first read, and the file's next save
// carries the key empty.
TEST (RemoteSettingsTest, ATokenInTheSettingsFileMovesToTheStore)
{
    TokenFixture f;
    const juce::String document = "<SOUNDCLOUD><VALUE name=\"access_token\" val=\"secret-1\"/></SOUNDCLOUD>";
    f.open();
    f.file->setValue (kSoundcloud, settings::PropertyValue (document));
    ASSERT_TRUE (f.file->saveIfNeeded().wasOk());
    ASSERT_EQ (document, f.storedInFile ("SoundcloudAuthToken"));

    f.open();
    EXPECT_EQ (document, f.remote->getText (kSoundcloud));
    EXPECT_EQ (juce::String(), f.file->getValueCopy (kSoundcloud).toString());
    EXPECT_EQ (document, f.storeFolder.getChildFile ("SoundcloudAuthToken").loadFileAsString());
    ASSERT_TRUE (f.file->saveIfNeeded().wasOk());
    EXPECT_EQ (juce::String(), f.storedInFile ("SoundcloudAuthToken"));

    f.open();
    EXPECT_EQ (document, f.remote->getText (kSoundcloud));
}

// Texts written are read back at once, without a save, kept in owner-only files; reading nothing makes
// nothing; the empty text deletes the item.
TEST (RemoteSettingsTest, TheStoreKeepsTextsForTheUserOnly)
{
    TokenFixture f;
    f.open();
    EXPECT_EQ (juce::String(), f.remote->getText (kYoutube));
    EXPECT_FALSE (f.storeFolder.exists());

    f.remote->setText (kYoutube, "<GOOGLE token=\"a\"/>");
    f.remote->setText (kRdio, "rdio");
    EXPECT_EQ ("<GOOGLE token=\"a\"/>", f.remote->getText (kYoutube));
    EXPECT_EQ ("rdio", f.remote->getText (kRdio));
    EXPECT_EQ (0700, modeOf (f.storeFolder));
    EXPECT_EQ (0600, modeOf (f.storeFolder.getChildFile ("YoutubeAuthToken")));

    f.remote->setText (kYoutube, "<GOOGLE token=\"b\"/>");
    EXPECT_EQ ("<GOOGLE token=\"b\"/>", f.remote->getText (kYoutube));
    f.remote->setText (kRdio, {});
    EXPECT_EQ (juce::String(), f.remote->getText (kRdio));
    EXPECT_EQ ("YoutubeAuthToken",
               f.storeFolder.findChildFiles (juce::File::findFiles, false, "*").getFirst().getFileName());
    EXPECT_EQ (juce::String(), f.remote->getText (kRdio + 1));
}

// The file store takes account names only, never a path, and without a folder keeps nothing.
TEST (RemoteSettingsTest, TheFileStoreTakesAccountNamesOnly)
{
    testing_support::TempDirectory folder;
    remote_media::FileCredentialStore store (folder.file ("credentials"));
    for (const char* name : {"../escape", "a/b", "", ".hidden", "with space"})
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (store.write (name, "secret"));
        EXPECT_FALSE (store.read (name).has_value());
    }
    remote_media::FileCredentialStore nowhere{juce::File()};
    EXPECT_FALSE (nowhere.write ("Good_Name-1", "x"));
    EXPECT_TRUE (store.write ("Good_Name-1", "x"));
    EXPECT_EQ ("x", store.read ("Good_Name-1").value_or ("(none)"));
    // Only the one file, in the store's folder, and nothing beside the folder.
    EXPECT_EQ (1, folder.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories));
    const auto files = folder.file ("credentials").findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_EQ (1, files.size());
    EXPECT_EQ ("Good_Name-1", files[0].getFileName());
}

// A "credentials" link to another folder is refused before anything changes: no secret is written, and
// the folder it points to keeps its mode.
TEST (RemoteSettingsTest, TheFileStoreRefusesALinkedFolderWithoutNarrowingItsTarget)
{
    testing_support::TempDirectory folder;
    const auto target = folder.file ("elsewhere");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_EQ (0, ::chmod (target.getFullPathName().toRawUTF8(), 0755));
    ASSERT_TRUE (target.createSymbolicLink (folder.file ("credentials"), false));

    remote_media::FileCredentialStore store (folder.file ("credentials"));
    EXPECT_FALSE (store.write ("Good_Name-1", "x"));
    struct stat info
    {
    };
    ASSERT_EQ (0, ::stat (target.getFullPathName().toRawUTF8(), &info));
    EXPECT_EQ (0755, info.st_mode & 0777);
    EXPECT_EQ (0, target.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
}

// Tokens left in the old folder move to the new one once, none lost: one already in the new folder is
// kept, and the old folder goes once empty.
TEST (RemoteSettingsTest, TokensOfTheOldFolderMoveToTheNewOneOnce)
{
    testing_support::TempDirectory folder;
    const auto oldFolder = folder.file ("Videos/credentials");
    const auto newFolder = folder.file ("share/Selkirt/credentials");
    {
        remote_media::FileCredentialStore old (oldFolder);
        ASSERT_TRUE (old.write ("YoutubeAuthToken", "Y"));
        ASSERT_TRUE (old.write ("DailymotionAuthToken", "old D"));
        ASSERT_TRUE (remote_media::FileCredentialStore (newFolder).write ("DailymotionAuthToken", "new D"));
    }
    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE (start);
        const auto store = remote_media::FileCredentialStore::openFallback (newFolder, oldFolder);
        EXPECT_EQ ("Y", store->read ("YoutubeAuthToken").value_or ("(none)"));
        EXPECT_EQ ("new D", store->read ("DailymotionAuthToken").value_or ("(none)"));
        EXPECT_FALSE (oldFolder.exists());
    }
}

// The process's instance is made once and made anew after shut-down.
TEST (RemoteSettingsTest, OneInstanceUntilShutDown)
{
    auto* first = remote_media::RemoteSettings::getInstance();
    ASSERT_NE (nullptr, first);
    EXPECT_EQ (first, remote_media::RemoteSettings::getInstance());
    remote_media::RemoteSettings::shutdown();
    auto* second = remote_media::RemoteSettings::getInstance();
    ASSERT_NE (nullptr, second);
    remote_media::RemoteSettings::shutdown();
}

} // namespace sharing_remote_settings_test
