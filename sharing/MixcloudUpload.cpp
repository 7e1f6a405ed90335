/*
 * Builds Mixcloud's addresses, fetches the user's profile and carries out an upload.
 * MixcloudUploadTask::run makes the audio file if needed, collects the texts, tags and sections as
 * parameters of one URL, posts them with the files and lets parseReply turn the answer into a
 * result. Failures do not throw here: they end up in the result's `failed` flag and message, or as
 * empty texts in the account. The files made for an upload are removed once the request has
 * returned.
 */
#include "sharing/MixcloudUpload.h"

#include "sharing/WebRequests.h"

#include "program/ProgramAccessors.h"

namespace remote_media
{

MixcloudServiceInfos::MixcloudServiceInfos (const juce::StringPairArray& configuration)
{
    name = "Mixcloud";
    accentColour = juce::Colour (0xff284450);
    baseColour = juce::Colour (0xff555555);
    makeLookAndFeels (true);
    logo = drawLogo (180, 104, accentColour, "Mixcloud");
    darkIcon = drawLogo (16, 16, juce::Colour (0xff555555), {});
    lightIcon = drawLogo (16, 16, juce::Colour (0xffaaaaaa), {});
    webOrigin = valueOr (configuration, "MIXCLOUD_WEB_ORIGIN", "https://www.mixcloud.com");
    apiOrigin = valueOr (configuration, "MIXCLOUD_API_ORIGIN", "https://api.mixcloud.com");
    authorizeUrl = webOrigin + "/oauth/authorize";
    tokenUrl = webOrigin + "/oauth/access_token?";
    // The client id and secret have no default and stay empty when the configuration lacks them.
    clientId = configuration["MIXCLOUD_CLIENTID"];
    clientSecret = configuration["MIXCLOUD_CLIENTSECRET"];
    // This address has a query of its own. getLoginPageURL passes it through withParameter, which
    // escapes it, so its "?" and "&" do not split the login address.
    redirectUri = valueOr (configuration, "MIXCLOUD_REDIRECT_ORIGIN", "https://auth.halvorn.com") +
                  "/mixcloud/?applicationID=" + torvane_program::getApplicationId() +
                  "&applicationFriendlyName=" + torvane_program::getApplicationName();
}

std::unique_ptr<AuthAccount> MixcloudServiceInfos::requestAccount (AuthInfo& token)
{
    auto account = std::make_unique<AuthAccount>();
    const auto accessToken = token.getAccessToken (true);
    // Callers get an empty account and never null.
    if (accessToken.isEmpty())
        return account;

    RequestOptions options;
    options.credentialOrigins = {apiOrigin};
    const auto reply = juce::JSON::parse (
        requestText (juce::URL (apiOrigin + "/me/").withParameter ("access_token", accessToken), options,
                     nullptr, nullptr, {}, "GET", nullptr));
    // A reply that is not JSON parses to a void value, whose properties read as empty texts, so a
    // failed request needs no branch of its own.
    account->id = account->name = reply["username"].toString();
    account->pictureUrl = reply["pictures"]["medium"].toString();
    return account;
}

juce::URL MixcloudAuthToken::getLoginPageURL() const
{
    return juce::URL (infos.authorizeUrl)
        .withParameter ("client_id", infos.clientId)
        .withParameter ("redirect_uri", infos.redirectUri);
}

MixcloudUploadDetails::MixcloudUploadDetails()
{
    endCardSeconds = 10;
    maxTags = 5;
}

MixcloudUploadDetails::MixcloudUploadDetails (const UploadDetails& details) : UploadDetails (details)
{
    // The end card's length stays as the given details have it; the ten seconds belong to the
    // default constructor alone.
    maxTags = 5;
}

void MixcloudUploadResult::parseReply (const juce::String& reply)
{
    const auto parsed = juce::JSON::parse (reply);
    const auto error = parsed["error"];
    // Checked before "result", so an error object wins if both are present. An "error" that is
    // plain text is not an object and falls through to the checks below.
    if (error.isObject())
    {
        failed = true;
        message = error["message"].toString();
        code = error["type"].toString();
        return;
    }

    const auto outcome = parsed["result"];
    // Only a real JSON boolean counts: "success": "true" or 1 ends as a failure.
    if (outcome["success"].isBool() && (bool)outcome["success"])
    {
        failed = false;
        const auto key = outcome["key"].toString();
        // The key supplies the slashes at both ends: "/user/show/" gives webOrigin + "/user/show/"
        // and, for editing, webOrigin + "/user/show/edit".
        links.set ("View", webOrigin + key);
        links.set ("Edit", webOrigin + key + "edit");
        return;
    }

    // Also reached by a reply that is not JSON or has neither property.
    failed = true;
    message = juce::translate ("Upload failled");
}

MixcloudUploadTask::MixcloudUploadTask (const MixcloudServiceInfos& infos, MixcloudAuthToken& grant)
    : result (infos.webOrigin), apiOrigin (infos.apiOrigin), token (grant)
{
}

const MixcloudUploadResult& MixcloudUploadTask::run (const MixcloudUploadDetails& details, task::Task* runner)
{
    setServiceTask (runner);

    // The track list goes as sections, not as pictures of a video.
    const auto transcoding = transcodeIfNeeded (details, false);
    if (transcoding == Transcoding::failed || transcoding == Transcoding::stopped)
    {
        result.failed = true;
        result.message = juce::translate (transcoding == Transcoding::failed ? "Transcoding failed."
                                                                             : "Upload has been cancelled.");
        return result;
    }

    // The token travels in the address's own query, which the form's fields leave alone.
    auto url = juce::URL::createWithoutParsing (apiOrigin + "/upload/?access_token=" +
                                                juce::URL::addEscapeChars (token.getAccessToken (true), true))
                   .withParameter ("name", details.title)
                   .withParameter ("description", details.description);
    // One counter runs through both lists. Two tags and one extra tag become tags-0-tag,
    // tags-1-tag and tags-2-tag; restarting it would reuse a field name.
    int tag = 0;
    for (const auto* tags : {&details.tags, &details.extraTags})
        for (const auto& text : *tags)
            url = url.withParameter ("tags-" + juce::String (tag++) + "-tag", text);
    for (int k = 0; k < details.slides.size(); ++k)
    {
        const auto& slide = details.slides.getReference (k);
        const auto section = "sections-" + juce::String (k);
        // Start times go out in whole seconds, rounded down: 83500 ms is sent as 83.
        url = url.withParameter (section + "-artist", slide.text1)
                  .withParameter (section + "-song", slide.text2)
                  .withParameter (section + "-start_time", juce::String (slide.startMs / 1000));
    }

    RequestOptions options;
    // Moves what withParameter added into the form. The access token is part of the address text,
    // not a parameter, so it stays in the address.
    options.parametersInBody = true;
    options.files = {{"mp3", juce::File (details.filePath), "audio/mp3"}};
    // A picture that cannot be written sends no picture rather than half a PNG.
    const auto artworkFile = writeArtworkFile (details, maxArtworkWidth, maxArtworkHeight);
    if (artworkFile != juce::File())
        options.files.push_back ({"picture", artworkFile, "image/*"});

    const auto reply = requestText (url, options, uploadCallback, this, {}, "POST", nullptr);
    // An empty reply is reported as a cancelled upload; any other text goes to parseReply, which
    // decides between success and failure.
    if (reply.isNotEmpty())
    {
        result.parseReply (reply);
    }
    else
    {
        result.failed = true;
        result.message = juce::translate ("Upload has been cancelled.");
    }

    // Runs after success and failure alike, but not before the request has returned, since the
    // post reads these files.
    removeTranscodedFile (details);
    if (artworkFile != juce::File())
        artworkFile.deleteFile();
    // Refers to a member of the task, so a caller that needs it after the task is gone must copy
    // it, as performUpload does.
    return result;
}

} // namespace remote_media
