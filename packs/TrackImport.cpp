/*
 * Builds a set of column values for each pad or track and writes it to the library's database;
 * with the request's overwrite set, pads and documents first try to update the row already there.
 * importPad has the track document imported before it writes the pad, because the pad row stores
 * the track's id. importTrackDocument takes its values from JSON and measures the media only for
 * what is lacking, while importMediaFile relies on analysis alone. The ImportRequest is the shared
 * state: it brings cancellation and options in and gathers imported paths, rejected paths and the
 * latest track id. A negative result means that no row can be named.
 */
#include "packs/TrackImport.h"

#include "packs/ArtworkImport.h"
#include "packs/DocumentJson.h"
#include "packs/ImportAnalyser.h"

#include "engine/import/ImportRequest.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleTrack.h"

namespace torvane_engine
{

namespace
{
    samples::Database* trackLibrary()
    {
        auto* library = samples::Collection::getInstance();
        return library != nullptr ? library->getDatabase() : nullptr;
    }

    bool hasThumbnailKind (int kind)
    {
        return kind == ImportAnalyser::kVideo || kind == ImportAnalyser::kPicture ||
               kind == ImportAnalyser::kLive || kind == ImportAnalyser::kGenerator;
    }

    // The result is both stored in "filePath" and used to look a track up again, so every lookup
    // must go through the same form. Media stored with portablePaths on may not be found by a
    // request that has it off.
    juce::String storedPathOf (const ImportRequest& request, const juce::File& media)
    {
        return request.portablePaths ? samples::SampleTrack::makeDefaultSamplePacksPath (media)
                                     : media.getFullPathName();
    }

