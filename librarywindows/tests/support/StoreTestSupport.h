#pragma once

// Doubles and fixtures of the store window's tests: a preview pad and a movie view that make the calls
// of the real ones, and a loopback catalogue server with a store on it.

#include "librarywindows/StoreMovieView.h"
#include "librarywindows/StorePreviewPad.h"
#include "librarywindows/StoreServices.h"

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/graph/MediaReaderFactory.h"
#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"
#include "packs/Store.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace store_testing
{

/** A preview pad that records its calls, tells its listeners as the Session's does (free play on the
    caller's thread, last added first) and, given a reader factory, loads what it is given through it. */
class FakePreviewPad : public torvane_engine::StorePreviewPad,
                       private torvane_engine::AsyncReaderCreationCallback
{
public:
    explicit FakePreviewPad (torvane_engine::MediaReaderFactory* readerFactory = nullptr)
        : factory (readerFactory)
    {
    }

    ~FakePreviewPad() override
    {
        if (factory != nullptr && jobId != 0)
            factory->cancelRequest (jobId);
    }

    juce::String getMediaPath() const override { return mediaPath; }

    void loadMedia (const juce::String& path) override
    {
        calls.add ("load " + path);
        mediaPath = path;
        freePlay = false;
        progress = 0.0;

        if (factory != nullptr)
        {
            int error = 0;
            bool silent = false, subRange = false;
            readerLength = -1;
            reader.reset (
                factory->createReader (path, error, false, silent, subRange, -1.0, 0.0, true, this, jobId));
            if (reader != nullptr)
                readerLength = reader->lengthInSamples;
        }
    }

    void unload() override
    {
        calls.add ("unload");
        mediaPath = {};
        freePlay = false;
    }

    double getMediaProgress() const override { return progress; }
    bool isFreePlaying() const override { return freePlay.load(); }

    void setFreePlay (bool on) override
    {
        {
            const juce::ScopedLock sl (lock);
            calls.add (on ? "play" : "stop");
        }
        freePlay = on;
        const juce::ScopedLock sl (listenersLock);

        for (int i = listeners.size(); --i >= 0;)
            if (auto* listener = listeners[i])
                listener->previewFreePlayChanged (*this, on);
    }

    void addListener (Listener* listener) override
    {
        const juce::ScopedLock sl (listenersLock);
        listeners.addIfNotAlreadyThere (listener);
    }

    void removeListener (Listener* listener) override
    {
        const juce::ScopedLock sl (listenersLock);
        listeners.removeFirstMatchingValue (listener);
    }

    /** The pad's timer showing a new progress. Message thread. */
    void showProgress (double value)
    {
        progress = value;
        const juce::ScopedLock sl (listenersLock);

        for (int i = listeners.size(); --i >= 0;)
            if (auto* listener = listeners[i])
                listener->mediaProgressChanged (*this, value);
    }

    int getNumListeners() const
    {
        const juce::ScopedLock sl (listenersLock);
        return listeners.size();
    }

    juce::StringArray getCalls() const
    {
        const juce::ScopedLock sl (lock);
        return calls;
    }

    /** The length of the reader the factory made for the last load, -1 while none came. */
    std::atomic<juce::int64> readerLength{-1};

private:
    void readerCreated (juce::AudioFormatReader* created, int) override
    {
        reader.reset (created);
        jobId = 0;
        readerLength = created != nullptr ? created->lengthInSamples : 0;
    }

    torvane_engine::MediaReaderFactory* factory;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 jobId = 0;
    juce::String mediaPath;
    std::atomic<bool> freePlay{false};
    double progress = 0.0;
    juce::CriticalSection lock, listenersLock;
    juce::StringArray calls;
    juce::Array<Listener*> listeners;
};

/** A movie view that records what it is asked and tells its listeners as the real one does. */
class FakeMovieView : public torvane_engine::StoreMovieView
{
public:
    bool loadMovie (const juce::URL& url, bool controllerVisible) override
    {
        calls.add ("load " + url.toString (true) + (controllerVisible ? " with controls" : ""));
        return isShowing();
    }

    void play() override
    {
        calls.add ("play");
        playing = true;
        tellState (playing);
    }

    void stop() override
    {
        calls.add ("stop");
        playing = false;
        tellState (stopped);
    }

    bool isPlaying() const override { return playing; }
    void setLooping (bool shouldLoop) override { looping = shouldLoop; }
    double getLengthInSeconds() const override { return length; }
    void addListener (Listener* listener) override { listeners.addIfNotAlreadyThere (listener); }

    void tellState (int state)
    {
        for (auto* listener : listeners)
            listener->moviePlayStateChanged (this, state);
    }

    void tellPosition (double seconds)
    {
        for (auto* listener : listeners)
            listener->moviePositionChanged (this, seconds);
    }

    juce::StringArray calls;
    bool playing = false, looping = false;
    double length = 0.0;
    juce::Array<Listener*> listeners;
};

inline juce::MemoryBlock textBlock (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** A PNG of the size. */
inline juce::MemoryBlock pngOf (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A mono 16-bit WAV of a 440 Hz sine. */
inline juce::MemoryBlock wavOf (int numSamples, double sampleRate = 44100.0)
{
    juce::AudioBuffer<float> buffer (1, numSamples);

    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i,
                          0.5f * static_cast<float> (
                                     std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / sampleRate)));

    juce::MemoryBlock block;
    {
        auto* out = new juce::MemoryOutputStream (block, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (out, sampleRate, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    }
    return block;
}

/** A loopback catalogue server and a store on it (with a library where "installed" is a pack), whose
    first load has ended. The catalogue's "{{server}}" marks become the server's address. */
struct ServedStore
{
    explicit ServedStore (const juce::String& catalogue)
    {
        library.open();
        juce::NamedValueSet installed;
        installed.set ("name", "Installed");
        installed.set ("productId", "com.halvorn.torvane.installed");
        library.collection->getDatabase()->insertOrFail ("samplePacks", installed);

        server.addFile ("quellon/inapp/inapplist_desktop.json",
                        textBlock (catalogue.replace ("{{server}}", address())));
        torvane_engine::Store::Environment e;
        e.serverAddress = address();
        e.downloadFolder = temporary.file ("_downloads");
        e.database = [this] { return library.collection->getDatabase(); };
        store = std::make_unique<torvane_engine::Store> (std::move (e));
        EXPECT_TRUE (testing_support::waitUntil ([this] { return store->getInapplist().isLoaded(); },
                                                 std::chrono::seconds (10)));
    }

    ~ServedStore()
    {
        server.releaseStall();
        store.reset();
    }

    juce::String address() const { return server.url ({}).trimCharactersAtEnd ("/"); }

    /** Services of this store and the pad. */
    torvane_engine::StoreServices services (torvane_engine::StorePreviewPad* pad = nullptr) const
    {
        torvane_engine::StoreServices s;
        s.store = store.get();
        s.previewPad = [pad] { return pad; };
        s.videoEdition = [] { return false; };
        return s;
    }

    /** The requests whose path starts with the text. */
    int requestsTo (const juce::String& pathStart) const
    {
        int count = 0;
        for (const auto& request : server.getRequests())
            if (request.path.startsWith (pathStart))
                ++count;
        return count;
    }

    library_testing::LibraryFolder library;
    testing_support::TempDirectory temporary;
    testing_support::LoopbackHttpServer server;
    std::unique_ptr<torvane_engine::Store> store;
};

} // namespace store_testing
