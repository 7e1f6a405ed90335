#pragma once

#include "foundation/vice/CancellableWebConnection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace torvane_engine
{

/** The online pack catalogue: a thread "Inapplist" that fetches the catalogue document from the pack
    resources server, parses it into lists of packs, video packs, effects and features, and tells its
    listeners when a load starts, succeeds or fails. Owned by the store, which starts the first load.
    The lists are rewritten under the lock; readers copy items out under it. */
class Inapplist : public juce::Thread
{
public:
    /** Told of the loads, on the catalogue thread with the lock held (or on the thread that adds a
        listener, for its replay): hand user-interface work to the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A load begins. */
        virtual void inapplistLoadStarted (Inapplist&) {}

        /** The catalogue was read and parsed. */
        virtual void inapplistLoaded (Inapplist&) {}

        /** The catalogue could not be read or parsed. */
        virtual void inapplistLoadFailed (Inapplist&) {}
    };

    /** One catalogue item; a cleared one has every text empty and bpm 0. */
    struct Item
    {
        juce::String type, title, author;
        double bpm = 0.0;
        juce::String key, resolution, dateCreation, dateNotification, productId, artwork272, artwork652,
            picto, preview, previewVideo, shortDescription, longDescription, resourceLink, externalStoreLink;
    };

    static constexpr const char* kCataloguePath = "/quellon/inapp/inapplist_desktop.json";
    static constexpr const char* kBetaCataloguePath = "/quellon/inapp/inapplist_desktop_beta.json";
    static constexpr const char* kPackPath = "/quellon/inapp/pack/";
    static constexpr const char* kVideoPackPath = "/quellon/inapp/pack_video/";

    /** The largest catalogue read: more fails the load (as does nesting past the document reader's bound). */
    static constexpr int kMaxReplyBytes = 16 * 1024 * 1024;

    /** A catalogue of the server at `serverAddress` (scheme and host, e.g. "https://host"), the beta
        document when `beta` is set. The thread is not started. Any thread. */
    Inapplist (const juce::String& serverAddress, bool beta);

    /** Stops the thread, ending a request under way, waiting up to 10 s. */
    ~Inapplist() override;

    /** Registers the listener once; a load that has ended is replayed to every listener at once, last
        registered first. Any thread. */
    void addListener (Listener* listener);

    /** Unregisters the listener; it is never told again once this returns. Any thread. */
    void removeListener (Listener* listener);

    /** Loads again when the thread is running, else starts it (which loads at once). Any thread. */
    void refresh();

    /** The archive address of the pack or video pack with the product id; the empty URL when neither list
        holds it. Any thread. */
    juce::URL getPackUrl (const juce::String& productId) const;

    /** The items of each list, copied out. Any thread. */
    std::vector<Item> getPacks() const;
    std::vector<Item> getVideoPacks() const;
    std::vector<Item> getEffects() const;
    std::vector<Item> getFeatures() const;

    /** The number of packs or video packs. Any thread. */
    int getPackCount() const;
    int getVideoPackCount() const;

    /** A copy of one pack or video pack; a cleared item past the end (the list may have been reloaded
        since it was counted). Any thread. */
    Item getPack (int index) const;
    Item getVideoPack (int index) const;

    /** The catalogue header's texts. Any thread. */
    juce::String getVersion() const;
    juce::String getDateCreated() const;
    juce::String getLastDateUpdated() const;
    juce::String getCatalogueType() const;

    /** True once a load has ended, and whether the last one succeeded. Any thread. */
    bool isLoaded() const;
    bool didLastLoadSucceed() const;

    /** The catalogue document's address. Any thread. */
    juce::URL getCatalogueUrl() const;

    /** True for addresses the store may fetch: https, or plain http to this machine. Any thread. */
    static bool isFetchable (const juce::URL& url);

    /** Replaces every blank with "%20". */
    static juce::String escapeBlanks (const juce::String& text);

private:
    template <typename Member> Member copied (const Member& member) const
    {
        const juce::ScopedLock sl (lock);
        return member;
    }

    void run() override;
    bool fetchCatalogue();
    bool parseCatalogue (const juce::var& json);
    static Item parseItem (const juce::var& object);
    void tellAll (void (Listener::*event) (Inapplist&));
    juce::URL packAddress (const Item& item, const char* path) const;

    const juce::String server;
    const bool betaCatalogue;

    juce::Array<Listener*> listeners;
    std::vector<Item> packs, videoPacks, effects, features;
    juce::String version, dateCreated, lastDateUpdated, catalogueType;
    juce::CriticalSection lock;
    bool loaded = false;
    bool lastLoadSucceeded = false;

    vice::CancellableWebConnection connection;

    JUCE_DECLARE_NON_COPYABLE (Inapplist)
};

} // namespace torvane_engine
