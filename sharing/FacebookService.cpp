/*
 * Joins the login, the share form and the background upload into one flow. A share goes from
 * startUpload through a login check to the form; an accepted form copies the edited details and
 * launches a task, whose result returns to the message thread through the async update. A share
 * that finds no grant is parked in pendingDetails and restarted when the program's own browser
 * hands over an access token. uploadTask marks a share as running, from the accepted form until
 * its result has been presented.
 */
#include "sharing/FacebookService.h"

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceTask.h"

namespace remote_media
{

// infos is declared before uploadResult, so its webOrigin is already filled when the result copies
// it.
FacebookService::FacebookService (const juce::StringPairArray& configuration)
    : infos (configuration), uploadResult (infos.webOrigin)
{
    auto* settings = getTokenSettings();
    authInfo = std::make_unique<FacebookAuthToken> (
        infos, settings != nullptr ? settings->getText (kTokenSettingId) : "");
    // This direct route passes true, which is what lets the browser's access token in;
    // handleAuthCallback passes false for the same kind of address.
    getToken().setHandOver ([this] (const juce::URL& url) { handleCallback (url, true); });
    acceptedExtensions = {"", "*"};
}

FacebookService::~FacebookService()
{
    // A result still queued must not be presented by a half-destroyed service. The task goes
    // before the token because it holds a reference to it.
    cancelPendingUpdate();
    uploadTask.reset();
    // The token uses the description, which goes after the base's members.
    authInfo.reset();
}

void FacebookService::login (bool storeToken, bool, LoginDone done)
{
    loginAfterLogout (storeToken, {}, std::move (done));
}

void FacebookService::loginAfterLogout (bool storeToken, const juce::String& previousAccessToken,
                                        LoginDone done)
{
    const auto end = [this, storeToken, done]
    {
        // The token itself is asked, not the way the dialog ended, so a login page closed without
        // a grant reports false.
        const bool loggedIn = !authInfo->isEmpty();
        if (loggedIn && storeToken)
            storeTokenDocument (kTokenSettingId);
        if (done)
            done (loggedIn);
    };
    // With a grant already held, `done` runs before this method returns; callers must not count on
    // a later call.
    if (!authInfo->isEmpty())
    {
        end();
        return;
    }
    // The dialog's callback keeps the service until the dialog goes.
    getToken().showLoginPage (previousAccessToken, [self = core::Ref<Service> (this), end] { end(); });
}

UploadResult FacebookService::startUpload (const UploadDetails& details)
{
    // One share at a time. The true returned below only says that the steps have begun; the
    // outcome is presented by handleAsyncUpdate.
    if (uploadTask != nullptr)
        return UploadResult::getFailedResult();
    askShareDetails (details, std::make_shared<FacebookUploadDetails> (details), {});
    return UploadResult (true);
}

void FacebookService::askShareDetails (const UploadDetails& given,
                                       const std::shared_ptr<FacebookUploadDetails>& edited,
                                       const juce::String& previousAccessToken)
{
    loginAfterLogout (true, previousAccessToken,
                      [this, self = core::Ref<Service> (this), given, edited] (bool loggedIn)
                      {
                          if (!loggedIn)
                          {
                              // The share starts again with these once the browser hands a login over.
                              pendingDetails = given;
                              // handleCallback takes this flag back. The given details are enough
                              // to keep, since startUpload builds a new edited copy from them.
                              uploadPending = true;
                              return;
                          }
                          storeTokenDocument (kTokenSettingId);
                          showShareForm (given, edited);
                      });
}

void FacebookService::showShareForm (const UploadDetails& given,
                                     const std::shared_ptr<FacebookUploadDetails>& edited)
{
    // The window's callback keeps the service until the window goes.
    UploadDetailsForm::show (
        std::make_unique<FacebookUploadDetailsForm> (infos, edited.get(), authInfo.get()),
        [this, self = core::Ref<Service> (this), given, edited] (int result)
        {
            // The form's answer -2 asks for another account. The access token has to be read
            // before logout forgets it, because the login page needs it to end the old session.
            // The same edited object goes round again, so what the user typed stays in the form.
            if (result == -2)
            {
                const auto previous = authInfo->getAccessToken (true);
                authInfo->logout();
                storeTokenDocument (kTokenSettingId);
                askShareDetails (given, edited, previous);
                return;
            }
            // Another share may have been started meanwhile: its task keeps its details.
            if (result <= 0 || uploadTask != nullptr)
                return;
            // The worker reads this copy, not the object the form was editing.
            facebookDetails = *edited;
            uploadTask = std::make_unique<FacebookUploadTask> (infos, getToken());
            launchUploadTask();
        });
}

void FacebookService::performUpload (ServiceTask& task)
{
    if (uploadTask == nullptr)
        return;
    // The result is stored before the update is triggered, so the message thread reads it only
    // once it is complete.
    uploadResult = uploadTask->run (facebookDetails, &task);
    triggerAsyncUpdate();
}

void FacebookService::handleAsyncUpdate()
{
    // The result opens every time, whatever the details asked.
    const auto* finished = uploadTask != nullptr ? uploadTask->getServiceTask() : nullptr;
    // Dropping the task in this callback is what allows startUpload to accept the next share.
    presentUploadResult (infos, uploadResult, finished, true, [this] { uploadTask.reset(); });
}

bool FacebookService::handleAuthCallback (const juce::URL& url)
{
    return handleCallback (url, false);
}

bool FacebookService::handleCallback (const juce::URL& url, bool fromOwnBrowser)
{
    if (url.getDomain() != "auth" || url.getSubPath (false) != "facebook/")
        return false;

    // A missing parameter gives an empty text, so the tests below treat absent and blank values
    // alike.
    const auto valueOf = [&url] (const char* name)
    {
        const auto index = url.getParameterNames().indexOf (name);
        return index >= 0 ? url.getParameterValues()[index] : juce::String();
    };
    const auto code = valueOf ("code"), accessToken = valueOf ("access_token"),
               lifetime = valueOf ("expires_in");

    if (code.isNotEmpty())
    {
        // A code nobody asked for would log the user into whatever account it belongs to.
        if (!claimPendingLogin (getName()))
            return false;
        exchangeCodeInBackground (code, kTokenSettingId, getTokenSettings());
        return true;
    }

    if (!fromOwnBrowser || accessToken.isEmpty() || lifetime.isEmpty())
        return false;

    getToken().storeGrant (accessToken, lifetime);
    storeTokenDocument (kTokenSettingId);
    // The flag is cleared before the restart because startUpload may set it again if the login is
    // still not usable.
    if (std::exchange (uploadPending, false))
        startUpload (pendingDetails);
    return true;
}

} // namespace remote_media
