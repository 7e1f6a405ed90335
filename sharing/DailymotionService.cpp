/*
 * Connects the Dailymotion token, login form and upload task to the steps shared by services. One
 * upload runs at a time: startUpload sets it up, performUpload runs it and stores the result, and
 * handleAsyncUpdate presents that result on the message thread, then frees the task. Login, logout
 * and the callback use the same settings entry for the token document.
 */
#include "sharing/DailymotionService.h"

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceTask.h"

namespace remote_media
{

DailymotionService::DailymotionService (const juce::StringPairArray& configuration) : infos (configuration)
{
    auto* settings = getTokenSettings();
    // Without settings the token starts from an empty text, which it does not try to load.
    authInfo = std::make_unique<DailymotionAuthToken> (
        infos, settings != nullptr ? settings->getText (kTokenSettingId) : "");
    acceptedExtensions = {"vob",    "mov",  "m4v", "mp4", "mpeg4", "avi", "wmv",
                          "mpegps", "mpeg", "mpg", "flv", "3gpp",  "3gp", "webm"};
}

DailymotionService::~DailymotionService()
{
    cancelPendingUpdate();
    uploadTask.reset();
    // The token uses the description, which goes after the base's members.
    authInfo.reset();
}

void DailymotionService::login (bool store, bool openBrowserAtOnce, LoginDone done)
{
    runLoginSteps ([this] { return std::make_unique<DailymotionLoginForm> (infos, authInfo.get()); }, store,
                   openBrowserAtOnce, kTokenSettingId, std::move (done));
}

void DailymotionService::logout()
{
    authInfo->logout();
    // Stored after the grant is cleared, so that the saved document no longer carries the old
    // tokens.
    storeTokenDocument (kTokenSettingId);
}

UploadResult DailymotionService::startUpload (const UploadDetails& details)
{
    // A task still held means an upload is unfinished or its result not yet presented.
    if (uploadTask != nullptr)
        return UploadResult::getFailedResult();

    auto edited = std::make_shared<DailymotionUploadDetails> (details);
    // Set on the copy, leaving the caller's details unchanged.
    edited->channel = "music";
    runUploadSteps<DailymotionUploadDetailsForm> (infos, getToken(), edited, dailymotionDetails, uploadTask,
                                                  kTokenSettingId);
    return UploadResult (true);
}

void DailymotionService::performUpload (ServiceTask& task)
{
    if (uploadTask == nullptr)
        return;
    // The result is stored before the update is triggered, as handleAsyncUpdate reads it.
    uploadResult = uploadTask->run (dailymotionDetails, &task);
    triggerAsyncUpdate();
}

void DailymotionService::handleAsyncUpdate()
{
    // Points into the upload task, so it is valid only until the callback below resets that task.
    const auto* finished = uploadTask != nullptr ? uploadTask->getServiceTask() : nullptr;
    presentUploadResult (infos, uploadResult, finished, dailymotionDetails.showResult,
                         [this] { uploadTask.reset(); });
}

bool DailymotionService::deliverCodeToLoginForm (const juce::String& code)
{
    return LoginForm::deliverToModalForm<DailymotionLoginForm> (code);
}

bool DailymotionService::handleAuthCallback (const juce::URL& url)
{
    return handleCodeCallback (url, "dailymotion/", kTokenSettingId);
}

} // namespace remote_media
