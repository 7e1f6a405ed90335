/*
 * Connects the program to YouTube for login, upload and playing watch links. An upload starts with
 * the details form, runs as a task in performUpload, and comes back through an async update that
 * presents the result on the message thread. The task object marks an upload in progress, so
 * startUpload refuses another until the presentation step has released it. Links take a separate
 * path: getRemoteTracks turns a watch link into a track with an internal address, and
 * getRemoteTrackURL later turns that address into a stream.
 */
#include "sharing/YoutubeService.h"

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/ServiceTask.h"
#include "sharing/UploadResultDialog.h"

namespace remote_media
{

namespace
{
    /** The parameters of a query string, decoded. */
    juce::StringPairArray decodeQuery (const juce::String& query)
    {
        // The made-up address only lets juce::URL split and unescape the query; nothing is
        // requested from it.
        const juce::URL placeholder ("http://placeholder.invalid/?" + query);
        juce::StringPairArray values;
        // The first value of a repeated name wins, so "a=1&a=2" gives 1; without the check, set()
        // would overwrite it with 2.
        for (int i = 0; i < placeholder.getParameterNames().size(); ++i)
            if (!values.containsKey (placeholder.getParameterNames()[i]))
                values.set (placeholder.getParameterNames()[i], placeholder.getParameterValues()[i]);
        return values;
    }
} // namespace

YoutubeUploadDetailsForm::YoutubeUploadDetailsForm (YoutubeServiceInfos& youtubeInfos,
                                                    YoutubeUploadDetails* edited, AuthInfo* authToken)
    : UploadDetailsForm (
          youtubeInfos, edited, authToken,
          Kind{false,
               true,
               true,
               {juce::translate ("Public"), juce::translate ("Unlisted"), juce::translate ("Private")},
               "youtubeLogo"}),
      youtubeDetails (*edited), sharingLink (juce::translate ("Enable Facebook and Twitter"),
                                             juce::URL (youtubeInfos.webOrigin + "/account_sharing"))
{
    sharingLink.setFont (juce::Font (11.0f), false, juce::Justification::centred);
    addAndMakeVisible (sharingLink);
    // A virtual call made while the base is being constructed cannot reach this class's resized(),
    // so the layout is done here, once the link exists.
    resized();
}

void YoutubeUploadDetailsForm::resized()
{
    UploadDetailsForm::resized();
    // The 60 is two outer margins and the gap between the buttons, 20 each. At a width of 400 both
    // buttons are 170 wide, starting at 20 and 210.
    const int w = getWidth(), h = getHeight(), half = (w - 60) / 2;
    if (userImage != nullptr)
        userImage->setBounds (20, 174, 30, 30);
    username.setBounds (55, 174, w - 140, 30);
    titleEditor.setBounds (20, 214, w - 40, 20);
    tagsEditor.setBounds (20, 240, w - 40, 34);
    // The height leaves the editor's bottom at h - 124, 12 above the privacy row. A form 410 high
    // or less leaves the description no room.
    descriptionEditor.setBounds (20, 286, w - 40, h - 410);
    privacy.setBounds (20, h - 112, w - 40, 20);
    sharingLink.setBounds (20, h - 72, w - 40, 14);
    okButton.setBounds (20, h - 42, half, 30);
    cancelButton.setBounds (half + 40, h - 42, half, 30);
}

void YoutubeUploadDetailsForm::privacyChanged (int selectedId)
{
    // The ids count from 1 in the order of the labels given to the constructor, so the two lists
    // must change together. An id other than 1 or 2 falls to the most closed choice.
    youtubeDetails.privacyStatus = selectedId == 1 ? "public" : selectedId == 2 ? "unlisted" : "private";
}

YoutubeService::YoutubeService (const juce::StringPairArray& configuration) : infos (configuration)
{
    // Without token settings the token starts from an empty document.
    auto* settings = getTokenSettings();
    authInfo = std::make_unique<GoogleAuthToken> (
        infos, settings != nullptr ? settings->getText (kTokenSettingId) : "");
    acceptedExtensions = {"vob",    "mov",  "m4v", "mp4", "mpeg4", "avi", "wmv",
                          "mpegps", "mpeg", "mpg", "flv", "3gpp",  "3gp", "webm"};
}

YoutubeService::~YoutubeService()
{
    // The update is cancelled first, so that no result is presented from a half-destroyed service.
    // The task goes before the token because it holds a reference to it.
    cancelPendingUpdate();
    uploadTask.reset();
    // The token uses the description, which goes before the base's members.
    authInfo.reset();
}

void YoutubeService::login (bool store, bool openBrowserAtOnce, LoginDone done)
{
    runLoginSteps ([this] { return std::make_unique<GoogleLoginForm> (infos, authInfo.get()); }, store,
                   openBrowserAtOnce, kTokenSettingId, std::move (done));
}

UploadResult YoutubeService::startUpload (const UploadDetails& details)
{
    // The running task reads the details and fills the result: a second upload waits for its end.
    if (uploadTask != nullptr)
        return UploadResult::getFailedResult();

    // The form keeps a reference to these details, so they are shared rather than left on this
    // call's stack.
    auto edited = std::make_shared<YoutubeUploadDetails> (details);
    edited->categoryId = 10;
    runUploadSteps<YoutubeUploadDetailsForm> (infos, getToken(), edited, youtubeDetails, uploadTask,
                                              kTokenSettingId,
                                              [this]
                                              {
                                                  // Logging out comes first, so the document stored
                                                  // afterwards is that of the logged-out token.
                                                  authInfo->logout();
                                                  storeTokenDocument (kTokenSettingId);
                                              });
    // This says nothing about the upload's outcome, which arrives later through handleAsyncUpdate.
    return UploadResult (true);
}

void YoutubeService::performUpload (ServiceTask& task)
{
    if (uploadTask == nullptr)
        return;
    // The result is copied into the service because the task's own goes away with the task. The
    // update is triggered only after the copy, so the handler finds it complete.
    uploadResult = uploadTask->run (youtubeDetails, &task);
    triggerAsyncUpdate();
}

void YoutubeService::handleAsyncUpdate()
{
    const auto* finished = uploadTask != nullptr ? uploadTask->getServiceTask() : nullptr;
    // Releasing the task is what lets startUpload accept the next upload.
    presentUploadResult (infos, uploadResult, finished, youtubeDetails.showResult,
                         [this] { uploadTask.reset(); });
}

bool YoutubeService::deliverCodeToLoginForm (const juce::String& code)
{
    return LoginForm::deliverToModalForm<GoogleLoginForm> (code);
}

bool YoutubeService::handleAuthCallback (const juce::URL& url)
{
    return handleServiceAuthCallback (url, "youtube/", "code", kTokenSettingId, getTokenSettings());
}

RemoteTrackList YoutubeService::getRemoteTracks (const juce::String& path, bool, bool, const juce::String&,
                                                 int, int, RequestProgressCallback, void*)
{
    RemoteTrackList list;
    // Anything but a web address gives an empty list without a request.
    if (!path.startsWith ("http"))
        return list;

    const juce::URL link (path);
    const auto index = link.getParameterNames().indexOf ("v");
    const auto id = index >= 0 ? link.getParameterValues()[index] : juce::String();
    const auto feed = juce::JSON::parse (
        // The id comes from the user's link: escaped, it stays one segment of the feed's path.
        readURLAsText (juce::URL::createWithoutParsing (infos.feedOrigin + "/feeds/api/videos/" +
                                                        juce::URL::addEscapeChars (id, true) +
                                                        "?fields=title,author&alt=json"),
                       false));
    const auto entry = feed["entry"];

    RemoteTrack track;
    track.service = this;
    track.identityUrl = "remote-track://" + getName() + "/id/" + id;
    // getRemoteTrackURL expects this form, with the id straight after the name; the identity
    // address has an extra "/id/" and would not cut down to the bare id.
    track.url = track.playableUrl = "remote-track://" + getName() + "/" + id;
    track.title = entry["title"]["$t"].toString();
    const auto authors = entry["author"];
    track.properties.set ("artist",
                          authors.isArray() && authors.size() > 0 ? authors[0]["name"]["$t"] : juce::var());
    track.properties.set ("title", track.title);
    list.tracks.add (track);
    return list;
}

juce::URL YoutubeService::getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String&)
{
    // Cuts the scheme, the service's name and one slash: for a seven-letter name 15 + 7 + 1 = 23
    // characters, leaving the video id.
    const auto skipped = juce::String ("remote-track://").length() + getName().length() + 1;
    return juce::URL::createWithoutParsing (resolve (remoteTrackUrl.substring (skipped), {}));
}

juce::String YoutubeService::resolve (const juce::String& videoId, const juce::String& wantedType) const
{
    const auto info = decodeQuery (readURLAsText (
        juce::URL::createWithoutParsing (infos.webOrigin + "/get_video_info?video_id=" + videoId +
                                         "&el=vevo&el=embedded&asv=2&sts=15902"),
        false));
    if (info["status"] == "fail")
        return {};

    juce::String result;
    // The reply is a query string holding a list of further query strings, so each entry is
    // decoded a second time. Commas inside single quotes do not split an entry.
    const auto entries = juce::StringArray::fromTokens (info["url_encoded_fmt_stream_map"], ",", "'");
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto entry = decodeQuery (entries[i]);
        // The first entry is the fallback and each later match replaces the result. With types A,
        // B, A, B and B wanted, the fourth entry's address is returned.
        if (i == 0 || entry["type"] == wantedType)
            result = juce::URL (entry["url"]).toString (true);
    }
    return result;
}

} // namespace remote_media
