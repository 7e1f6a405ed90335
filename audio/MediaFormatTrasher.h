#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>

namespace juce
{
class AudioFormatReader;
}

namespace brio
{

class ExtendedAudioFormatReader;

/** The process-wide registry that lets pads share one reader per media: it maps a key (a media path,
    possibly with a section) to a shared reader and counts its users, deleting the reader when the last
    user gives it back. Every operation holds the registry's lock for its whole duration, the deletion of
    a reader included, so a reader's destructor must not call back into the registry. Any thread but the
    audio thread. */
class MediaFormatTrasher
{
public:
    /** Key prefix of readers whose samples exist only in memory. */
    static constexpr const char* kSampleMemoryPrefix = "SampleMemory_";

    /** The registry, created on first use. */
    static MediaFormatTrasher* getInstance();

    /** Deletes the registry (not the readers it holds). */
    static void deleteInstance();

    MediaFormatTrasher();
    virtual ~MediaFormatTrasher();

    /** Registers the caller's reader under the key and returns true; when the key already holds the same
        reader its use count goes up (true); when it holds another one, `reader` is replaced by the
        registered reader, whose count goes up, and the result is false: the caller deletes its own. */
    bool addReader (const juce::String& key, ExtendedAudioFormatReader*& reader);

    /** The reader under the key with its use count raised, or null. */
    ExtendedAudioFormatReader* findReader (const juce::String& key);

    /** Gives one use of a reader back. A counted reader (registered, displaced by a rename, or streamed)
        is deleted when its last use comes back; any other reader is deleted at once; null is ignored. */
    void releaseReader (juce::AudioFormatReader* reader);

    /** Registers a reader under a file path once its samples have been written there, dropping its
        in-memory key. A reader already registered under the path is displaced but stays counted: it is
        deleted when its own users have given it back. */
    void renameReader (ExtendedAudioFormatReader* reader, const juce::String& path);

    /** Number of registered keys. */
    int getNumKeys() const;

private:
    juce::CriticalSection lock;
    std::map<juce::String, ExtendedAudioFormatReader*> readers;
    std::set<ExtendedAudioFormatReader*> displaced;

    JUCE_DECLARE_NON_COPYABLE (MediaFormatTrasher)
};

} // namespace brio
