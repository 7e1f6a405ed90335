#pragma once

#include "sharing/DailymotionUpload.h"
#include "sharing/LoginForm.h"
#include "sharing/RemoteMediaSettingsProvider.h"
#include "sharing/UploadDetailsForm.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

/** The login to Dailymotion. */
class DailymotionLoginForm : public LoginForm
{
public:
    DailymotionLoginForm (ServiceInfos& serviceInfos, AuthInfo* grant)
        : LoginForm (serviceInfos, grant, "Dailymotion", "dailymotionLogo")
    {
    }
};

/** The details of a Dailymotion upload: the plain form with the public and private choices. */
class DailymotionUploadDetailsForm : public UploadDetailsForm
{
public:
    DailymotionUploadDetailsForm (DailymotionServiceInfos& description, DailymotionUploadDetails* edited,
                                  AuthInfo* grant)
        : UploadDetailsForm (
              description, edited, grant,
              Kind{false, false, true, {juce::translate ("Public"), juce::translate ("Private")}, "logo"}),
          dailymotionDetails (*edited)
    {
    }

protected:
    void privacyChanged (int selectedId) override
    {
        dailymotionDetails.privacy = selectedId == 1 ? "public" : "private";
    }

private:
    DailymotionUploadDetails& dailymotionDetails;
};

/** Dailymotion: its login with an expiring grant, the details form and the four-step upload; no remote
    tracks. Its token document is kept under "DailymotionAuthToken". */
class DailymotionService : public Service, private juce::AsyncUpdater
{
public:
    static constexpr int kTokenSettingId = RemoteMediaSettingsProvider::kFirstId + 5;

    explicit DailymotionService (const juce::StringPairArray& configuration);
    ~DailymotionService() override;

    juce::String getName() const override { return infos.name; }
    juce::Image getLogo() const override { return infos.logo; }
    juce::Image getDarkIcon() const override { return infos.darkIcon; }
    juce::Image getLightIcon() const override { return infos.lightIcon; }
    int getKindMask() const override { return 8; }
    bool supportsRemoteTracks() const override { return false; }
    bool supportsUpload() const override { return true; }
    bool hasLogin() const override { return true; }

    void login (bool storeToken, bool openBrowserAtOnce, LoginDone done) override;
    void logout() override;
    UploadResult startUpload (const UploadDetails& details) override;
    void performUpload (ServiceTask& task) override;
    bool handleAuthCallback (const juce::URL& url) override;

    const DailymotionServiceInfos& getServiceInfos() const noexcept { return infos; }
    DailymotionAuthToken& getToken() const { return static_cast<DailymotionAuthToken&> (*authInfo); }

protected:
    bool deliverCodeToLoginForm (const juce::String& code) override;

private:
    void handleAsyncUpdate() override;

    DailymotionServiceInfos infos;
    std::unique_ptr<DailymotionUploadTask> uploadTask;
    DailymotionUploadDetails dailymotionDetails;
    DailymotionUploadResult uploadResult;

    JUCE_DECLARE_NON_COPYABLE (DailymotionService)
};

} // namespace remote_media
