#pragma once

#include "sharing/GoogleAuthToken.h"
#include "sharing/UploadTask.h"

namespace remote_media
{

/** The details of a YouTube upload: the base details, the category and the privacy. Plain value. */
class YoutubeUploadDetails : public UploadDetails
{
public:
    YoutubeUploadDetails() = default;
    /** The base details, no category, no privacy. */
    explicit YoutubeUploadDetails (const UploadDetails& details) : UploadDetails (details) {}

    int categoryId = 0;
    juce::String privacyStatus;
};

/** YouTube's reply to an upload: an "error" object's message and code, else the video's id, its "Watch"
    link on the watch page's origin and its thumbnail. */
class YoutubeUploadResult : public UploadResult
{
public:
    explicit YoutubeUploadResult (const juce::String& watchPageOrigin = {}) : watchOrigin (watchPageOrigin) {}

    void parseReply (const juce::String& reply) override;

private:
    juce::String watchOrigin;
};

/** The YouTube upload: makes the file from the recording when asked, opens a resumable session with the
    video's metadata, sends the file to the session's address, and reads the reply. The Bearer token goes
    only to the configured upload origin. The sharing pool's worker of the service. */
class YoutubeUploadTask : public UploadTask
{
public:
    YoutubeUploadTask (const YoutubeServiceInfos& infos, GoogleAuthToken& token);

    /** Runs the upload of the details for the service task; the result. */
    const YoutubeUploadResult& run (const YoutubeUploadDetails& details, task::Task* serviceTask);

    /** The session request's metadata: one line of JSON with the title, description, tags (the user's, then
        the fixed ones, an empty list giving one empty text), category and privacy. Any thread. */
    static juce::String makeMetadata (const YoutubeUploadDetails& details);

private:
    juce::String uploadOrigin;
    GoogleAuthToken& token;
    YoutubeUploadResult result;
};

} // namespace remote_media
