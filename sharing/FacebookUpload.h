#pragma once

#include "sharing/FacebookAuthToken.h"
#include "sharing/UploadTask.h"

namespace remote_media
{

/** The details of a Facebook share: the base details with at most five tags. The share uses the title,
    the description (the user's message), the artwork and the number of slides (the recording's tracks).
    Plain value. */
class FacebookUploadDetails : public UploadDetails
{
public:
    FacebookUploadDetails();
    /** The base details with the tag limit of five. */
    explicit FacebookUploadDetails (const UploadDetails& details);
};

/** Facebook's reply to a published story: an "error" object's message and type, else on success the
    "View" link of the story on the web site and the share picture. */
class FacebookUploadResult : public UploadResult
{
public:
    explicit FacebookUploadResult (const juce::String& webSiteOrigin = {}) : webOrigin (webSiteOrigin) {}

    void parseReply (const juce::String& reply) override;

    /** The picture a shared mix's result shows, 144 × 127 pixels. Any thread. */
    static juce::Image getSharePicture();

private:
    juce::String webOrigin;
};

/** One share: stages the artwork (at most 500 pixels on both sides, else halved) at the Graph API's staging
    resources, then publishes the playlist story with the user's message. The token goes to the configured
    Graph origin alone. The sharing pool's worker of the service. */
class FacebookUploadTask : public UploadTask
{
public:
    FacebookUploadTask (const FacebookServiceInfos& infos, FacebookAuthToken& token);

    /** Runs the share of the details for the service task; the result. */
    const FacebookUploadResult& run (const FacebookUploadDetails& details, task::Task* serviceTask);

    /** The details' artwork as a fresh PNG ("…artwork.png" in the artwork folder), reduced by halving
        while both sides exceed 500 pixels; none without artwork. */
    static juce::File writeArtworkFile (const FacebookUploadDetails& details);

    /** The story's playlist object on one line: the description, the site, the title and, when not empty,
        the image address. */
    static juce::String makePlaylistText (const juce::String& description, const juce::String& siteAddress,
                                          const juce::String& title, const juce::String& imageAddress);

    /** Each request's progress from 0 to 1 with an empty status; false once the task is to stop. */
    bool uploadProgress (juce::int64 sent, juce::int64 total);

private:
    static bool progressCallback (void* context, juce::int64 sent, juce::int64 total);
    /** Posts the form (and the file, when given) to the Graph resource; the reply, empty when stopped. */
    juce::String post (const juce::URL& url, const std::vector<FileToUpload>& files);

    FacebookUploadResult result;
    juce::String graphOrigin, webOrigin, siteAddress;
    FacebookAuthToken& token;
};

} // namespace remote_media
