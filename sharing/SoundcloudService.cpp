/*
 * Connects the service to one upload at a time and lets the user edit its details first.
 * startUpload copies the details and hands them to the form, which writes each change straight
 * into that copy. performUpload then runs uploadTask with soundcloudDetails, stores the outcome in
 * uploadResult and triggers the async update, so that handleAsyncUpdate presents it on the message
 * thread. uploadTask doubles as the busy flag: while it is set, startUpload refuses.
 */
#include "sharing/SoundcloudService.h"

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/ServiceTask.h"
#include "sharing/UploadResultDialog.h"

namespace remote_media
{

SoundcloudUploadDetailsForm::SoundcloudUploadDetailsForm (SoundcloudServiceInfos& soundcloudInfos,
                                                          SoundcloudUploadDetails* edited,
                                                          AuthInfo* authToken)
    : UploadDetailsForm (
          soundcloudInfos, edited, authToken,
          Kind{
              true, true, true, {juce::translate ("Public"), juce::translate ("Private")}, "soundcloudLogo"}),
      soundcloudDetails (*edited), commentsToggle (juce::translate ("Post Tracklist as comments")),
      connectionsLink (juce::translate ("Enable Facebook and Twitter"),
                       juce::URL (soundcloudInfos.webOrigin + "/settings/connections"))
{
    // The component names stay untranslated while the shown texts go through translate, so a
    // lookup by name works in every language.
    commentsToggle.setName ("Post Tracklist as comments");
    commentsToggle.setToggleState (soundcloudDetails.postTracklistAsComments, juce::dontSendNotification);
    commentsToggle.addListener (this);
    connectionsLink.setName ("Enable Facebook and Twitter");
    connectionsLink.setFont (juce::Font (11.0f), false, juce::Justification::centred);
    addAndMakeVisible (commentsToggle);
    addAndMakeVisible (connectionsLink);
    // The user's tags are SoundCloud's own; the base tags play no part.
    tagsEditor.setText (soundcloudDetails.trackTags.joinIntoString (","), true);
    // The base constructor's setSize reaches only the base's resized, since this class did not
    // exist yet; without this call the toggle and the link would have no bounds.
    resized();
}

void SoundcloudUploadDetailsForm::resized()
{
    UploadDetailsForm::resized();
    // Two rows share the width with margins of 20. At 298 × 572, c is 158 and b is 119: the toggle
    // spans 20 to 178 and privacy 198 to 278, while Ok spans 20 to 139 and Cancel 159 to 278.
    const int w = getWidth(), h = getHeight(), c = (2 * w - 120) / 3, b = (w - 60) / 2;
    descriptionEditor.setBounds (20, 286, w - 40, h - 400);
    commentsToggle.setBounds (20, h - 102, c, 14);
    privacy.setBounds (c + 40, h - 102, w - c - 60, 14);
    connectionsLink.setBounds (20, h - 68, w - 40, 10);
    okButton.setBounds (20, h - 38, b, 30);
    cancelButton.setBounds (b + 40, h - 38, b, 30);
}

void SoundcloudUploadDetailsForm::privacyChanged (int selectedId)
{
    // Id 1 is the first choice, "Public", as the base numbers its items from 1; any other id, 0
    // for no selection included, gives "private".
    soundcloudDetails.sharing = selectedId == 1 ? "public" : "private";
}

void SoundcloudUploadDetailsForm::buttonClicked (juce::Button* button)
{
    if (button == &commentsToggle)
        soundcloudDetails.postTracklistAsComments = commentsToggle.getToggleState();
    else
        UploadDetailsForm::buttonClicked (button);
}

void SoundcloudUploadDetailsForm::textEditorTextChanged (juce::TextEditor& editor)
{
    // The base runs first because it splits the text and cuts it to the allowed count, leaving the
    // list in tags. The exchange then moves that list to trackTags and empties tags, so the same
    // words are not held twice.
    UploadDetailsForm::textEditorTextChanged (editor);
    if (&editor == &tagsEditor)
        soundcloudDetails.trackTags = std::exchange (soundcloudDetails.tags, {});
}

SoundcloudService::SoundcloudService (const juce::StringPairArray& configuration) : infos (configuration)
{
    // Settings may be absent, hence the null check. getToken casts authInfo without checking, so
    // it must hold a SoundcloudAuthToken for as long as the service lives.
    auto* settings = getTokenSettings();
    authInfo = std::make_unique<SoundcloudAuthToken> (
        infos, settings != nullptr ? settings->getText (kTokenSettingId) : "");
    acceptedExtensions = {"ogg", "mp2", "mp3", "aac", "amr", "wma", "mp4", "m4a"};
}

SoundcloudService::~SoundcloudService()
{
    // The order matters: a pending update would still reach for uploadTask, and the task holds a
    // reference to the token, so both go before authInfo.
    cancelPendingUpdate();
    uploadTask.reset();
    // The token uses the description, which goes before the base's members.
    authInfo.reset();
}

void SoundcloudService::login (bool store, bool openBrowserAtOnce, LoginDone done)
{
    runLoginSteps ([this] { return std::make_unique<SoundcloudLoginForm> (infos, authInfo.get()); }, store,
                   openBrowserAtOnce, kTokenSettingId, std::move (done));
}

void SoundcloudService::logout()
{
    // Logged out first, so that what is stored is the token's state after the logout.
    authInfo->logout();
    storeTokenDocument (kTokenSettingId);
}

UploadResult SoundcloudService::startUpload (const UploadDetails& details)
{
    // The running task reads the details and fills the result: a second upload waits for its end.
    if (uploadTask != nullptr)
        return UploadResult::getFailedResult();

    // A shared copy, so the form edits neither the caller's object nor one that ends with this
    // call.
    auto edited = std::make_shared<SoundcloudUploadDetails> (details);
    edited->extraTags.add (kSourceTag);
    runUploadSteps<SoundcloudUploadDetailsForm> (infos, getToken(), edited, soundcloudDetails, uploadTask,
                                                 kTokenSettingId);
    // Not the outcome of the upload, which arrives later in uploadResult.
    return UploadResult (true);
}

void SoundcloudService::performUpload (ServiceTask& task)
{
    if (uploadTask == nullptr)
        return;
    // The result is copied out of the task before the update is triggered, so handleAsyncUpdate
    // reads a complete one.
    uploadResult = uploadTask->run (soundcloudDetails, &task);
    triggerAsyncUpdate();
}

void SoundcloudService::handleAsyncUpdate()
{
    const auto* finished = uploadTask != nullptr ? uploadTask->getServiceTask() : nullptr;
    // The task is dropped by the callback and not here, because finished is taken from it; until
    // the callback runs, a new upload is refused.
    presentUploadResult (infos, uploadResult, finished, soundcloudDetails.showResult,
                         [this] { uploadTask.reset(); });
}

bool SoundcloudService::deliverCodeToLoginForm (const juce::String& code)
{
    return LoginForm::deliverToModalForm<SoundcloudLoginForm> (code);
}

bool SoundcloudService::handleAuthCallback (const juce::URL& url)
{
    return handleCodeCallback (url, "soundcloud/", kTokenSettingId);
}

} // namespace remote_media
