#pragma once

#include "sharing/LoginForm.h"
#include "sharing/RemoteMediaSettingsProvider.h"
#include "sharing/SoundcloudUpload.h"
#include "sharing/UploadDetailsForm.h"

#include "foundation/vice/WebLinkButton.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

/** The login to SoundCloud. */
class SoundcloudLoginForm : public LoginForm
{
public:
    SoundcloudLoginForm (ServiceInfos& serviceInfos, AuthInfo* grant)
        : LoginForm (serviceInfos, grant, "SoundCloud", "soundcloudLogo")
    {
    }
};

/** The details of a SoundCloud upload: the artwork form with the user's tags, the sharing, whether the
    timed list becomes timed comments, and a link to the account's connections. */
class SoundcloudUploadDetailsForm : public UploadDetailsForm
{
public:
    SoundcloudUploadDetailsForm (SoundcloudServiceInfos& infos, SoundcloudUploadDetails* details,
                                 AuthInfo* token);

    void resized() override;

protected:
    void privacyChanged (int selectedId) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;

private:
    SoundcloudUploadDetails& soundcloudDetails;
    juce::ToggleButton commentsToggle;
    vice::WebLinkButton connectionsLink;
};

/** SoundCloud: its login, the details form, the upload task, and the tracks of the account, the genre
    charts, search and web addresses as remote tracks. Its token document is kept under
    "SoundcloudAuthToken". */
class SoundcloudService : public Service, private juce::AsyncUpdater
{
public:
    static constexpr int kTokenSettingId = RemoteMediaSettingsProvider::kFirstId + 2;
    /** The tag every upload carries last. */
    static constexpr const char* kSourceTag = "soundcloud:source=halvorn";

    explicit SoundcloudService (const juce::StringPairArray& configuration);
    ~SoundcloudService() override;

    juce::String getName() const override { return infos.name; }
    juce::Image getLogo() const override { return infos.logo; }
    juce::Image getDarkIcon() const override { return infos.darkIcon; }
    juce::Image getLightIcon() const override { return infos.lightIcon; }
    int getKindMask() const override { return 4; }
    bool supportsRemoteTracks() const override { return true; }
    bool supportsUpload() const override { return true; }
    bool hasLogin() const override { return true; }

    void login (bool storeToken, bool openBrowserAtOnce, LoginDone done) override;
    void logout() override;
    UploadResult startUpload (const UploadDetails& details) override;
    void performUpload (ServiceTask& task) override;
    bool handleAuthCallback (const juce::URL& url) override;

    bool prepareBrowse (const juce::String& path) override;
    RemoteTrackList getRemoteTracks (const juce::String& path, bool wantFolders, bool wantTracks,
                                     const juce::String& query, int offset, int limit,
                                     RequestProgressCallback progressCallback,
                                     void* callbackContext) override;
    juce::URL getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String& extraHeaders) override;

    /** The record of a track object of a reply, found under the browsed path; its stream address carries
        the owner when one is given. Any thread. */
    RemoteTrack makeRecord (const juce::var& track, const juce::String& path, const juce::String& owner);

    /** The moment of a "created_at" text ("2015/03/07 18:05:09 +0000"), its zone applied, as
        milliseconds since 1970. Any thread. */
    static juce::int64 parseCreatedAt (const juce::String& text);

    /** The genre table: key ";" label, in order. */
    static const juce::StringArray& getGenres();

    const SoundcloudServiceInfos& getServiceInfos() const noexcept { return infos; }
    SoundcloudAuthToken& getToken() const { return static_cast<SoundcloudAuthToken&> (*authInfo); }

protected:
    bool deliverCodeToLoginForm (const juce::String& code) override;

private:
    void handleAsyncUpdate() override;

    /** A request to the API (the version-2 API when asked) with the parameters in its query, parsed; void
        when nothing usable came back. The token and client id go to the API origins alone. */
    juce::var get (const juce::URL& url, RequestProgressCallback progressCallback, void* callbackContext);
    juce::String apiPath (const juce::String& path) const { return infos.apiOrigin + path; }

    SoundcloudServiceInfos infos;
    SoundcloudUploadDetails soundcloudDetails;
    std::unique_ptr<SoundcloudUploadTask> uploadTask;
    SoundcloudUploadResult uploadResult;

    JUCE_DECLARE_NON_COPYABLE (SoundcloudService)
};

} // namespace remote_media
