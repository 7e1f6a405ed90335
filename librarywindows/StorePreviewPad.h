#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** What the store's pack rows use of the Session's preview pad: the media it holds, loading and unloading
    it, free play (playing at once, not looping) and the two notices the rows follow. The Session's preview
    pad stands behind it; tests use a double. */
class StorePreviewPad
{
public:
    /** Told of the preview pad's free play and progress. */
    class Listener
    {
    public:
        /** Free play started or stopped; on the thread that changed it (any thread). */
        virtual void previewFreePlayChanged (StorePreviewPad&, bool freePlaying)
        {
            juce::ignoreUnused (freePlaying);
        }

        /** The progress that the pad shows (0..1) changed. Message thread. */
        virtual void mediaProgressChanged (StorePreviewPad&, double progress)
        {
            juce::ignoreUnused (progress);
        }

    protected:
        ~Listener() = default;
    };

    virtual ~StorePreviewPad() = default;

    /** The path or address of the media the pad holds; the text given to the last `loadMedia`. Message
        thread. */
    virtual juce::String getMediaPath() const = 0;

    /** Loads the media at the path or address; free play is then off. Message thread. */
    virtual void loadMedia (const juce::String& pathOrUrl) = 0;

    /** Stops and unloads the media, removing nothing from any pack. Message thread. */
    virtual void unload() = 0;

    /** The progress fraction the pad shows. Message thread. */
    virtual double getMediaProgress() const = 0;

    /** True while free play is on. Any thread. */
    virtual bool isFreePlaying() const = 0;

    /** Starts or stops free play, telling the listeners (last added first) on the caller's thread. Any
        thread. */
    virtual void setFreePlay (bool on) = 0;

    /** Adds a listener of both notices once; removes it. Message thread. */
    virtual void addListener (Listener* listener) = 0;
    virtual void removeListener (Listener* listener) = 0;
};

} // namespace torvane_engine
