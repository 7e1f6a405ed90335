#pragma once

#include "sharing/LoginForm.h"
#include "sharing/RemoteMediaSettingsProvider.h"
#include "sharing/UploadDetailsForm.h"
#include "sharing/YoutubeUpload.h"

#include "foundation/vice/WebLinkButton.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

/** The login to Google. */
class GoogleLoginForm : public LoginForm
{
public:
    GoogleLoginForm (ServiceInfos& serviceInfos, AuthInfo* grant)
        : LoginForm (serviceInfos, grant, "Google", "googleLogo")
    {
    }
};

/** The details of a YouTube upload: the plain form with the account picture, three privacy choices and a
    link to the account's sharing settings. */
class YoutubeUploadDetailsForm : public UploadDetailsForm
{
public:
    YoutubeUploadDetailsForm (YoutubeServiceInfos& infos, YoutubeUploadDetails* details, AuthInfo* token);

    void resized() override;

protected:
    void privacyChanged (int selectedId) override;

private:
    YoutubeUploadDetails& youtubeDetails;
    vice::WebLinkButton sharingLink;
};

/** YouTube: the Google login, the details form, the upload task, and watch links as remote tracks. Its
    token document is kept under "YoutubeAuthToken". */
class YoutubeService : public Service, private juce::AsyncUpdater
{
public:
    static constexpr int kTokenSettingId = RemoteMediaSettingsProvider::kFirstId;

    explicit YoutubeService (const juce::StringPairArray& configuration);
    ~YoutubeService() override;

    juce::String getName() const override { return infos.name; }
    juce::Image getLogo() const override { return infos.logo; }
    juce::Image getDarkIcon() const override { return infos.darkIcon; }
    juce::Image getLightIcon() const override { return infos.lightIcon; }
    int getKindMask() const override { return 8; }
    bool supportsRemoteTracks() const override { return true; }
    bool supportsUpload() const override { return true; }
    bool hasLogin() const override { return true; }

    void login (bool storeToken, bool openBrowserAtOnce, LoginDone done) override;
    UploadResult startUpload (const UploadDetails& details) override;
    void performUpload (ServiceTask& task) override;
    bool handleAuthCallback (const juce::URL& url) override;

    RemoteTrackList getRemoteTracks (const juce::String& path, bool wantFolders, bool wantTracks,
                                     const juce::String& query, int offset, int limit,
                                     RequestProgressCallback progressCallback,
                                     void* callbackContext) override;
    juce::URL getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String& extraHeaders) override;

    /** The stream address of the video's entry of the type (the last such, else the first); empty when the
        video information is refused. Blocks. */
    juce::String resolve (const juce::String& videoId, const juce::String& wantedType) const;

    const YoutubeServiceInfos& getServiceInfos() const noexcept { return infos; }
    GoogleAuthToken& getToken() const { return static_cast<GoogleAuthToken&> (*authInfo); }

protected:
    bool deliverCodeToLoginForm (const juce::String& code) override;

private:
    void handleAsyncUpdate() override;

    YoutubeServiceInfos infos;
    YoutubeUploadDetails youtubeDetails;
    std::unique_ptr<YoutubeUploadTask> uploadTask;
    YoutubeUploadResult uploadResult;

    JUCE_DECLARE_NON_COPYABLE (YoutubeService)
};

} // namespace remote_media
