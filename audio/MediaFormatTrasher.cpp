/*
 * Shares readers between users by counting uses. A caller looks a key up with findReader, or opens
 * a reader and offers it to addReader, and gives back each use it obtained with one releaseReader.
 * renameReader moves a reader to a new key and parks the one it pushes out in the displaced set,
 * where releases still find it. One lock guards the map, the set and the counting done here.
 */
#include "audio/MediaFormatTrasher.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/ProcessSingleton.h"

#include <atomic>

namespace brio
{

namespace
{
    using MediaFormatTrasherSlot = ProcessSingleton<MediaFormatTrasher>;
} // namespace

MediaFormatTrasher* MediaFormatTrasher::getInstance()
{
    if (auto* existing = MediaFormatTrasherSlot::instance.load())
        return existing;

    const juce::ScopedLock creation (MediaFormatTrasherSlot::creationLock());

    // Checked again under the lock, because another thread may have created the registry since the
    // first, unlocked look.
    if (MediaFormatTrasherSlot::instance.load() == nullptr)
        MediaFormatTrasherSlot::instance.store (new MediaFormatTrasher());

    return MediaFormatTrasherSlot::instance.load();
}

void MediaFormatTrasher::deleteInstance()
{
    const juce::ScopedLock creation (MediaFormatTrasherSlot::creationLock());
    delete MediaFormatTrasherSlot::instance.exchange (nullptr);
}

MediaFormatTrasher::MediaFormatTrasher() = default;

MediaFormatTrasher::~MediaFormatTrasher()
{
    MediaFormatTrasherSlot::forget (this);
}

bool MediaFormatTrasher::addReader (const juce::String& key, ExtendedAudioFormatReader*& reader)
{
    const juce::ScopedLock sl (lock);
    auto found = readers.find (key);

    if (found == readers.end())
    {
        // The count is not raised here, so a new reader must arrive with its caller's use already
        // counted: from 1, a findReader makes 2, and two releases take it to 0 and delete it.
        readers.emplace (key, reader);
        return true;
    }

    if (found->second == reader)
    {
        ++reader->useCount;
        return true;
    }

    reader = found->second;
    ++reader->useCount;
    return false;
}

ExtendedAudioFormatReader* MediaFormatTrasher::findReader (const juce::String& key)
{
    const juce::ScopedLock sl (lock);
    auto found = readers.find (key);

    if (found == readers.end())
        return nullptr;

    // Raised while the lock is held, so that no release can delete the reader between the lookup
    // and the count.
    ++found->second->useCount;
    return found->second;
}

void MediaFormatTrasher::releaseReader (juce::AudioFormatReader* reader)
{
    if (reader == nullptr)
        return;

    const juce::ScopedLock sl (lock);

    for (auto it = readers.begin(); it != readers.end(); ++it)
    {
        if (it->second != reader)
            continue;

        auto* shared = it->second;

        if (shared->useCount-- == 1)
        {
            readers.erase (it);
            delete shared;
        }

        return;
    }

    auto* shared = dynamic_cast<ExtendedAudioFormatReader*> (reader);

    if (shared != nullptr)
    {
        if (auto wasDisplaced = displaced.find (shared); wasDisplaced != displaced.end())
        {
            if (shared->useCount-- == 1)
            {
                displaced.erase (wasDisplaced);
                delete shared;
            }

            return;
        }

        // A streamed reader can be counted without being registered, so one found in neither
        // container still lives until its last use comes back.
        if (dynamic_cast<ExtendedStreamedAudioFormatReader*> (shared) != nullptr)
        {
            if (shared->useCount-- == 1)
                delete shared;

            return;
        }
    }

    delete reader;
}

void MediaFormatTrasher::renameReader (ExtendedAudioFormatReader* reader, const juce::String& path)
{
    if (reader == nullptr)
        return;

    const juce::ScopedLock sl (lock);

    if (auto existing = readers.find (path); existing != readers.end())
    {
        if (existing->second == reader)
            return;

        // The reader under the path keeps its users; it leaves the map but stays counted.
        displaced.insert (existing->second);
        readers.erase (existing);
    }

    // The reader's entry moves to the path: a memory key is replaced by the file, and any other key too,
    // since two keys of one reader would share one use count and the first release would leave the
    // other pointing at a deleted reader.
    for (auto it = readers.begin(); it != readers.end(); ++it)
    {
        if (it->second != reader)
            continue;

        readers.erase (it);
        break;
    }

    // A reader displaced earlier is registered again from here on. Left in the set, its pointer
    // would outlive the reader, since a release that finds it in the map does not touch the set.
    displaced.erase (reader);
    readers.emplace (path, reader);
}

int MediaFormatTrasher::getNumKeys() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (readers.size());
}

} // namespace brio
