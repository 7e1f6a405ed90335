#pragma once

#include "sharing/FacebookUpload.h"
#include "sharing/FacebookUploadDetailsForm.h"
#include "sharing/RemoteMediaSettingsProvider.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

/** Facebook: the login in the program's own browser, the share form and the playlist story with its staged
    artwork; no remote tracks. A share started logged out waits for the next login made in the browser.
    Its token document is kept under "FacebookAuthToken". Message thread unless said otherwise. */
class FacebookService : public Service, private juce::AsyncUpdater
{
public:
    static constexpr int kTokenSettingId = RemoteMediaSettingsProvider::kFirstId + 8;

    explicit FacebookService (const juce::StringPairArray& configuration);
    ~FacebookService() override;

    juce::String getName() const override { return infos.name; }
    juce::Image getLogo() const override { return infos.logo; }
    juce::Image getDarkIcon() const override { return infos.darkIcon; }
    juce::Image getLightIcon() const override { return infos.lightIcon; }
    int getKindMask() const override { return 32; }
    bool supportsRemoteTracks() const override { return false; }
    bool supportsUpload() const override { return true; }
    bool hasLogin() const override { return true; }

    /** Shows the login page when no token is held; the second flag is not used. */
    void login (bool storeToken, bool openBrowserAtOnce, LoginDone done) override;
    /** Logs in, first ending the previous access token's session when given; stores the token document
        when asked. Then tells `done` (when given) whether a token is held, as login does. */
    void loginAfterLogout (bool storeToken, const juce::String& previousAccessToken, LoginDone done);
    UploadResult startUpload (const UploadDetails& details) override;
    /** Runs the share on the sharing pool's worker and reports its result on the message thread. */
    void performUpload (ServiceTask& task) override;
    /** A code for the waiting login ("auth" / "facebook/"); an access token in an address from outside
        is never taken. */
    bool handleAuthCallback (const juce::URL& url) override;

    const FacebookServiceInfos& getServiceInfos() const noexcept { return infos; }
    FacebookAuthToken& getToken() const { return static_cast<FacebookAuthToken&> (*authInfo); }
    /** Whether a share waits for the next login. */
    bool isUploadPending() const noexcept { return uploadPending; }

private:
    /** The callback, taking an access token only when the own browser hands it over. */
    bool handleCallback (const juce::URL& url, bool fromOwnBrowser);
    void handleAsyncUpdate() override;
    /** The share's steps: logs in (ending the previous session when given), then shows the form over the
        edited details, which leads to the share, to a logout and these steps again, or to nothing. When the
        login is not made the share waits for the next login with the given details. */
    void askShareDetails (const UploadDetails& given, const std::shared_ptr<FacebookUploadDetails>& edited,
                          const juce::String& previousAccessToken);
    /** The share's form over the edited details, logged in. */
    void showShareForm (const UploadDetails& given, const std::shared_ptr<FacebookUploadDetails>& edited);

    FacebookServiceInfos infos;
    FacebookUploadDetails facebookDetails;
    std::unique_ptr<FacebookUploadTask> uploadTask;
    FacebookUploadResult uploadResult;
    bool uploadPending = false;
    UploadDetails pendingDetails;

    JUCE_DECLARE_NON_COPYABLE (FacebookService)
};

} // namespace remote_media
