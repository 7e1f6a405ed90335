/*
 * Turns the edited details into a posted track and, if asked, its timed comments. run goes
 * strictly in order: transcode, fetch the token, post the track with its files, read the reply
 * into result, post the comments, delete the temporary files. A failure is recorded in result and
 * not thrown. The comments depend on the track id that parseReply took from the reply.
 */
#include "sharing/SoundcloudUpload.h"

namespace remote_media
{

SoundcloudUploadDetails::SoundcloudUploadDetails (const UploadDetails& details) : UploadDetails (details)
{
    // The parameter is a base reference, so the cast finds out whether the source carries the
    // extra fields. From a plain UploadDetails, sharing stays empty until the form's
    // privacyChanged sets it.
    if (const auto* own = dynamic_cast<const SoundcloudUploadDetails*> (&details))
    {
        trackTags = own->trackTags;
        sharing = own->sharing;
        postTracklistAsComments = own->postTracklistAsComments;
    }
}

void SoundcloudUploadResult::parseReply (const juce::String& reply)
{
    const auto parsed = juce::JSON::parse (reply);
    const auto error = parsed["error"];
    // A reply that is not JSON parses to a void value, whose properties are void too. It therefore
    // passes this test and is caught below by its empty permalink.
    if (error.isObject())
    {
        failed = true;
        message = error["message"].toString();
        code = error["code"].toString();
        return;
    }

    // Assumed good until the link proves missing, which also clears a failure left by an earlier
    // reply.
    failed = false;
    const auto permalink = parsed["permalink_url"].toString();
    links.set ("View", permalink);
    thumbnailUrl = parsed["artwork_url"].toString();
    trackId = parsed["id"].toString();
    if (permalink.isEmpty())
    {
        failed = true;
        message = juce::translate ("Upload failled");
    }
}

SoundcloudUploadTask::SoundcloudUploadTask (const SoundcloudServiceInfos& infos, SoundcloudAuthToken& grant)
    : apiOrigin (infos.apiOrigin), token (grant)
{
}

const SoundcloudUploadResult& SoundcloudUploadTask::run (const SoundcloudUploadDetails& details,
                                                         task::Task* runner)
{
    setServiceTask (runner);

    // The timed list goes as comments, not as pictures of a video.
    const auto transcoding = transcodeIfNeeded (details, false);
    // Any other outcome goes on to the upload. This return comes before the artwork file is
    // written, so there is none to delete.
    if (transcoding == Transcoding::failed || transcoding == Transcoding::stopped)
    {
        result.failed = true;
        result.message = juce::translate (transcoding == Transcoding::failed ? "Transcoding failed."
                                                                             : "Upload has been cancelled.");
        return result;
    }

    // Fetched once, after the transcoding; the track and all its comments go out with the same
    // token.
    const auto accessToken = token.getAccessToken (true);
    auto url = juce::URL (apiOrigin + "/tracks.json")
                   .withParameter ("oauth_token", accessToken)
                   .withParameter ("track[title]", details.title)
                   .withParameter ("track[description]", details.description)
                   .withParameter ("track[sharing]", details.sharing)
                   .withParameter ("track[tag_list]", details.trackTags.joinIntoString (" ") + " " +
                                                          details.extraTags.joinIntoString (" "))
                   .withParameter ("track[genre]", "mix")
                   .withParameter ("track[track_type]", "recording");

    RequestOptions options;
    // Title, description and token travel in the body and not in the address, so a long
    // description does not lengthen the URL.
    options.parametersInBody = true;
    // The token goes to the API host alone.
    options.credentialOrigins = {apiOrigin};
    options.files = {{"track[asset_data]", juce::File (details.filePath), "audio/*"}};

    // A picture that cannot be written leaves the track without artwork rather than with half a PNG.
    const auto artworkFile = writeArtworkFile (details, maxArtworkWidth, maxArtworkHeight);
    if (artworkFile != juce::File())
        options.files.push_back ({"track[artwork_data]", artworkFile, "image/png"});

    // An empty reply is reported as a cancelled upload, whatever ended the request.
    const auto reply = requestText (url, options, uploadCallback, this, {}, "POST", nullptr);
    if (reply.isNotEmpty())
    {
        result.parseReply (reply);
    }
    else
    {
        result.failed = true;
        result.message = juce::translate ("Upload has been cancelled.");
    }

    // A failed upload has no track to comment on, so the comments wait for a reply that was read
    // as a success.
    if (details.postTracklistAsComments && !result.failed)
        postComments (details, accessToken);

    // Only now, since the request reads both files while it sends them.
    removeTranscodedFile (details);
    if (artworkFile != juce::File())
        artworkFile.deleteFile();
    // A reference to the task's own member: a caller that outlives the task must copy it, as
    // performUpload does.
    return result;
}

void SoundcloudUploadTask::postComments (const SoundcloudUploadDetails& details,
                                         const juce::String& accessToken)
{
    // One request per slide. A slide at startMs 83000 with the texts "A" and "B" becomes the
    // comment "A - B" at timestamp 83000. The replies are ignored, so a comment that fails does
    // not turn the finished upload into a failure.
    for (const auto& slide : details.slides)
    {
        const auto url = juce::URL (apiOrigin + "/tracks/" +
                                    juce::URL::addEscapeChars (result.trackId, false) + "/comments")
                             .withParameter ("oauth_token", accessToken)
                             .withParameter ("comment[body]", slide.text1 + " - " + slide.text2)
                             .withParameter ("comment[timestamp]", juce::String (slide.startMs));
        RequestOptions options;
        options.credentialOrigins = {apiOrigin};
        requestText (url, options, nullptr, nullptr, {}, "POST", nullptr);
    }
}

} // namespace remote_media
