#pragma once

#include "packs/Collection.h"
#include "packs/ImportAnalyser.h"
#include "packs/ImportReaders.h"

#include "engine/graph/MediaReaderFactory.h"
#include "engine/import/ImportSession.h"
#include "engine/pads/Sequencer.h"
#include "engine/session/Video.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace packs_testing
{

/** The engine's video object: a 64 × 48 still for pictures, videos and shaders, none for anything else. */
class StillVideo : public torvane_engine::Video
{
public:
    juce::Image extractImage (const juce::File& file, double) override
    {
        ++extractions;
        const auto extension = file.getFileExtension().toLowerCase();
        if (extension != ".png" && extension != ".mov" && extension != ".glsl" && extension != ".jpg")
            return {};

        juce::Image still (juce::Image::RGB, 64, 48, true);
        still.clear (still.getBounds(), juce::Colours::orange);
        return still;
    }

    std::atomic<int> extractions{0};
};

/** One placement of imported files the Session was asked for. */
struct Placement
{
    int grid = 0, column = 0, row = 0;
    juce::StringArray files;
    juce::ThreadPoolJob* job = nullptr;
};

/** The Session as imports reach it, registered for its lifetime: a Collection to hand out, a pack tempo,
    a video object, and a record of what it was asked. */
class FakeImportSession : public torvane_engine::ImportSession
{
public:
    FakeImportSession() { setExistingInstance (this); }
    ~FakeImportSession() override { setExistingInstance (nullptr); }

    torvane_engine::CollectionInterface* getCollection() override
    {
        return dying ? nullptr : collection.load();
    }

    void setSamplePackId (juce::int64 id) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        loadedPacks.push_back (id);
    }

    void loadImportedFiles (const torvane_engine::ImportRequest& request, int grid, int column, int row,
                            juce::ThreadPoolJob* job) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        placements.push_back ({grid, column, row, request.imported.getPaths(), job});
    }

    double getPackBpm() override { return packBpm; }
    torvane_engine::Video* getVideo() override { return videoEdition ? &video : nullptr; }

    std::vector<juce::int64> packs() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return loadedPacks;
    }

    std::vector<Placement> placed() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return placements;
    }

    std::atomic<torvane_engine::CollectionInterface*> collection{nullptr};
    std::atomic<bool> dying{false};
    double packBpm = 0.0;
    bool videoEdition = false;
    StillVideo video;

private:
    mutable std::mutex mutex;
    std::vector<juce::int64> loadedPacks;
    std::vector<Placement> placements;
};

/** One call a recording reader received. */
struct ReaderCall
{
    juce::String
        reader; // "document", "track", "media", "unarchive", "artwork", "exportProduct", "exportPack"
    juce::String path;
    int source = -1;
    juce::String text;  // product id or pack id
    juce::String codec; // exports: the request's codec and cleanup flag
    bool cleanupNames = false;
};

/** Reader table entries that record their calls and behave like the readers as the walk sees them:
    documents and media join the request's lists, the media reader applies the length rule through the
    analyser, and a long reader waits until its job is asked to stop. */
