#pragma once

#include "sharing/NonExpiringAuthToken.h"
#include "sharing/UploadTask.h"

namespace remote_media
{

/** Mixcloud's description, filled from the configuration: the client id and secret ("MIXCLOUD_CLIENTID",
    "MIXCLOUD_CLIENTSECRET"), the origins of the web site (the login and the links), the API and the
    redirect page, each a "MIXCLOUD_…" value with the public service's as its default. The account is the
    user's profile. */
class MixcloudServiceInfos : public ServiceInfos
{
public:
    explicit MixcloudServiceInfos (const juce::StringPairArray& configuration);

    /** The user's profile from "/me/": the user name as id and name, the medium picture; empty texts
        without a token or on any failure. */
    std::unique_ptr<AuthAccount> requestAccount (AuthInfo& token) override;

    juce::String webOrigin, apiOrigin;
};

/** The holder of a Mixcloud grant, kept in the "MixcloudAuth" token document. */
class MixcloudAuthToken : public NonExpiringAuthToken
{
public:
    /** A token of the description (not owned) restored from the saved document (may be empty). */
    MixcloudAuthToken (MixcloudServiceInfos& description, const juce::String& savedText)
        : NonExpiringAuthToken (description, "MixcloudAuth", description.webOrigin, savedText)
    {
    }

    juce::URL getLoginPageURL() const override;
};

/** The details of a Mixcloud upload: the base details with at most five tags and, by default, a
    ten-second end card. Plain value. */
class MixcloudUploadDetails : public UploadDetails
{
public:
    MixcloudUploadDetails();
    /** The base details with the tag limit of five. */
    explicit MixcloudUploadDetails (const UploadDetails& details);
};

/** Mixcloud's reply to an upload: an "error" object's message and type, else on success the "View" and
    "Edit" links of the show on the web site. */
class MixcloudUploadResult : public UploadResult
{
public:
    explicit MixcloudUploadResult (const juce::String& webSiteOrigin = {}) : webOrigin (webSiteOrigin) {}

    void parseReply (const juce::String& reply) override;

private:
    juce::String webOrigin;
};

/** The Mixcloud upload: makes the file from the recording when asked, then posts one form with the show's
    name, description, tags, track-list sections, the audio and the artwork. The token goes in the upload
    address of the configured API origin alone. The sharing pool's worker of the service. */
class MixcloudUploadTask : public UploadTask
{
public:
    MixcloudUploadTask (const MixcloudServiceInfos& infos, MixcloudAuthToken& token);

    /** Runs the upload of the details for the service task; the result. */
    const MixcloudUploadResult& run (const MixcloudUploadDetails& details, task::Task* serviceTask);

private:
    MixcloudUploadResult result;
    juce::String apiOrigin;
    MixcloudAuthToken& token;
    int maxArtworkWidth = 1000, maxArtworkHeight = 1000;
};

} // namespace remote_media
