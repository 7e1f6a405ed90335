/*
 * Checks the Mixcloud service against a local server that records requests and plays back canned
 * replies. The fixture prepares upload details, a fake token reply and a fake upload reply; the
 * tests change what they need before acting. Some go through the service, with its login and
 * details forms as modal windows, while others run the upload task directly and read back the
 * recorded request. Stored tokens have to be set before the service is started, and the token's
 * background thread has to be idle before requests are counted. The artwork folder and the file
 * chooser are static, so they are shared beyond one test and reset after it.
 */
#include "sharing/MixcloudService.h"
#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/UploadResultDialog.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/MediaTools.h"
#include "sharing/tests/support/ServiceTestSupport.h"
#include "sharing/tests/support/SoundcloudTestSupport.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_mixcloud_test
{

using namespace sharing_form_testing;
using remote_media::MixcloudService;
using remote_media::MixcloudUploadDetails;
using remote_media::ServiceManager;
using sharing_recording::Raw;
using sharing_recording::RecordingServer;
using sharing_soundcloud_testing::partNamesOf;
using sharing_soundcloud_testing::partValueOf;
using testing_support::waitUntil;

/** Mixcloud enabled on the recording server, its tokens in a folder of the test. */
struct MixcloudTest : sharing_service_testing::ServiceOnServerTest
{
    MixcloudTest() : ServiceOnServerTest ("Mixcloud") {}

    // Filled by SetUp, altered by the tests and read by run at the moment of the call, so a change
    // between two runs affects the second one.
    MixcloudUploadDetails details;
    sharing_youtube_testing::RunningTask runner;

    void SetUp() override
    {
        ServiceOnServerTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone; without this check
        // the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Pointing the static folder into the test's own one lets the tests count leftover artwork
        // files there.
        remote_media::UploadTask::artworkFolder = folder.getFolder();
        server.reply ("/oauth/access_token", "200 OK\n\n{\"access_token\":\"N\"}");
        // The key is a path: the View link is the server's origin followed by it, and the Edit
        // link adds "edit" to that.
        server.reply ("/upload/", "200 OK\n\n{\"result\":{\"success\":true,\"key\":\"/u/show/\"}}");
        // Source and upload file are the same here, so the text "AUDIO" reaches the request
        // unchanged although it is no real Ogg data. The WAV test sets two different paths to
        // bring in a conversion.
        details.filePath = details.sourceFilePath = folder.file ("take.ogg").getFullPathName();
        juce::File (details.filePath).replaceWithText ("AUDIO");
        // These characters have a meaning in queries and URL-encoded forms; the multipart body
        // must carry them as they are.
        details.title = "T&=#";
        details.description = "D";
        details.tags = {"a", "b"};
        // Numbered after the two tags above, so "c" is expected in the field tags-2-tag.
        details.extraTags = {"c", "d"};
    }
    void TearDown() override
    {
        ServiceOnServerTest::TearDown();
        // The statics outlive the fixture: left set, they would hand the next test a folder and a
        // chooser belonging to this one.
        remote_media::UploadTask::artworkFolder = juce::File();
        remote_media::UploadDetailsForm::chooseArtworkFile = nullptr;
    }

    juce::StringPairArray configuration()
    {
        return sharing_service_testing::enabledOnServer (server, "MIXCLOUD",
                                                         {"WEB_ORIGIN", "API_ORIGIN", "REDIRECT_ORIGIN"});
    }

    // A test that wants to be logged in writes its token document to the settings first, then
    // calls this.
    core::Ref<remote_media::Service> start()
    {
        return sharing_service_testing::startService (configuration(), "Mixcloud");
    }

    MixcloudService& mixcloud (const core::Ref<remote_media::Service>& service)
    {
        // The cast result is dereferenced directly, so the reference passed in must hold a
        // MixcloudService and not be null.
        return *dynamic_cast<MixcloudService*> (service.get());
    }

    /** Runs the upload recipe of the details with the service's token; the result. */
    remote_media::MixcloudUploadResult run (MixcloudService& service)
    {
        // Builds the task itself, past the login and details forms, so it works without a stored
        // token too. The result is there when the call returns.
        remote_media::MixcloudUploadTask task (service.getServiceInfos(), service.getToken());
        return task.run (details, &runner);
    }

    /** The requests so far whose request line starts with the text. */
    juce::Array<int> requestsStartingWith (const juce::String& start)
    {
        juce::Array<int> found;
        // Requests are numbered from 1, so server.count() is also the number of the latest one.
        // The numbers returned can go straight to server.request and server.bytes.
        for (int i = 1; i <= server.count(); ++i)
            if (Raw (server.request (i)).line.startsWith (start))
                found.add (i);
        return found;
    }
};

// The service's fixed answers; logout asks nothing and stores an empty token; a code arriving while the
// login shows completes it, one for another service is declined.
TEST_F (MixcloudTest, TheServiceLogsInThroughItsFormAndOutWithoutARequest)
{
    auto service = start();
    ASSERT_NE (nullptr, service) << "enabled by the configuration";
    EXPECT_EQ (juce::StringArray ({"ogg", "mp3", "mp4"}), service->getAcceptedExtensions());
    EXPECT_EQ (4, service->getKindMask());
    EXPECT_EQ (5, MixcloudUploadDetails (remote_media::UploadDetails()).maxTags);

    // Starts as false so that the check below also fails if the login form's step does not run.
    bool declined = false;
    const int loggedIn = runUntilTold (
        [&] (auto told) { service->login (true, false, [told] (bool in) { told (in ? 1 : 0); }); },
        {onModal<remote_media::MixcloudLoginForm> (
            [&] (auto&)
            {
                // The foreign code comes first, while the login is still waiting; the accepted
                // code after it ends the login.
                declined = !service->handleAuthCallback (juce::URL ("selkirt://auth/dailymotion/?code=x"));
                EXPECT_TRUE (service->handleAuthCallback (juce::URL ("selkirt://auth/mixcloud/?code=abc")));
            })});
    EXPECT_TRUE (declined);
    EXPECT_EQ (1, loggedIn);
    // One exchange for two codes: the declined one caused no token request.
    ASSERT_EQ (1, requestsStartingWith ("POST /oauth/access_token").size());
    EXPECT_TRUE (Raw (server.request (requestsStartingWith ("POST /oauth/access_token")[0]))
                     .body.startsWith ("code=abc&"));
    EXPECT_EQ ("N", mixcloud (service).getToken().getAccessToken (true));
    // A request still under way on the token's thread would otherwise arrive after the count below
    // is taken and look like one made by logout.
    EXPECT_TRUE (waitUntil ([&] { return !mixcloud (service).getToken().isThreadRunning(); }));

    const auto before = server.count();
    service->logout();
    EXPECT_TRUE (waitUntil ([&] { return !mixcloud (service).getToken().isThreadRunning(); }));
    EXPECT_EQ (before, server.count());
    const auto stored =
        remote_media::AuthInfo::readTokenDocument (tokens.getText (MixcloudService::kTokenSettingId));
    // An empty value read from the parsed document could also mean that the key is absent; the raw
    // text shows that the entry is there and empty.
    EXPECT_TRUE (
        tokens.getText (MixcloudService::kTokenSettingId).contains ("name=\"access_token\" val=\"\""));
    EXPECT_EQ ("", stored["access_token"]);
}

// The login's window comes up and login returns at once, without a loop of its own; shutting the manager
// down while it is up takes the form and its window down and tells the login nothing.
TEST_F (MixcloudTest, ShuttingTheManagerDownTakesALoginThatIsUpDown)
{
    auto service = start();
    bool told = false;
    service->login (true, false, [&told] (bool) { told = true; });
    auto* form = modalForm<remote_media::MixcloudLoginForm>();
    ASSERT_NE (nullptr, form) << "the login is up once login returned";
    // Gives up the test's own reference first, so that it does not keep the service alive through
    // the shutdown.
    service = nullptr;
    EXPECT_TRUE (shutdownTakesDown (*form));
    EXPECT_FALSE (told);
}

// An upload's window comes up, the login's when logged out, the details' when logged in, and upload
// returns at once; shutting the manager down while it is up takes the form and its window down, and
// nothing uploads.
TEST_F (MixcloudTest, ShuttingTheManagerDownTakesTheUploadsFormDown)
{
    const struct
    {
        const char* name;
        juce::String storedToken;
        // The two forms have different types, so each case brings its own lookup, returned as a
        // plain component.
        std::function<juce::Component*()> form;
    } cases[] = {{"logged out", {}, [] { return modalForm<remote_media::MixcloudLoginForm>(); }},
                 {"logged in", sharing_soundcloud_testing::documentOf ("A"),
                  [] { return modalForm<remote_media::MixcloudUploadDetailsForm>(); }}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tokens.setText (MixcloudService::kTokenSettingId, c.storedToken);
        auto service = start();
        EXPECT_TRUE (waitUntil ([&] { return !mixcloud (service).getToken().isThreadRunning(); }));
        // Not failed means here that the form was opened; nothing has been sent yet.
        EXPECT_FALSE (service->upload (details).failed);
        auto* form = c.form();
        ASSERT_NE (nullptr, form) << "the form is up once upload returned";
        service = nullptr;
        EXPECT_TRUE (shutdownTakesDown (*form));
        EXPECT_TRUE (requestsStartingWith ("POST /upload/").isEmpty());
    }
}

// One multipart form to the upload address with the token in its query: name, description, the tags
// numbered on, three fields per section, then the audio and the picture; success gives View and Edit.
TEST_F (MixcloudTest, TheMixGoesAsOneFormWithItsSections)
{
    // The ampersand would split the query if it were not escaped, hence A%26b in the request line.
    tokens.setText (MixcloudService::kTokenSettingId, sharing_soundcloud_testing::documentOf ("A&b"));
    auto service = start();
    details.slides.add ({});
    details.slides.getReference (0).text1 = "Art & ist";
    details.slides.getReference (0).text2 = "Song=1";
    // Start times are sent in whole seconds, cut off and not rounded: 61999 ms gives 61, not 62.
    details.slides.getReference (0).startMs = 61999;
    // Halved twice, from 4000 × 3000 to 2000 × 1500 and then 1000 × 750, which is the size
    // expected below.
    details.artwork = juce::Image (juce::Image::RGB, 4000, 3000, true);
    EXPECT_TRUE (waitUntil ([&] { return !mixcloud (service).getToken().isThreadRunning(); }));
    const auto result = run (mixcloud (service));
    // The stored grant's account may be asked for again while the upload runs: the upload is found by its
    // request line, not by its place among the requests.
    const auto uploads = requestsStartingWith ("POST /upload/");
    ASSERT_EQ (1, uploads.size());
    const Raw upload (server.request (uploads[0]));
    EXPECT_EQ ("POST /upload/?access_token=A%26b HTTP/1.1", upload.line);
    EXPECT_EQ (
        "name,description,tags-0-tag,tags-1-tag,tags-2-tag,tags-3-tag,sections-0-artist,sections-0-song,"
        "sections-0-start_time,mp3,picture",
        partNamesOf (upload.body));
    EXPECT_EQ ("T&=#", partValueOf (upload.body, "name"));
    EXPECT_EQ ("c", partValueOf (upload.body, "tags-2-tag"));
    EXPECT_EQ ("Art & ist", partValueOf (upload.body, "sections-0-artist"));
    EXPECT_EQ ("Song=1", partValueOf (upload.body, "sections-0-song"));
    EXPECT_EQ ("61", partValueOf (upload.body, "sections-0-start_time"));
    EXPECT_TRUE (
        upload.body.contains ("Content-Type: audio/mp3\r\nContent-Transfer-Encoding: binary\r\n\r\nAUDIO"));
    EXPECT_TRUE (upload.body.contains ("artwork.png\"\r\nContent-Type: image/*"));
    // The picture is binary, so its size is read from the request's raw bytes and not from its
    // text.
    EXPECT_EQ (std::make_pair (1000, 750), sharing_recording::pngSizeIn (server.bytes (uploads[0])));
    EXPECT_FALSE (result.failed);
    EXPECT_EQ (server.origin() + "/u/show/", result.links["View"]);
    EXPECT_EQ (server.origin() + "/u/show/edit", result.links["Edit"]);
    EXPECT_EQ (0, folder.getFolder().getNumberOfChildFiles (juce::File::findFiles, "*artwork.png"))
        << "the artwork file is gone";
}

// Artworks halve while both sides are too large; the default goes even with an artwork; no artwork sends
// no picture; the replies' failures.
TEST_F (MixcloudTest, ArtworksAndFailedReplies)
{
    auto service = start();
    const struct
    {
        int width, height;
        bool useDefault;
        std::pair<int, int> sent;
    } artworks[] = {{3000, 800, false, {3000, 800}},
                    {900, 900, false, {900, 900}},
                    {900, 900, true, {500, 500}},
                    {0, 0, false, {0, 0}}};
    for (const auto& a : artworks)
    {
        details.artwork =
            a.width > 0 ? juce::Image (juce::Image::RGB, a.width, a.height, true) : juce::Image();
        details.useDefaultArtwork = a.useDefault;
        run (mixcloud (service));
        // run has finished by now, so the latest request is its upload. Without a picture the size
        // found is 0 × 0.
        EXPECT_EQ (a.sent, sharing_recording::pngSizeIn (server.bytes (server.count()))) << a.width;
        EXPECT_EQ (a.width > 0, Raw (server.request (server.count())).body.contains ("name=\"picture\""));
    }
    EXPECT_EQ (0, folder.getFolder().getNumberOfChildFiles (juce::File::findFiles, "*artwork.png"));

    // Every reply has status 200, so failure is read from the body. An error object supplies
    // message and code, both empty if it lacks them; other bodies without success get the general
    // message, and an empty body counts as cancelled.
    const struct
    {
        const char* reply;
        const char* message;
        const char* code;
    } replies[] = {{"{\"error\":{\"message\":\"Bad\",\"type\":\"OAuthException\"}}", "Bad", "OAuthException"},
                   {"{\"error\":{}}", "", ""},
                   {"{\"result\":{\"success\":false}}", "Upload failled", ""},
                   {"[]", "Upload failled", ""},
                   {"not json", "Upload failled", ""},
                   {"", "Upload has been cancelled.", ""}};
    for (const auto& r : replies)
    {
        // Takes the place of the reply set before for this path.
        server.reply ("/upload/", juce::String ("200 OK\n\n") + r.reply);
        const auto result = run (mixcloud (service));
        EXPECT_TRUE (result.failed) << r.reply;
        EXPECT_EQ (r.message, result.message) << r.reply;
        EXPECT_EQ (r.code, result.code) << r.reply;
    }
}

// A WAV take goes as Ogg Vorbis and the made file is removed; a failed transcoding sends nothing.
TEST_F (MixcloudTest, AWavTakeGoesAsOggAndAFailedTranscodingSendsNothing)
{
    auto service = start();
    const auto wav = folder.file ("take.wav");
    ASSERT_TRUE (sharing_media_tools::makeSine (wav, 44100, 44100)) << "needs ffmpeg";
    details.sourceFilePath = wav.getFullPathName();
    // Names the file the conversion is to make; it does not exist yet.
    details.filePath = folder.file ("made.ogg").getFullPathName();
    const auto before = server.count();
    EXPECT_FALSE (run (mixcloud (service)).failed);
    ASSERT_EQ (before + 1, server.count());
    // Ogg pages begin with "OggS", so the converted file was sent and not the WAV, which begins
    // with "RIFF".
    EXPECT_TRUE (
        Raw (server.request (before + 1)).body.contains ("Content-Transfer-Encoding: binary\r\n\r\nOggS"));
    EXPECT_FALSE (juce::File (details.filePath).exists());

    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    const auto cut = folder.file ("cut.wav");
    // Half the bytes keep the header, which still announces the full length, so the conversion
    // starts from a damaged take.
    cut.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    details.sourceFilePath = cut.getFullPathName();
    const auto result = run (mixcloud (service));
    EXPECT_EQ ("Transcoding failed.", result.message);
    EXPECT_EQ (before + 1, server.count()) << "no request";
}

// The form's layout; a chosen 1200 × 800 picture becomes its 800 × 800 middle; with "showResult" the
// result window opens when the upload ends.
TEST_F (MixcloudTest, TheFormCropsThePictureAndTheResultOpens)
{
    tokens.setText (MixcloudService::kTokenSettingId, sharing_soundcloud_testing::documentOf ("A"));
    auto service = start();
    const auto picture = folder.file ("picture.png");
    {
        // The block closes the stream, so the picture is completely written before the form reads
        // it.
        juce::FileOutputStream stream (picture);
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 1200, 800, true), stream);
    }
    // Stands in for the file dialog, which would wait for a user.
    remote_media::UploadDetailsForm::chooseArtworkFile = [picture] { return picture; };
    remote_media::UploadDetails given = details;
    given.showResult = true;
    juce::Rectangle<int> description, ok;
    juce::Rectangle<int> artwork;
    juce::String resultText;
    bool resultShown = false;
    runWithSteps (
        [&]
        {
            EXPECT_FALSE (service->upload (given).failed);
            // Keeps messages running after upload has returned, until the last step has seen the
            // result window.
            waitUntil ([&] { return resultShown; });
            return 0;
        },
        {onModal<remote_media::MixcloudUploadDetailsForm> (
             [&] (auto& form)
             {
                 // A fixed size makes the bounds below predictable: 298 less a margin of 20 on
                 // both sides leaves the description 258 wide.
                 form.setSize (298, 572);
                 description = named<juce::Component> (form, "description")->getBounds();
                 ok = named<juce::Component> (form, "Ok")->getBounds();
                 // triggerClick delivers the click later, through the message queue, so the
                 // picture is examined in a separate step.
                 named<juce::Button> (form, "add")->triggerClick();
             }),
         onModal<remote_media::MixcloudUploadDetailsForm> (
             [&] (auto& form)
             {
                 artwork = named<juce::ImageComponent> (form, "trackImage")->getImage().getBounds();
                 named<juce::Button> (form, "Ok")->triggerClick();
             }),
         Step (
             []
             {
                 // With no modal component the cast gives null, so the step goes on waiting.
                 return dynamic_cast<remote_media::UploadResultDialog*> (
                            juce::Component::getCurrentlyModalComponent()) != nullptr;
             },
             [&]
             {
                 resultShown = true;
                 closeModal (0);
             })});
    EXPECT_EQ (juce::Rectangle<int> (20, 286, 258, 216), description);
    EXPECT_EQ (juce::Rectangle<int> (20, 522, 119, 30), ok);
    // Image bounds start at 0, 0, so this proves the size of the crop, not which part was cut out.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 800, 800), artwork);
    EXPECT_TRUE (resultShown);
    ASSERT_EQ (1, requestsStartingWith ("POST /upload/").size());
    EXPECT_EQ (std::make_pair (800, 800),
               sharing_recording::pngSizeIn (server.bytes (requestsStartingWith ("POST /upload/")[0])));
}

} // namespace sharing_mixcloud_test
