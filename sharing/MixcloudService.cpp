/*
 * Connects Mixcloud's token, forms and upload task to the steps shared by the services. An upload
 * starts in startUpload, runs in performUpload on a worker, and is presented by handleAsyncUpdate
 * on the message thread. `uploadTask` links these stages: while it is set, another upload is
 * refused, and presenting the result releases it.
 */
#include "sharing/MixcloudService.h"

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceTask.h"

namespace remote_media
{

void MixcloudUploadDetailsForm::resized()
{
    // The base lays out everything first; the bounds below then replace its placement of these
    // three widgets.
    UploadDetailsForm::resized();
    // `b` is half of what two margins and a gap of 20 leave: a width of 400 gives 170, so the
    // buttons span 20 to 190 and 210 to 380.
    const int w = getWidth(), h = getHeight(), b = (w - 60) / 2;
    descriptionEditor.setBounds (20, 286, w - 40, h - 356);
    okButton.setBounds (20, h - 50, b, 30);
    cancelButton.setBounds (b + 40, h - 50, b, 30);
}

MixcloudService::MixcloudService (const juce::StringPairArray& configuration) : infos (configuration)
{
    // Without settings the token starts from an empty document.
    auto* settings = getTokenSettings();
    authInfo = std::make_unique<MixcloudAuthToken> (
        infos, settings != nullptr ? settings->getText (kTokenSettingId) : "");
    acceptedExtensions = {"ogg", "mp3", "mp4"};
}

MixcloudService::~MixcloudService()
{
    // A pending update would present a result through a half-destroyed service, and the task holds
    // a reference to the token, so both go before the token does.
    cancelPendingUpdate();
    uploadTask.reset();
    // The token uses the description, which goes after the base's members.
    authInfo.reset();
}

void MixcloudService::login (bool store, bool openBrowserAtOnce, LoginDone done)
{
    runLoginSteps ([this] { return std::make_unique<MixcloudLoginForm> (infos, authInfo.get()); }, store,
                   openBrowserAtOnce, kTokenSettingId, std::move (done));
}

void MixcloudService::logout()
{
    authInfo->logout();
    storeTokenDocument (kTokenSettingId);
}

UploadResult MixcloudService::startUpload (const UploadDetails& details)
{
    if (uploadTask != nullptr)
        return UploadResult::getFailedResult();

    // A copy for the form to edit, which leaves the caller's details untouched and applies
    // Mixcloud's tag limit.
    auto edited = std::make_shared<MixcloudUploadDetails> (details);
    runUploadSteps<MixcloudUploadDetailsForm> (infos, getToken(), edited, mixcloudDetails, uploadTask,
                                               kTokenSettingId);
    return UploadResult (true);
}

void MixcloudService::performUpload (ServiceTask& task)
{
    if (uploadTask == nullptr)
        return;
    // Copied out of the task and stored before the update is triggered, so the message thread
    // finds it complete.
    uploadResult = uploadTask->run (mixcloudDetails, &task);
    triggerAsyncUpdate();
}

void MixcloudService::handleAsyncUpdate()
{
    // Like every service, the result opens at once when asked: a failed upload is always reported.
    const auto* finished = uploadTask != nullptr ? uploadTask->getServiceTask() : nullptr;
    presentUploadResult (infos, uploadResult, finished, mixcloudDetails.showResult,
                         [this] { uploadTask.reset(); });
}

bool MixcloudService::deliverCodeToLoginForm (const juce::String& code)
{
    // Naming the exact form type keeps the code from reaching another service's login form.
    return LoginForm::deliverToModalForm<MixcloudLoginForm> (code);
}

bool MixcloudService::handleAuthCallback (const juce::URL& url)
{
    return handleCodeCallback (url, "mixcloud/", kTokenSettingId);
}

} // namespace remote_media