class RecordingReaders
{
public:
    torvane_engine::ImportReaders table()
    {
        torvane_engine::ImportReaders t;
        t.importDocument = [this] (torvane_engine::ImportRequest& r, const juce::var&, const juce::File& f)
        {
            record ({"document", f.getFullPathName()});
            r.importedDocuments.add (f.getFullPathName());
            r.packId = documentPackId;
            return r.packId;
        };
        t.importTrackDocument =
            [this] (torvane_engine::ImportRequest& r, const juce::var&, const juce::File& f, int source)
        {
            record ({"track", f.getFullPathName(), source});
            r.imported.add (f.getFullPathName());
            return ++nextId;
        };
        t.importMediaFile = [this] (torvane_engine::ImportRequest& r, const juce::File& f)
        {
            record ({"media", f.getFullPathName()});
            if (waitForCancel)
                while (!r.isCancelled())
                    juce::Thread::sleep (1);
            if (analyse)
            {
                torvane_engine::ImportAnalyser analyser (f.getFullPathName(), &factory);
                if (analyser.analyse() && !r.admitLength (f.getFullPathName(), analyser.getDuration()))
                    return juce::int64 (-1);
            }
            r.trackId = ++nextId;
            return r.trackId;
        };
        t.unarchive = [this] (torvane_engine::Collection& c, torvane_engine::ImportRequest& r,
                              const juce::File& f, int source)
        {
            record ({"unarchive", f.getFullPathName(), source});
            if (extractedFolder != juce::File())
                c.importDirectory (extractedFolder, r);
            return true;
        };
        t.importArtworkImage = [this] (const juce::Image& image, const juce::String& path)
        {
            record ({"artwork", path, image.getWidth()});
            return artworkId;
        };
        t.exportProductArchive =
            [this] (torvane_engine::ImportRequest& r, const juce::File& f, const juce::String& id)
        {
            record ({"exportProduct", f.getFullPathName(), -1, id, r.codec, r.cleanupNames});
            return true;
        };
        t.exportPackArchive = [this] (torvane_engine::ImportRequest& r, const juce::File& f, juce::int64 id)
        {
            record ({"exportPack", f.getFullPathName(), -1, juce::String (id), r.codec, r.cleanupNames});
            return true;
        };
        return t;
    }

    std::vector<ReaderCall> calls() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return recorded;
    }

    /** The calls as "reader path" texts, paths relative to the folder. */
    juce::StringArray describe (const juce::File& folder) const
    {
        juce::StringArray texts;
        for (const auto& c : calls())
            texts.add (c.reader + " " + juce::File (c.path).getRelativePathFrom (folder));
        return texts;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        recorded.clear();
    }

    juce::int64 documentPackId = -1;
    juce::String artworkId;
    juce::File extractedFolder;
    bool analyse = false;
    std::atomic<bool> waitForCancel{false};
    torvane_engine::MediaReaderFactory factory;

private:
    void record (ReaderCall call)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        recorded.push_back (std::move (call));
    }

    mutable std::mutex mutex;
    std::vector<ReaderCall> recorded;
    std::atomic<juce::int64> nextId{100};
};

/** A mono 16-bit WAV of the length at 8000 Hz (a quiet tone). */
inline juce::File writeWav (const juce::File& file, double seconds, double sampleRate = 8000.0)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 1, 16, {}, 0));
    const auto frames = static_cast<int> (seconds * sampleRate);
    juce::AudioBuffer<float> buffer (1, 8000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.1f * std::sin (0.2f * static_cast<float> (i)));
    for (int written = 0; written < frames; written += buffer.getNumSamples())
        writer->writeFromAudioSampleBuffer (buffer, 0, std::min (buffer.getNumSamples(), frames - written));
    return file;
}

/** A small PNG. */
inline juce::File writePng (const juce::File& file, int width = 32, int height = 24)
{
    file.getParentDirectory().createDirectory();
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::PNGImageFormat png;
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    png.writeImageToStream (image, out);
    return file;
}

/** A standard MIDI file of the length in reference milliseconds, with one drum press. */
inline juce::File writeMidi (const juce::File& file, double lengthMs)
{
    file.getParentDirectory().createDirectory();
    torvane_engine::Sequencer::Sequence sequence;
    sequence.length = lengthMs;
    sequence.events.push_back ({});
    torvane_engine::Sequencer::writeMidiFile (file, sequence);
    return file;
}

/** A text file (documents, shaders). */
inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

/** A temporary library opened through the process-wide collection, deleted at the end. */
struct OpenLibrary
{
    explicit OpenLibrary (bool videoEdition = false) : folder (videoEdition)
    {
        samples::Collection::getInstance()->openDatabase();
    }

    ~OpenLibrary() { samples::Collection::deleteInstance(); }

    samples::Database& database() { return *samples::Collection::getInstance()->getDatabase(); }

    library_testing::LibraryFolder folder;
};

} // namespace packs_testing
