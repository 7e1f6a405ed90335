/*
 * Declares Mixcloud's two forms and the service that uses them. The service owns the description,
 * the token and the running upload, while the forms receive pointers to the first two and must not
 * outlive them. Uploads cross threads: the worker writes the result, and the async update hands it
 * back to the message thread.
 */
#pragma once

#include "sharing/LoginForm.h"
#include "sharing/MixcloudUpload.h"
#include "sharing/RemoteMediaSettingsProvider.h"
#include "sharing/UploadDetailsForm.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

/** The login to Mixcloud. */
class MixcloudLoginForm : public LoginForm
{
public:
    MixcloudLoginForm (ServiceInfos& serviceInfos, AuthInfo* grant)
        : LoginForm (serviceInfos, grant, "Mixcloud", "mixcloudLogo")
    {
    }
};

/** The details of a Mixcloud upload: the artwork form without a privacy choice. */
class MixcloudUploadDetailsForm : public UploadDetailsForm
{
public:
    MixcloudUploadDetailsForm (MixcloudServiceInfos& description, MixcloudUploadDetails* edited,
                               AuthInfo* grant)
        : UploadDetailsForm (description, edited, grant, Kind{true, true, true, {}, "mixcloudLogo"})
    {
        // While the base constructor runs, a virtual call reaches the base's resized and not the
        // override below, so this form's own layout has to be applied here.
        resized();
    }

    void resized() override;
};

/** Mixcloud: its login, the details form and the upload task; no remote tracks. Its token document is kept
    under "MixcloudAuthToken". */
class MixcloudService : public Service, private juce::AsyncUpdater
{
public:
    // Loading, login, logout, upload and the address callback all pass this one id, so they refer
    // to the same stored token document.
    static constexpr int kTokenSettingId = RemoteMediaSettingsProvider::kFirstId + 3;

    explicit MixcloudService (const juce::StringPairArray& configuration);
    ~MixcloudService() override;

    juce::String getName() const override { return infos.name; }
    juce::Image getLogo() const override { return infos.logo; }
    juce::Image getDarkIcon() const override { return infos.darkIcon; }
    juce::Image getLightIcon() const override { return infos.lightIcon; }
    int getKindMask() const override { return 4; }
    bool supportsRemoteTracks() const override { return false; }
    bool supportsUpload() const override { return true; }
    bool hasLogin() const override { return true; }

    void login (bool storeToken, bool openBrowserAtOnce, LoginDone done) override;
    void logout() override;
    UploadResult startUpload (const UploadDetails& details) override;
    void performUpload (ServiceTask& task) override;
    bool handleAuthCallback (const juce::URL& url) override;

    const MixcloudServiceInfos& getServiceInfos() const noexcept { return infos; }
    // The cast is unchecked: it relies on the constructor having put a MixcloudAuthToken into
    // `authInfo`, and nothing else may be stored there.
    MixcloudAuthToken& getToken() const { return static_cast<MixcloudAuthToken&> (*authInfo); }

protected:
    bool deliverCodeToLoginForm (const juce::String& code) override;

private:
    void handleAsyncUpdate() override;
    void storeToken();

    // The token and the forms refer to this object, so it must stay in place for as long as they
    // exist.
    MixcloudServiceInfos infos;
    MixcloudUploadDetails mixcloudDetails;
    // Also marks the service as busy: it is set from the creation of an upload until its result
    // has been presented.
    std::unique_ptr<MixcloudUploadTask> uploadTask;
    // The service's own copy, still valid once the task is gone.
    MixcloudUploadResult uploadResult;

    JUCE_DECLARE_NON_COPYABLE (MixcloudService)
};

} // namespace remote_media
