#pragma once

#include "sharing/SoundcloudAuthToken.h"
#include "sharing/UploadTask.h"

namespace remote_media
{

/** The details of a SoundCloud upload: the base details, the user's tags (the base tags play no part),
    the sharing ("public" or "private") and whether the timed list becomes timed comments. Plain value. */
class SoundcloudUploadDetails : public UploadDetails
{
public:
    SoundcloudUploadDetails() = default;
    /** The base details; a SoundCloud source's own fields too, else their defaults. */
    explicit SoundcloudUploadDetails (const UploadDetails& details);
    SoundcloudUploadDetails (const SoundcloudUploadDetails&) = default;
    SoundcloudUploadDetails& operator= (const SoundcloudUploadDetails&) = default;

    juce::StringArray trackTags;
    juce::String sharing;
    bool postTracklistAsComments = true;
};

/** SoundCloud's reply to an upload: an "error" object's message and code, else the track's "View" link,
    artwork and id; a reply without a link is a failure. */
class SoundcloudUploadResult : public UploadResult
{
public:
    void parseReply (const juce::String& reply) override;

    juce::String trackId;
};

/** The SoundCloud upload: makes the file from the recording when asked, posts the track with its tags,
    source tag and artwork, then the timed list as timed comments, and removes its temporary files. The
    token goes only to the configured API origin. The sharing pool's worker of the service. */
class SoundcloudUploadTask : public UploadTask
{
public:
    SoundcloudUploadTask (const SoundcloudServiceInfos& infos, SoundcloudAuthToken& token);

    /** Runs the upload of the details for the service task; the result. */
    const SoundcloudUploadResult& run (const SoundcloudUploadDetails& details, task::Task* serviceTask);

    const SoundcloudUploadResult& getResult() const noexcept { return result; }

private:
    void postComments (const SoundcloudUploadDetails& details, const juce::String& accessToken);

    SoundcloudUploadResult result;
    juce::String apiOrigin;
    SoundcloudAuthToken& token;
    int maxArtworkHeight = 1000, maxArtworkWidth = 1000;
};

} // namespace remote_media
