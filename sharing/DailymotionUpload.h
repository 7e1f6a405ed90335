#pragma once

#include "sharing/DailymotionAuthToken.h"
#include "sharing/UploadTask.h"

namespace remote_media
{

/** The details of a Dailymotion upload: the base details, the privacy ("public" or "private") and the
    channel. Plain value. */
class DailymotionUploadDetails : public UploadDetails
{
public:
    DailymotionUploadDetails() = default;
    /** The base details, no privacy, no channel. */
    explicit DailymotionUploadDetails (const UploadDetails& details) : UploadDetails (details) {}

    juce::String privacy, channel;
};

/** Dailymotion's reply to the video's publication: an "error" object's message and code, else with an id
    the "View" link and the thumbnail. */
class DailymotionUploadResult : public UploadResult
{
public:
    void parseReply (const juce::String& reply) override;
};

/** The Dailymotion upload: makes the file from the recording when asked, asks for an upload address, sends
    the file there, creates the video from it and publishes it with its metadata. A step whose reply lacks
    what the next needs ends the run. The grant's header goes only to the configured API and upload
    origins. The sharing pool's worker of the service. */
class DailymotionUploadTask : public UploadTask
{
public:
    DailymotionUploadTask (const DailymotionServiceInfos& infos, DailymotionAuthToken& token);

    /** Runs the upload of the details for the service task; the result. */
    const DailymotionUploadResult& run (const DailymotionUploadDetails& details, task::Task* serviceTask);

private:
    /** One request of the recipe with the grant's header; the reply's text. */
    juce::String send (const juce::URL& url, const juce::String& method,
                       const std::vector<FileToUpload>& files, const juce::String& authorisation);
    /** Ends the run at a step that gave nothing: cancelled after a stop, else failed. */
    void endAtEmptyStep();

    DailymotionUploadResult result;
    juce::String apiOrigin;
    juce::StringArray credentialOrigins;
    DailymotionAuthToken& token;
};

} // namespace remote_media