    // Each string serves as the JSON key and as the "sampleTracks" column at once, so an entry
    // added here must be valid as both.
    const char* const trackVideoKeys[] = {
        "videoWidth",      "videoHeight",    "videoContrast",  "videoBrightness", "videoSaturation",
        "videoKeyEnabled", "videoKeyColor",  "videoKeyParam1", "videoKeyParam2",  "videoCategoryId",
        "videoScale",      "videoXPosition", "videoYPosition", "videoHue"};
} // namespace

void TrackImport::copyPresent (juce::NamedValueSet& values, const char* column, const juce::var& json,
                               const char* key)
{
    // A missing key and a JSON null both read as void and leave the column out of the values,
    // while 0, false and an empty string are copied. A column left out is not mentioned in an
    // update either.
    const auto& value = json[key];
    if (!value.isVoid() && !value.isUndefined())
        values.set (column, value);
}

juce::File TrackImport::childInside (const juce::File& folder, const juce::String& name)
{
    // getChildFile would follow an absolute name to wherever it points, so such names are turned
    // away before the folder is joined to them.
    if (name.isEmpty() || juce::File::isAbsolutePath (name) || name.startsWithChar ('~'))
        return {};
    // getChildFile resolves ".." steps, so the test sees the final place: "a/../kick.wav" stays
    // inside the folder, "../kick.wav" does not. Names in subfolders pass too, since isAChildOf
    // accepts any depth.
    const auto child = folder.getChildFile (name);
    return child.isAChildOf (folder) ? child : juce::File();
}

juce::String TrackImport::documentNameOf (const juce::String& sampleName)
{
    // The last dot counts: "kick.wav" becomes "kick.json" and "kick.v2.wav" becomes
    // "kick.v2.json".
    const auto dot = sampleName.lastIndexOfChar ('.');
    return (dot < 0 ? sampleName : sampleName.substring (0, dot + 1)) + "json";
}

double TrackImport::repeatOfBeats (float beats)
{
    // The lengths must stay in ascending order, because the last one reached wins. For example, 1
    // beat gives index 5 and 0.5, 3 beats fall back to the 2-beat step and give 0.6, anything
    // under 0.0625 gives 0.0 and 16 or more gives 0.9.
    static constexpr float lengths[] = {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
    int index = 0;
    for (int i = 0; i < 9; ++i)
        if (beats >= lengths[i])
            index = i + 1;
    return index / 10.0;
}

juce::int64 TrackImport::importPad (ImportRequest& request, const juce::var& json, juce::int64 gridId,
                                    const juce::File& samplesFolder)
{
    if (request.isCancelled() || request.isCancelled())
        return -1;
    auto* database = trackLibrary();
    if (database == nullptr)
        return -1;

    // A pad whose document is not in the samples folder gets no row at all.
    const auto documentFile = childInside (samplesFolder, documentNameOf (json["sampleName"].toString()));
    if (!documentFile.existsAsFile())
        return -1;
    // Pads may share one document. From the second pad on, importTrackDocument finds the path
    // among the imported ones and answers with the id of the row written for the first.
    const auto trackId =
        importTrackDocument (request, DocumentJson::readObject (documentFile), documentFile, kDocumentSource);

    const auto video = samples::LibraryEnvironment::isVideoEdition();
    juce::int64 substituteId = -1;
    if (video)
    {
        if (request.isCancelled())
            return -1;
        const auto substitute = json["sampleAudioSubstituteName"].toString();
        if (substitute.isNotEmpty())
        {
            // A document is preferred to the bare media file, as it brings its own values. With
            // neither present the substitute stays -1.
            const auto substituteDocument = childInside (samplesFolder, documentNameOf (substitute));
            const auto substituteMedia = childInside (samplesFolder, substitute);
            if (substituteDocument.existsAsFile())
                substituteId = importTrackDocument (request, DocumentJson::readObject (substituteDocument),
                                                    substituteDocument, kDocumentSource);
            else if (substituteMedia.existsAsFile())
                substituteId = importMediaFile (request, substituteMedia);
        }
    }

    juce::NamedValueSet values;
    values.set ("sampleTrackId", trackId);
    values.set ("sampleGridId", gridId);
    if (video)
    {
        // Written even when it is -1, so that overwriting a pad also removes a substitute it had
        // before.
        values.set ("audioSubstituteSampleTrackId", substituteId);
        copyPresent (values, "generatorState", json, "generatorState");
    }
    values.set ("columnNo", json["col"]);
    values.set ("rowNo", json["line"]);
    // Without a channel of its own a pad plays through the channel numbered like its column, so
    // col 3 gives mixerChannel 3.
    values.set ("mixerChannel", json.hasProperty ("mixerChannel") ? json["mixerChannel"] : json["col"]);
    copyPresent (values, "gain", json, "gain");
    // Columns with a fallback are always written, so an overwrite resets them when the document is
    // silent; those going through copyPresent keep what the row had.
    values.set ("playModeId", json.hasProperty ("playMode") ? json["playMode"] : juce::var (0));
    copyPresent (values, "quantize", json, "quantize");
    copyPresent (values, "reverse", json, "reverse");
    copyPresent (values, "pan", json, "pan");
    copyPresent (values, "pitch", json, "pitch");
    values.set ("replaySequenceQuantize", json.hasProperty ("replaySequenceQuantize")
                                              ? json["replaySequenceQuantize"]
                                              : juce::var (-1));
    values.set ("speedFactor", json.hasProperty ("speedFactor") ? json["speedFactor"] : juce::var (1));
    values.set ("tempoFollow", json.hasProperty ("tempoFollow") ? json["tempoFollow"] : juce::var (1));
    values.set ("timeStretch", json.hasProperty ("timeStretch") ? json["timeStretch"] : juce::var (1));
    // A missing "repeat" converts to 0 and so ends as 0.0.
    values.set ("repeat", repeatOfBeats ((float)(double)json["repeat"]));

    if (request.isCancelled())
        return -1;

    // Grid, column and row together identify a pad, both for overwriting and for finding the one
    // already there.
    const juce::NamedValueSet position{
        {"sampleGridId", gridId}, {"columnNo", json["col"]}, {"rowNo", json["line"]}};
    if (request.overwrite)
    {
        // When no pad lies at the position, or the update fails, control falls through to the
        // insert.
        const auto existing = database->findId ("samplePads", position);
        if (existing >= 0 && database->update ("samplePads", values, {{"id", existing}}))
            return existing;
    }
    const auto id = database->insertOrFail ("samplePads", values);
    // A refused insert is answered with the pad already at that position, which keeps its old
    // values.
    return id >= 0 ? id : database->findId ("samplePads", position);
}

juce::int64 TrackImport::importTrackDocument (ImportRequest& request, const juce::var& json,
                                              const juce::File& documentFile, int sampleSourceId)
{
    if (request.isCancelled())
        return -1;
    auto* library = samples::Collection::getInstance();
    auto* database = library != nullptr ? library->getDatabase() : nullptr;
    if (database == nullptr)
        return -1;

    const auto folder = documentFile.getParentDirectory();
    // The artworks folder is a sibling of the document's folder: "pack/samples/kick.json" leads to
    // "pack/artworks".
    const auto artworks = folder.getParentDirectory().getChildFile ("artworks");
    const auto mediaName = json["name"].toString();
    const auto media = childInside (folder, mediaName);
    const auto storedPath = storedPathOf (request, media);
    const auto documentPath = documentFile.getFullPathName();

    // Notes the document as rejected, yet still answers with the track stored under the same path
    // if there is one, so that a pad can refer to it. request.trackId changes only when such a row
    // is found.
    const auto fail = [&]
    {
        request.rejected.add (documentPath);
        const auto existing = database->findId ("sampleTracks", {{"filePath", storedPath}});
        if (existing >= 0)
            request.trackId = existing;
        return existing;
    };

    // A name leading out of the document's folder names no media of the pack.
    if (media == juce::File())
    {
        // fail() would not do here: storedPath was made from an empty file, so a lookup by it
        // would mean nothing.
        request.rejected.add (documentPath);
        return -1;
    }
    // A document is written at most once per request; a repeat only looks up the row.
    if (request.imported.contains (documentPath) || request.rejected.contains (documentPath))
        return fail();

    juce::NamedValueSet values;
    const auto dot = mediaName.lastIndexOfChar ('.');
    values.set ("name", json.hasProperty ("displayName")
                            ? json["displayName"].toString()
                            : (dot < 0 ? mediaName : mediaName.substring (0, dot)));
    values.set ("filePath", storedPath);
    copyPresent (values, "duration", json, "duration");
    copyPresent (values, "bpm", json, "bpm");
    const auto type = json["type"].toString();
    if (type.isNotEmpty())
        values.set ("typeId", library->getTypeId (type));
    copyPresent (values, "beats", json, "beats");
    if (json["style"].toString().isNotEmpty())
        values.set ("styleId", library->getStyleId (json["style"].toString()));
    values.set ("instrumentId", json.hasProperty ("instrumentId") ? json["instrumentId"] : juce::var (0));
    if (json["key"].toString().isNotEmpty())
        values.set ("keyId", library->getKeyId (json["key"].toString()));
    copyPresent (values, "start", json, "start");
    // "end" and "release" are also SQL keywords, so the column names carry their own quotes.
    copyPresent (values, "\"end\"", json, "end");
    copyPresent (values, "attack", json, "attack");
    copyPresent (values, "decay", json, "decay");
    copyPresent (values, "sustain", json, "sustain");
    copyPresent (values, "\"release\"", json, "releas");
    if (samples::LibraryEnvironment::isVideoEdition())
        for (const auto* key : trackVideoKeys)
            copyPresent (values, key, json, key);
    if (type == "user")
        values.set ("isUser", 1);
    values.set ("isSilent", json.hasProperty ("isSilent") ? json["isSilent"] : juce::var (false));
    values.set ("sampleSourceId", sampleSourceId);
    values.set ("resetFile", documentPath);

    if (request.isCancelled())
        return -1;
    ImportAnalyser analyser (media.getFullPathName());
    bool classified = false;
    // Classification is put off until something needs it and then done once for the media type,
    // the duration and the thumbnail. A document that gives its media type and duration and has
    // its artwork image is never classified.
    const auto classifyOnce = [&]
    {
        if (!classified)
            analyser.classify();
        classified = true;
        return analyser.getMediaType();
    };
    values.set ("mediaTypeId",
                json.hasProperty ("mediaTypeId") ? json["mediaTypeId"] : juce::var (classifyOnce()));
    // The shipped packs' documents give no duration: the library's lists and the pads' lengths need one,
    // so it is measured from the media.
    if (!json.hasProperty ("duration") || json["duration"].isVoid() || json["duration"].toString().isEmpty())
    {
        // Reached when the duration is missing, null or an empty text; a duration of 0 counts as
        // given. The media is classified before it is read, even if the document named the media
        // type, and the measured value replaces an empty one copied above.
        classifyOnce();
        if (analyser.readMedia())
            values.set ("duration", analyser.getDuration());
    }
    // Measuring can take a while, so cancellation is asked for again before artworks and rows are
    // written.
    if (request.isCancelled())
        return -1;

    if (json.hasProperty ("artworkId"))
    {
        const auto artworkId = json["artworkId"].toString();
        // An artworkId of "7" leads to "7.png" and "7_thumb.png". Only if the first is absent is a
        // picture taken from the media itself; a document without the key gets no artwork.
        const auto image = childInside (artworks, artworkId + ".png");
        if (image.existsAsFile())
        {
            const auto id = ArtworkImport::importArtworkFile (
                image, storedPath, childInside (artworks, artworkId + "_thumb.png"));
            if (id.isNotEmpty())
                values.set ("artworkId", id);
        }
        else
        {
            if (hasThumbnailKind (classifyOnce()))
            {
                const auto id = ArtworkImport::importArtworkImage (analyser.getThumbnail(), storedPath);
                if (id.isNotEmpty())
                    values.set ("artworkId", id);
            }
        }
    }

    juce::int64 id = -1;
    if (request.overwrite)
    {
        id = database->findId ("sampleTracks", {{"filePath", storedPath}});
        if (id >= 0 && !database->update ("sampleTracks", values, {{"id", id}}))
            id = -1;
    }
    // Inserts when overwriting is off, when no row had the path, or when the update failed.
    if (id < 0)
        id = database->insertOrFail ("sampleTracks", values);
    if (id < 0)
        return fail();

    request.imported.add (documentPath);
    request.imported.add (media.getFullPathName());
    request.trackId = id;
    return id;
}

juce::int64 TrackImport::importMediaFile (ImportRequest& request, const juce::File& file)
{
    if (request.isCancelled())
        return -1;
    request.setProgress ("Importing " + file.getFileNameWithoutExtension());
    auto* database = trackLibrary();
    if (database == nullptr)
        return -1;

    const auto storedPath = storedPathOf (request, file);
    juce::int64 result = -1;
    if (file.getFileExtension() == ".json")
    {
        result = importTrackDocument (request, DocumentJson::readObject (file), file, kDocumentSource);
    }
    else if (const auto existing = database->findId ("sampleTracks", {{"filePath", storedPath}});
             existing >= 0)
    {
        // A path already in the library is left as it is, even when the request overwrites.
        request.rejected.add (file.getFullPathName());
        result = existing;
    }
    else
    {
        juce::NamedValueSet values{{"name", file.getFileNameWithoutExtension()},
                                   {"filePath", storedPath},
                                   {"typeId", 1},
                                   {"isUser", 1},
                                   {"sampleSourceId", kLooseFileSource}};
        ImportAnalyser analyser (file.getFullPathName());
        // Stays true when the analysis fails: the file still gets a row, with just the five
        // columns set above.
        bool admitted = true;
        if (analyser.analyse())
        {
            // The request decides on the length before the thumbnail is imported, so a refused
            // file leaves neither an artwork nor a row and the result stays -1.
            admitted = request.admitLength (file.getFullPathName(), analyser.getDuration());
            if (admitted)
            {
                values.set ("duration", analyser.getDuration());
                values.set ("bpm", analyser.getBpm());
                values.set ("beats", analyser.getBeats());
                values.set ("mediaTypeId", analyser.getMediaType());
                values.set ("isSilent", analyser.isSilent());
                if (hasThumbnailKind (analyser.getMediaType()))
                {
                    const auto id = ArtworkImport::importArtworkImage (analyser.getThumbnail(), storedPath);
                    if (id.isNotEmpty())
                        values.set ("artworkId", id);
                    if (samples::LibraryEnvironment::isVideoEdition())
                    {
                        values.set ("videoWidth", analyser.getVideoWidth());
                        values.set ("videoHeight", analyser.getVideoHeight());
                    }
                }
            }
        }
        if (admitted)
        {
            result = database->insertOrFail ("sampleTracks", values);
            if (result >= 0)
                request.imported.add (file.getFullPathName());
        }
    }

    if (result != -1)
        request.trackId = result;
    return result;
}

} // namespace torvane_engine
