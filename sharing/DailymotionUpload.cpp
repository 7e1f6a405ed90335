#include "sharing/DailymotionUpload.h"

namespace remote_media
{

void DailymotionUploadResult::parseReply (const juce::String& reply)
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

    if (parsed["id"].toString().isNotEmpty())
    {
        failed = false;
        links.set ("View", parsed["url"].toString());
        thumbnailUrl = parsed["thumbnail_url"].toString();
        return;
    }

    failed = true;
    message = juce::translate ("Upload failled");
}

DailymotionUploadTask::DailymotionUploadTask (const DailymotionServiceInfos& infos,
                                              DailymotionAuthToken& grant)
    : apiOrigin (infos.apiOrigin), credentialOrigins (infos.credentialOrigins()), token (grant)
{
}

juce::String DailymotionUploadTask::send (const juce::URL& url, const juce::String& method,
                                          const std::vector<FileToUpload>& files,
                                          const juce::String& authorisation)
{
    RequestOptions options;
    options.parametersInBody = false;
    options.contentType = "application/octet-stream";
    options.forceMultipart = !files.empty();
    options.files = files;
    // The grant goes to the configured hosts alone, also when a reply names another address.
    options.credentialOrigins = credentialOrigins;
    juce::StringPairArray headers;
    return requestText (url, options, uploadCallback, this, authorisation, method, &headers);
}

void DailymotionUploadTask::endAtEmptyStep()
{
    result.failed = true;
    result.message = juce::translate (isCancelled() ? "Upload has been cancelled." : "Upload failled");
}

const DailymotionUploadResult& DailymotionUploadTask::run (const DailymotionUploadDetails& details,
                                                           task::Task* runner)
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

    const auto authorisation = "Authorization: OAuth " + token.getAccessToken (true);
    const auto valueOf = [] (const juce::String& reply, const char* key)
    { return juce::JSON::parse (reply)[key].toString(); };
    const auto uploadUrl =
        valueOf (send (juce::URL (apiOrigin + "/file/upload"), "GET", {}, authorisation), "upload_url");
    const auto fileUrl =
        uploadUrl.isEmpty()
            ? juce::String()
            : valueOf (send (juce::URL (uploadUrl), "POST",
                             {{"file", juce::File (details.filePath), "video/*"}}, authorisation),
                       "url");
    const auto videoId =
        fileUrl.isEmpty() ? juce::String()
                          : valueOf (send (juce::URL (apiOrigin + "/videos").withParameter ("url", fileUrl),
                                           "POST", {}, authorisation),
                                     "id");

    // An empty address, file or video ends the run: nothing is posted to "" or to "/video/".
    if (videoId.isEmpty())
    {
        endAtEmptyStep();
    }
    else
    {
        const auto tags = details.tags.joinIntoString (",") + (details.tags.isEmpty() ? "" : ",") +
                          details.extraTags.joinIntoString (",");
        const auto url = juce::URL (apiOrigin + "/video/" + juce::URL::addEscapeChars (videoId, false))
                             .withParameter ("title", details.title)
                             .withParameter ("description", details.description)
                             .withParameter ("tags", tags)
                             .withParameter ("private", details.privacy == "private" ? "true" : "false")
                             .withParameter ("channel", details.channel)
                             .withParameter ("published", "true")
                             .withParameter ("fields", "url,thumbnail_url");
        const auto reply = send (url, "POST", {}, authorisation);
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

    removeTranscodedFile (details);
    return result;
}

} // namespace remote_media
