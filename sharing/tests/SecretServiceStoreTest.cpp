#include "sharing/SecretServiceStore.h"

#include "sharing/RemoteSettings.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"
#include "settings/CmdLineOptions.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sharing_secret_service_store_test
{

constexpr int kSoundcloud = (int)0xff050002;
constexpr int kYoutube = (int)0xff050000;

/** A session bus of its own, without activation, with an unlocked keyring on it: the process talks to
    it through DBUS_SESSION_BUS_ADDRESS until the keyring is gone. */
struct PrivateKeyring
{
    testing_support::TempDirectory folder;
    testing_support::StartedTool bus, keyring;
    juce::String address = "unix:path=" + folder.file ("bus").getFullPathName();

    bool start()
    {
        // No activation: only the unlocked keyring started here may own the secrets' name.
        folder.file ("services").createDirectory();
        const auto config = folder.file ("bus.conf");
        config.replaceWithText ("<busconfig><type>session</type><listen>" + address +
                                "</listen><auth>EXTERNAL</auth><servicedir>" +
                                folder.file ("services").getFullPathName() +
                                "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                                "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                "</busconfig>");
        if (!bus.start ({"dbus-daemon", "--nofork", "--config-file=" + config.getFullPathName()}) ||
            !testing_support::waitUntilWithoutMessageLoop ([&] { return folder.file ("bus").exists(); }))
            return false;
        ::setenv ("DBUS_SESSION_BUS_ADDRESS", address.toRawUTF8(), 1);
        folder.file ("data").createDirectory();
        folder.file ("runtime").createDirectory();
        folder.file ("password").replaceWithText ("pw");
        // env execs the keyring, so that ending the child ends the keyring; it reads its password on its
        // input.
        return keyring.start ({"env", "XDG_DATA_HOME=" + folder.file ("data").getFullPathName(),
                               "XDG_RUNTIME_DIR=" + folder.file ("runtime").getFullPathName(),
                               "gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                              {.input = folder.file ("password")}) &&
               testing_support::waitUntilWithoutMessageLoop (
                   [] { return remote_media::SecretServiceStore::isAvailable(); });
    }

    /** What the desktop's tool finds under the key, empty when nothing. */
    juce::String lookUp (const juce::String& key)
    {
        const auto tool = testing_support::runToolForOutput ({"secret-tool", "lookup", "service",
                                                              remote_media::SecretServiceStore::kServiceName,
                                                              "account", key},
                                                             {.withErrors = true});
        return tool.started ? tool.output : juce::String ("(no secret-tool)");
    }

    bool storeWithTool (const juce::String& key, const juce::String& secret)
    {
        // secret-tool reads the secret on its input: from a file, never through a shell's command line.
        const auto input = folder.file ("secret");
        return input.replaceWithText (secret) &&
               testing_support::runTool ({"secret-tool", "store", "--label=test", "service",
                                          remote_media::SecretServiceStore::kServiceName, "account", key},
                                         {.input = input});
    }

    ~PrivateKeyring()
    {
        keyring.stop();
        bus.stop();
        ::unsetenv ("DBUS_SESSION_BUS_ADDRESS");
    }
};

// The desktop store is the session's keyring when one answers: a token a settings file carries moves into
// it, texts written are read back at once and found by the desktop's tool, an item the tool stored is
// read, and the empty text deletes the item.
TEST (SecretServiceStoreTest, TokensLiveInTheSessionKeyring)
{
    PrivateKeyring keyring;
    ASSERT_TRUE (keyring.start())
        << "needs dbus-daemon, gnome-keyring and secret-tool (scripts/install-deps)";
    auto store = remote_media::CredentialStore::createDesktopStore();
    ASSERT_NE (nullptr, dynamic_cast<remote_media::SecretServiceStore*> (store.get()));

    testing_support::TempDirectory folder;
    const auto settingsPath = folder.file ("selkirt.settings");
    const juce::String document = "<SOUNDCLOUD><VALUE name=\"access_token\" val=\"secret-1\"/></SOUNDCLOUD>";
    {
        settings::SettingsFile file (settings::CmdLineOptions(), settingsPath);
        remote_media::RemoteSettings remote (
            &file, std::make_unique<remote_media::FileCredentialStore> (folder.file ("unused")));
        file.setValue (kSoundcloud, settings::PropertyValue (document));
        ASSERT_TRUE (file.saveIfNeeded().wasOk());
    }

    settings::SettingsFile file (settings::CmdLineOptions(), settingsPath);
    remote_media::RemoteSettings remote (&file, std::move (store));
    file.load (false, false);
    file.load (true, true);
    EXPECT_EQ (document, remote.getText (kSoundcloud));
    EXPECT_EQ (juce::String(), file.getValueCopy (kSoundcloud).toString());
    EXPECT_EQ (document, keyring.lookUp ("SoundcloudAuthToken"));

    EXPECT_EQ (juce::String(), remote.getText (kYoutube));
    remote.setText (kYoutube, "<GoogleAuth/>");
    EXPECT_EQ ("<GoogleAuth/>", remote.getText (kYoutube));
    EXPECT_EQ ("<GoogleAuth/>", keyring.lookUp ("YoutubeAuthToken"));

    ASSERT_TRUE (keyring.storeWithTool ("YoutubeAuthToken", "from the tool"));
    EXPECT_EQ ("from the tool", remote.getText (kYoutube));

    remote.setText (kYoutube, {});
    EXPECT_EQ (juce::String(), remote.getText (kYoutube));
    EXPECT_EQ (juce::String(), keyring.lookUp ("YoutubeAuthToken"));
}

} // namespace sharing_secret_service_store_test
