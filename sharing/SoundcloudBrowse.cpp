#include "sharing/SoundcloudService.h"

#include "settings/ProductFeatures.h"

namespace remote_media
{

namespace
{
    const juce::String kRoot ("remote-track://SoundCloud/");
    const juce::String kPlayable ("streamable,downloadable");

    bool isTrue (const juce::var& value)
    {
        return value.isBool() && (bool)value;
    }

    bool isPlayable (const juce::var& track)
    {
        return isTrue (track["streamable"]) || isTrue (track["downloadable"]);
    }

    /** The elements of an array value; none for any other value. */
    const juce::Array<juce::var>& elementsOf (const juce::var& value)
    {
        static const juce::Array<juce::var> none;
        const auto* array = value.getArray();
        return array != nullptr ? *array : none;
    }

    RemoteTrack folder (const juce::String& title, const juce::String& url, bool holdsTracks)
    {
        RemoteTrack record;
        record.url = url;
        record.title = title;
        record.holdsTracks = holdsTracks;
        record.holdsFolders = !holdsTracks;
        return record;
    }

    /** The integer of the text, 0 when it is not a number. */
    int numberOf (const juce::String& text)
    {
        return text.trim().containsOnly ("0123456789") && text.trim().isNotEmpty() ? text.trim().getIntValue()
                                                                                   : 0;
    }
} // namespace

const juce::StringArray& SoundcloudService::getGenres()
{
    static const juce::StringArray genres{"soundcloud:genres:all-music;All music genres",
                                          "soundcloud:genres:all-audio;All audio genres",
                                          "soundcloud:genres:alternativerock;Alternative Rock",
                                          "soundcloud:genres:ambient;Ambient",
                                          "soundcloud:genres:classical;Classical",
                                          "soundcloud:genres:country;Country",
                                          "soundcloud:genres:danceedm;Dance & EDM",
                                          "soundcloud:genres:dancehall;Dancehall",
                                          "soundcloud:genres:deephouse;Deep House",
                                          "soundcloud:genres:disco;Disco",
                                          "soundcloud:genres:drumbass;Drum & Bass",
                                          "soundcloud:genres:dubstep;Dubstep",
                                          "soundcloud:genres:electronic;Electronic",
                                          "soundcloud:genres:folksingersongwriter;Folk & Singer-Songwriter",
                                          "soundcloud:genres:hiphoprap;Hip-hop & Rap",
                                          "soundcloud:genres:house;House",
                                          "soundcloud:genres:indie;Indie",
                                          "soundcloud:genres:jazzblues;Jazz & Blues",
                                          "soundcloud:genres:latin;Latin",
                                          "soundcloud:genres:metal;Metal",
                                          "soundcloud:genres:piano;Piano",
                                          "soundcloud:genres:pop;Pop",
                                          "soundcloud:genres:rbsoul;R&B & Soul",
                                          "soundcloud:genres:reggae;Reggae",
                                          "soundcloud:genres:reggaeton;Reggaeton",
                                          "soundcloud:genres:rock;Rock",
                                          "soundcloud:genres:soundtrack;Soundtrack",
                                          "soundcloud:genres:techno;Techno",
                                          "soundcloud:genres:trance;Trance",
                                          "soundcloud:genres:trap;Trap",
                                          "soundcloud:genres:triphop;Triphop",
                                          "soundcloud:genres:world;World",
                                          "soundcloud:genres:audiobooks;Audiobooks",
                                          "soundcloud:genres:business;Business",
                                          "soundcloud:genres:comedy;Comedy",
                                          "soundcloud:genres:entertainment;Entertainment",
                                          "soundcloud:genres:learning;Learning",
                                          "soundcloud:genres:newspolitics;News & Politics",
                                          "soundcloud:genres:religionspirituality;Religion & Spirituality",
                                          "soundcloud:genres:science;Science",
                                          "soundcloud:genres:sports;Sports",
                                          "soundcloud:genres:storytelling;Storytelling",
                                          "soundcloud:genres:technology;Technology"};
    return genres;
}

juce::int64 SoundcloudService::parseCreatedAt (const juce::String& text)
{
    const auto date = text.upToFirstOccurrenceOf (" ", false, false);
    const auto afterDate = text.fromFirstOccurrenceOf (" ", false, false);
    const auto time = afterDate.upToFirstOccurrenceOf (" ", false, false);
    const auto zone = afterDate.fromFirstOccurrenceOf (" ", false, false).trim();

    const int year = numberOf (date.upToFirstOccurrenceOf ("/", false, false));
    const int month =
        numberOf (date.fromFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("/", false, false));
    const int day = numberOf (date.fromLastOccurrenceOf ("/", false, false));
    const int hours = numberOf (time.upToFirstOccurrenceOf (":", false, false));
    const int minutes =
        numberOf (time.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf (":", false, false));
    const int seconds = numberOf (time.fromLastOccurrenceOf (":", false, false));

    // The moment is given in its zone ("+0100" is an hour ahead of UTC); none: UTC.
    int offsetMinutes = 0;
    if (zone.length() == 5 && (zone[0] == '+' || zone[0] == '-') &&
        zone.substring (1).containsOnly ("0123456789"))
        offsetMinutes = (zone[0] == '-' ? -1 : 1) *
                        (zone.substring (1, 3).getIntValue() * 60 + zone.substring (3).getIntValue());

    const juce::Time utc (year, month - 1, day, hours, minutes, seconds, 0, false);
    return utc.toMilliseconds() - (juce::int64)offsetMinutes * 60 * 1000;
}

RemoteTrack SoundcloudService::makeRecord (const juce::var& track, const juce::String& path,
                                           const juce::String& owner)
{
    RemoteTrack record;
    const auto id = track["id"].toString();
    record.service = this;
    record.title = track["title"].toString();
    record.url = path + "/" + id;
    if (!isPlayable (track))
        return record;

    record.identityUrl = kRoot + "id/" + id;
    const auto address =
        (isTrue (track["streamable"]) ? track["stream_url"] : track["download_url"]).toString();
    if (address.isNotEmpty())
    {
        const auto ownerPart = track["sharing"].toString() == "private" ? "private:" + owner : owner;
        record.playableUrl = owner.isNotEmpty()
                                 ? "remote-track://" + ownerPart + "@" + getName() + "/" + address
                                 : kRoot + address;
    }
    else if (const auto uri = track["uri"].toString(); uri.isNotEmpty())
    {
        record.playableUrl = kRoot + "uri=" + uri;
    }

    const auto user = track["user"];
    auto& properties = record.properties;
    properties.set ("artist", user["username"]);
    properties.set ("title", track["title"]);
    properties.set ("duration", track["duration"]);
    properties.set ("bpm", track["bpm"]);
    properties.set ("key", track["key_signature"]);
    properties.set ("genre", track["genre"]);
    properties.set ("permalink", track["permalink_url"]);
    const auto artwork = track["artwork_url"];
    if (artwork.isString())
    {
        properties.set ("artworkUrl", artwork);
        properties.set ("artworkUrl-big", artwork.toString().replace ("-large", "-t300x300"));
    }
    else
    {
        properties.set ("artworkUrl", user["avatar_url"]);
    }
    properties.set ("year", track["release_year"]);
    properties.set ("label", track["label_name"]);
    properties.set ("dateCreated", parseCreatedAt (track["created_at"].toString()));
    return record;
}

juce::var SoundcloudService::get (const juce::URL& url, RequestProgressCallback progressCallback,
                                  void* callbackContext)
{
    if (!infos.isApiAddress (url))
        return {};
    RequestOptions options;
    options.parametersInBody = false;
    // The token and the client id go to the API hosts alone.
    options.credentialOrigins = {infos.apiOrigin, infos.api2Origin};
    const auto reply = requestText (url, options, progressCallback, callbackContext, {}, "GET", nullptr);
    return reply.isEmpty() ? juce::var() : juce::JSON::parse (reply);
}

bool SoundcloudService::prepareBrowse (const juce::String& path)
{
    for (const auto* folderName :
         {"SoundCloud/tracks", "SoundCloud/streams", "SoundCloud/sets", "SoundCloud/favorites"})
        if (path.contains (folderName))
        {
            login (true, false, {});
            return !authInfo->isEmpty();
        }
    return true;
}

RemoteTrackList SoundcloudService::getRemoteTracks (const juce::String& givenPath, bool wantFolders,
                                                    bool wantTracks, const juce::String& query, int offset,
                                                    int limit, RequestProgressCallback progressCallback,
                                                    void* callbackContext)
{
    limit = limit == -1 ? 200 : juce::jlimit (1, 200, limit);
    offset = juce::jlimit (0, 8000, offset);
    RemoteTrackList list;
    list.total = -1;
    list.offset = offset;

    auto path = givenPath;
    if (path.startsWith ("remote-track://"))
    {
        const auto rest = path.substring (juce::String ("remote-track://").length());
        const auto slash = rest.indexOfChar ('/'), at = rest.indexOfChar ('@');
        if (at >= 0 && (slash < 0 || at < slash))
            path = "remote-track://" + rest.substring (at + 1);
    }

    const auto accessToken = getToken().getAccessToken (false);
    const auto owner = accessToken.isNotEmpty() ? getToken().getUserId() : juce::String();
    const auto paging = [&] (juce::URL url) {
        return url.withParameter ("limit", juce::String (limit))
            .withParameter ("offset", juce::String (offset));
    };
    const auto withToken = [&] (juce::URL url)
    { return accessToken.isNotEmpty() ? url.withParameter ("oauth_token", accessToken) : url; };
    const auto add = [&] (const juce::var& track, const juce::String& trackOwner, bool needsAddress)
    {
        if (!isPlayable (track))
            return;
        auto record = makeRecord (track, path, trackOwner);
        if (!needsAddress || record.playableUrl.isNotEmpty())
            list.tracks.add (std::move (record));
    };
    const auto addAll = [&] (const juce::var& tracks, const juce::String& trackOwner, bool needsAddress)
    {
        for (const auto& track : elementsOf (tracks))
            add (track, trackOwner, needsAddress);
    };
    const auto ask = [&] (const juce::URL& url) { return get (url, progressCallback, callbackContext); };

    auto search = [&] (const juce::String& text)
    {
        auto url = juce::URL (apiPath ("/tracks.json")).withParameter ("client_id", infos.clientId);
        if (text.contains ("query="))
        {
            const juce::URL parsed ("http://placeholder.invalid/" +
                                    (text.startsWith ("?") ? text : "?" + text));
            const auto index = parsed.getParameterNames().indexOf ("query");
            if (index >= 0)
                url = url.withParameter ("q", parsed.getParameterValues()[index]);
        }
        else
        {
            url = url.withParameter ("q", text);
        }
        url = withToken (paging (url).withParameter ("filter", kPlayable));
        addAll (ask (url), owner, true);
    };

    if (query.isNotEmpty())
    {
        search (query);
    }
    else if (path.startsWith (kRoot + "search"))
    {
        const auto text = path.fromFirstOccurrenceOf (kRoot + "search/", false, false);
        if (text.isNotEmpty())
            search (text);
    }
    else if (path == kRoot)
    {
        if (wantFolders)
        {
            const auto playlists =
                juce::String ("Playlists") + (getProductFeatures().cordelRequirements ? " " : "");
            list.tracks.add (folder ("Stream", kRoot + "streams", true));
            list.tracks.add (folder (playlists, kRoot + "sets", false));
            list.tracks.add (folder ("Favorites", kRoot + "favorites", true));
            list.tracks.add (folder ("Tracks", kRoot + "tracks", true));
            list.tracks.add (folder ("Explore", kRoot + "explore", false));
        }
    }
    else if (path.startsWith (kRoot + "id/"))
    {
        const auto id = path.fromFirstOccurrenceOf (kRoot + "id/", false, false);
        const auto reply =
            ask (juce::URL (apiPath ("/tracks/" + juce::URL::addEscapeChars (id, false) + ".json"))
                     .withParameter ("client_id", infos.clientId)
                     .withParameter ("filter", kPlayable));
        if (reply.isObject())
            if (auto record = makeRecord (reply, path, owner); record.playableUrl.isNotEmpty())
                list.tracks.add (std::move (record));
    }
    else if (path.startsWith (kRoot + "explore"))
    {
        const auto key = path.fromFirstOccurrenceOf (kRoot + "explore/", false, false);
        if (key.isEmpty() && wantFolders)
        {
            for (const auto& entry : getGenres())
            {
                const auto parts = juce::StringArray::fromTokens (entry, ";", "\"");
                list.tracks.add (folder (parts[1], path + "/" + parts[0], true));
            }
        }
        else if (key.isNotEmpty() && wantTracks)
        {
            const auto reply = ask (paging (juce::URL (infos.api2Origin + "/charts")
                                                .withParameter ("kind", "top")
                                                .withParameter ("genre", key)
                                                .withParameter ("client_id", infos.clientId))
                                        .withParameter ("filter", kPlayable));
            for (const auto& entry : elementsOf (reply["collection"]))
                add (entry["track"], {}, false);
        }
    }
    else if (path.startsWith (kRoot + "tracks"))
    {
        if (wantTracks && accessToken.isNotEmpty())
            addAll (
                ask (paging (
                         juce::URL (apiPath ("/me/tracks.json")).withParameter ("oauth_token", accessToken))
                         .withParameter ("filter", kPlayable)),
                owner, false);
    }
    else if (path.startsWith (kRoot + "streams"))
    {
        if (wantTracks && accessToken.isNotEmpty())
        {
            const auto reply = ask (paging (juce::URL (apiPath ("/me/activities/tracks/affiliated.json"))
                                                .withParameter ("oauth_token", accessToken)
                                                .withParameter ("type", "track"))
                                        .withParameter ("filter", kPlayable));
            for (const auto& entry : elementsOf (reply["collection"]))
                add (entry["origin"], owner, false);
        }
    }
    else if (path.startsWith (kRoot + "sets"))
    {
        if (accessToken.isNotEmpty())
        {
            const auto playlistId = path.fromFirstOccurrenceOf (kRoot + "sets/", false, false);
            const auto reply = ask (juce::URL (apiPath ("/me/playlists.json"))
                                        .withParameter ("oauth_token", accessToken)
                                        .withParameter ("filter", kPlayable));
            for (const auto& playlist : elementsOf (reply))
            {
                if (playlistId.isEmpty() && wantFolders)
                    list.tracks.add (folder (playlist["title"].toString(),
                                             kRoot + "sets/" + playlist["id"].toString(), true));
                else if (playlistId.isNotEmpty() && wantTracks && playlist["id"].toString() == playlistId)
                    addAll (playlist["tracks"], owner, true);
            }
        }
    }
    else if (path.startsWith (kRoot + "favorites"))
    {
        if (wantTracks && accessToken.isNotEmpty())
            addAll (ask (juce::URL (apiPath ("/me/favorites.json"))
                             .withParameter ("oauth_token", accessToken)
                             .withParameter ("filter", kPlayable)),
                    owner, true);
    }
    else if (path.startsWith ("http"))
    {
        const auto reply = ask (withToken (juce::URL (apiPath ("/resolve.json"))
                                               .withParameter ("client_id", infos.clientId)
                                               .withParameter ("url", path)));
        if (reply["tracks"].isArray())
            addAll (reply["tracks"], {}, true);
        else if (reply.isObject())
            if (auto record = makeRecord (reply, path, owner); record.playableUrl.isNotEmpty())
                list.tracks.add (std::move (record));
    }

    for (auto& record : list.tracks)
        record.service = this;
    return list;
}

juce::URL SoundcloudService::getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String&)
{
    const auto rest = remoteTrackUrl.fromFirstOccurrenceOf ("remote-track://", false, false);
    juce::String owner, address;
    if (rest.contains ("@"))
    {
        owner = rest.upToFirstOccurrenceOf ("@", false, false);
        address = rest.fromFirstOccurrenceOf ("@" + getName() + "/", false, true);
    }
    else
    {
        address = rest.substring (getName().length() + 1);
    }
    if (address.isEmpty())
        return {};

    if (address.startsWith ("uri="))
    {
        const juce::URL uri (address.substring (4));
        // Only the API is asked, with the client id.
        const auto reply = get (uri.withParameter ("client_id", infos.clientId), nullptr, nullptr);
        address = isTrue (reply["streamable"])     ? reply["stream_url"].toString()
                  : isTrue (reply["downloadable"]) ? reply["download_url"].toString()
                                                   : juce::String();
    }

    // The token and the client id go to the API hosts alone: another address is refused.
    if (address.isEmpty() || !infos.isApiAddress (juce::URL (address)))
        return {};

    const auto accessToken = getToken().getAccessToken (false);
    juce::StringArray parameters;
    if (accessToken.isNotEmpty() && owner.startsWith ("private:"))
        parameters.add ("oauth_token=" + juce::URL::addEscapeChars (accessToken, true));
    parameters.add ("client_id=" + juce::URL::addEscapeChars (infos.clientId, true));
    return juce::URL::createWithoutParsing (address + (address.contains ("?") ? "&" : "?") +
                                            parameters.joinIntoString ("&"));
}

} // namespace remote_media
