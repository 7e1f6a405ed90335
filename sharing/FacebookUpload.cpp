/*
 * Carries one share to the Graph API and turns the reply into a result. run stages the artwork
 * first, because the story's JSON needs the address the staging returns, then posts the story,
 * parses the reply and deletes the temporary picture. Both requests go through post, whose
 * progress callback feeds the task's progress and also carries a stop request back to the
 * transfer. A failed staging costs only the image, while a failed story fails the share.
 */
#include "sharing/FacebookUpload.h"

namespace remote_media
{

// The PNG bytes of the share picture, generated from sharing/artwork.
extern const unsigned char kSharePicture[];
// The array above is declared without a length, so readers need this size beside it.
extern const int kSharePictureSize;

namespace
{
    // Serves as the limit for both the width and the height in writeArtworkFile.
    constexpr int kMaxArtworkSide = 500;

    /** The text as a JSON string: quotation mark, reverse solidus and control characters escaped. */
    juce::String jsonString (const juce::String& text)
    {
        // The surrounding quotation marks are part of the result, so callers insert it into JSON
        // as it is and must not add their own.
        juce::String quoted ("\"");
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        {
            const auto c = *p;
            switch (c)
            {
            case '"':
                quoted << "\\\"";
                break;
            case '\\':
                quoted << "\\\\";
                break;
            case '\n':
                quoted << "\\n";
                break;
            case '\r':
                quoted << "\\r";
                break;
            case '\t':
                quoted << "\\t";
                break;
            case '\b':
                quoted << "\\b";
                break;
            case '\f':
                quoted << "\\f";
                break;
            default:
                if (c < 0x20)
                    quoted << "\\u" << juce::String::toHexString ((int)c).paddedLeft ('0', 4);
                else
                    quoted += juce::String::charToString (c);
            }
        }
        return quoted + "\"";
    }
} // namespace

FacebookUploadDetails::FacebookUploadDetails()
{
    maxTags = 5;
}

FacebookUploadDetails::FacebookUploadDetails (const UploadDetails& details) : UploadDetails (details)
{
    maxTags = 5;
}

juce::Image FacebookUploadResult::getSharePicture()
{
    // The image cache lets repeated calls share one decoded picture while it stays cached.
    return juce::ImageCache::getFromMemory (kSharePicture, kSharePictureSize);
}

void FacebookUploadResult::parseReply (const juce::String& reply)
{
    const auto parsed = juce::JSON::parse (reply);
    const auto* object = parsed.getDynamicObject();
    // An "error" member decides first, even if the reply also had an id. Its "type" text, not a
    // number, becomes the result's code.
    if (object != nullptr && object->hasProperty ("error"))
    {
        failed = true;
        message = parsed["error"]["message"].toString();
        code = parsed["error"]["type"].toString();
        return;
    }

    // A reply that is no story (not JSON, or without its id) links to nothing.
    const auto storyId = parsed["id"].toString();
    // Looking up "id" in something that is no object gives an empty text, so the lookup above
    // needs no check of its own.
    if (object == nullptr || storyId.isEmpty())
    {
        failed = true;
        message = juce::translate ("Upload failled");
        return;
    }

    thumbnail = getSharePicture();
    // An id of "12_34" links to the web origin followed by "/12_34".
    links.set ("View", webOrigin + "/" + storyId);
    failed = false;
}

// The origins are copied, but the token is kept by reference and must outlive the task.
FacebookUploadTask::FacebookUploadTask (const FacebookServiceInfos& infos, FacebookAuthToken& grant)
    : graphOrigin (infos.graphOrigin), webOrigin (infos.webOrigin), siteAddress (infos.siteAddress),
      token (grant)
{
}

juce::File FacebookUploadTask::writeArtworkFile (const FacebookUploadDetails& details)
{
    return UploadTask::writeArtworkFile (details, kMaxArtworkSide, kMaxArtworkSide);
}

juce::String FacebookUploadTask::makePlaylistText (const juce::String& description,
                                                   const juce::String& siteAddress, const juce::String& title,
                                                   const juce::String& imageAddress)
{
    // The object is put together by hand, so each text from outside has to pass through
    // jsonString: a title of My "Best" is written as "My \"Best\"". Unquoted, it would end the
    // string early and break the whole object.
    juce::String text;
    text << "{\"fb\": {\"explicitly_shared\":\"true\"},\"og\": {\"description\":" << jsonString (description)
         << ",\"type\": \"com_halvorn_cordel:playlist\",\"url\": " << jsonString (siteAddress)
         << ",\"title\": " << jsonString (title);
    // Without an address the "image" key is left out altogether instead of being sent empty.
    if (imageAddress.isNotEmpty())
        text << ",\"image\": {\"url\": " << jsonString (imageAddress) << "}";
    return text << "}}";
}

bool FacebookUploadTask::uploadProgress (juce::int64 sent, juce::int64 total)
{
    // An unknown total counts as no progress and avoids a division by zero; 250 of 1000 bytes
    // gives 0.25. Each request reports for itself, so a share with artwork starts again from 0 for
    // the story.
    setProgress (total > 0 ? (double)sent / (double)total : 0.0);
    setStatusText ({});
    return !isCancelled();
}

bool FacebookUploadTask::progressCallback (void* context, juce::int64 sent, juce::int64 total)
{
    // The context is the `this` that post hands over with the request; a null one answers false,
    // like a stop.
    return context != nullptr && static_cast<FacebookUploadTask*> (context)->uploadProgress (sent, total);
}

juce::String FacebookUploadTask::post (const juce::URL& url, const std::vector<FileToUpload>& files)
{
    RequestOptions options;
    options.parametersInBody = true;
    options.contentType = "application/x-www-form-urlencoded";
    options.forceMultipart = false;
    options.files = files;
    // The grant goes to the configured Graph host alone.
    options.credentialOrigins = {graphOrigin};
    return requestText (url, options, progressCallback, this, {}, "POST", nullptr);
}

const FacebookUploadResult& FacebookUploadTask::run (const FacebookUploadDetails& details, task::Task* runner)
{
    setServiceTask (runner);
    // Starts from a clean result, so links or a failure from an earlier run can't remain.
    result = FacebookUploadResult (webOrigin);

    const auto artwork = writeArtworkFile (details);
    juce::String imageAddress;
    if (artwork.existsAsFile())
    {
        const auto reply = post (juce::URL (graphOrigin + "/v2.1/me/staging_resources")
                                     .withParameter ("access_token", token.getAccessToken (true)),
                                 {{"artwork_data", artwork, "image/png"}});
        // A failed staging leaves the story without an image.
        imageAddress = juce::JSON::parse (reply)["uri"].toString();
    }

    // Twelve slides give "(12 tracks)", the same text the form shows. This is the playlist's
    // description; the user's own message travels separately in the "message" parameter.
    const auto description = "(" + juce::String (details.slides.size()) + " tracks)";
    const auto playlist = makePlaylistText (description, siteAddress, details.title, imageAddress);
    // A stop asked for while the artwork was staged publishes nothing.
    const auto reply = isCancelled() ? juce::String()
                                     : post (juce::URL (graphOrigin + "/v2.1/me/com_halvorn_cordel:mix")
                                                 .withParameter ("access_token", token.getAccessToken (true))
                                                 .withParameter ("format", "json")
                                                 .withParameter ("method", "post")
                                                 .withParameter ("playlist", playlist)
                                                 .withParameter ("message", details.description)
                                                 .withParameter ("fb:explicitly_shared", "true"),
                                             {});
    // A stop in either stage leaves the reply empty and ends here as a failure, without parsing.
    if (reply.isNotEmpty())
    {
        result.parseReply (reply);
    }
    else
    {
        result.failed = true;
        result.message = juce::translate ("Upload has been cancelled.");
    }

    // The file is needed until the staging request is over. No path above returns early, so it is
    // removed after failures and stops too; a default File means none was written.
    if (artwork != juce::File())
        artwork.deleteFile();
    return result;
}

} // namespace remote_media
