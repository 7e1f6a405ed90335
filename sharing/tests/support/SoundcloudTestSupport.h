#pragma once

// What the SoundCloud tests share: the service's configuration on the recording server and its token
// documents.

#include "sharing/SoundcloudAuthToken.h"
#include "sharing/tests/support/RecordingServer.h"

namespace sharing_soundcloud_testing
{

using sharing_recording::RecordingServer;

/** SoundCloud's configuration with every origin on the recording server. */
inline juce::StringPairArray configurationFor (const RecordingServer& server)
{
    juce::StringPairArray configuration;
    configuration.set ("SOUNDCLOUD_CLIENTID", "I");
    configuration.set ("SOUNDCLOUD_CLIENTSECRET", "S");
    for (const auto* key : {"SOUNDCLOUD_CONNECT_ORIGIN", "SOUNDCLOUD_API_ORIGIN", "SOUNDCLOUD_API2_ORIGIN",
                            "SOUNDCLOUD_WEB_ORIGIN", "SOUNDCLOUD_REDIRECT_ORIGIN"})
        configuration.set (key, server.origin());
    return configuration;
}

/** A token document holding the access token. */
inline juce::String documentOf (const juce::String& access)
{
    juce::StringPairArray grant;
    grant.set ("access_token", access);
    return remote_media::AuthInfo::writeTokenDocument ("SoundcloudAuth", grant);
}

/** The names of a multipart body's parts, in order, joined with ",". */
inline juce::String partNamesOf (const juce::String& body)
{
    juce::StringArray names;
    for (auto rest = body; rest.contains ("form-data; name=\"");)
    {
        rest = rest.fromFirstOccurrenceOf ("form-data; name=\"", false, false);
        names.add (rest.upToFirstOccurrenceOf ("\"", false, false));
    }
    return names.joinIntoString (",");
}

/** The value of a multipart body's text part. */
inline juce::String partValueOf (const juce::String& body, const juce::String& name)
{
    return body.fromFirstOccurrenceOf ("name=\"" + name + "\"\r\n\r\n", false, false)
        .upToFirstOccurrenceOf ("\r\n--", false, false);
}

} // namespace sharing_soundcloud_testing
