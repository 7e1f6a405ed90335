/*
 * Sends a video to YouTube in two requests: the first posts the metadata and gets back an address
 * in its headers, the second puts the file there. The metadata is JSON assembled by hand, with its
 * texts passed through JUCE's writer for quoting. Each outcome, from a failed transcoding to the
 * parsed reply, ends in the task's one result object, which run() returns by reference. The caller
 * must copy it before destroying the task.
 */
#include "sharing/YoutubeUpload.h"

namespace remote_media
{

namespace
{
    juce::String jsonText (const juce::String& text)
    {
        // The writer adds the quotes and escapes what is inside, so a quote or line break in a
        // title cannot end the text early.
        return juce::JSON::toString (juce::var (text), true);
    }

    juce::String jsonTexts (const juce::StringArray& texts)
    {
        // makeMetadata always puts a comma between the two lists, so an empty one must still write
        // something. Tags a and b with no extra tags give ["a","b",""], where nothing at all would
        // leave a stray comma and invalid JSON.
        if (texts.isEmpty())
            return jsonText ({});
        juce::StringArray written;
        for (const auto& text : texts)
            written.add (jsonText (text));
        return written.joinIntoString (",");
    }
} // namespace

void YoutubeUploadResult::parseReply (const juce::String& reply)
{
    const auto parsed = juce::JSON::parse (reply);
    const auto error = parsed["error"];
    if (error.isObject())
    {
        failed = true;
        message = error["message"].toString();
        code = error["code"].toString();
        return;
    }

    failed = false;
    id = parsed["id"].toString();
    links.set ("Watch", watchOrigin + "/watch?v=" + id);
    thumbnailUrl = parsed["snippet"]["thumbnails"]["default"]["url"].toString();
}

YoutubeUploadTask::YoutubeUploadTask (const YoutubeServiceInfos& infos, GoogleAuthToken& grant)
    : uploadOrigin (infos.uploadOrigin), token (grant), result (infos.watchOrigin)
{
}

juce::String YoutubeUploadTask::makeMetadata (const YoutubeUploadDetails& details)
{
    return "{\"snippet\": {\"title\": " + jsonText (details.title) +
           ",\"description\": " + jsonText (details.description) + ",\"tags\": [" + jsonTexts (details.tags) +
           "," + jsonTexts (details.extraTags) + "],\"categoryId\": " + juce::String (details.categoryId) +
           "},\"status\": {\"privacyStatus\": " + jsonText (details.privacyStatus) + "}}";
}

const YoutubeUploadResult& YoutubeUploadTask::run (const YoutubeUploadDetails& details, task::Task* runner)
{
    setServiceTask (runner);

    const auto transcoding = transcodeIfNeeded (details);
    if (transcoding == Transcoding::failed || transcoding == Transcoding::stopped)
    {
        result.failed = true;
        result.message = juce::translate (transcoding == Transcoding::failed ? "Transcoding failed."
                                                                             : "Upload has been cancelled.");
        return result;
    }

    // Asked for after the transcoding, so a long conversion does not use up part of the token's
    // lifetime.
    const auto authorisation = "Authorization: Bearer " + token.getAccessToken (true);
    RequestOptions session;
    session.parametersInBody = false;
    session.contentType = "application/json";
    // The token goes to the upload host alone, also when a reply names another address.
    session.credentialOrigins = {uploadOrigin};
    // The array ignores case in its keys, so a "location" header is found as well; HTTP header
    // names have no fixed case.
    juce::StringPairArray sessionHeaders (true);
    const auto sessionUrl = juce::URL (uploadOrigin + "/upload/youtube/v3/videos")
                                .withParameter ("uploadType", "resumable")
                                .withParameter ("part", "snippet,status")
                                .withPOSTData (makeMetadata (details));
    requestText (sessionUrl, session, uploadCallback, this, authorisation, "POST", &sessionHeaders);

    // The session reply's body is ignored: this header alone decides whether the file is sent.
    const auto location = sessionHeaders["Location"];
    if (location.isEmpty())
    {
        result.failed = true;
        result.message = juce::translate ("Informations upload failled.") + "\n" + sessionHeaders["message"];
    }
    else
    {
        RequestOptions upload;
        upload.parametersInBody = false;
        upload.contentType = "application/octet-stream";
        upload.credentialOrigins = {uploadOrigin};
        upload.files = {{"file", juce::File (details.filePath), "video/*"}};
        juce::StringPairArray uploadHeaders (true);
        const auto reply = requestText (juce::URL (location), upload, uploadCallback, this, authorisation,
                                        "PUT", &uploadHeaders);
        if (reply.isNotEmpty())
        {
            result.parseReply (reply);
        }
        else
        {
            result.failed = true;
            result.message = juce::translate ("Upload has been cancelled.");
        }
    }

    // Both branches above arrive here, so a transcoded file is also removed when the session was
    // refused.
    removeTranscodedFile (details);
    return result;
}

} // namespace remote_media
