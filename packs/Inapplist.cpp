/*
 * Downloads a JSON catalogue on its own thread, sorts the items into four lists and answers
 * lookups with copies. refresh() starts or wakes the loop in run(), which loads through
 * fetchCatalogue() and parseCatalogue() and then sleeps. One re-entrant lock guards the lists,
 * header texts, load flags and listeners. It is held while listeners are told, so a callback may
 * use the getters, but a slow one holds up other threads.
 */
#include "packs/Inapplist.h"

#include "packs/DocumentJson.h"

namespace torvane_engine
{

namespace
{
    constexpr int kConnectionTimeoutMs = 10000;
    constexpr int kMaxRedirects = 5;
    constexpr int kStopTimeoutMs = 10000;

    // A missing property, or a value that is not an object, gives an empty text, so an incomplete
    // item still parses.
    juce::String textOf (const juce::var& object, const char* key)
    {
        return object.getProperty (key, {}).toString();
    }
} // namespace

// Trailing slashes are dropped because each path constant begins with one.
Inapplist::Inapplist (const juce::String& serverAddress, bool beta)
    : juce::Thread ("Inapplist"), server (serverAddress.trimCharactersAtEnd ("/")), betaCatalogue (beta)
{
}

Inapplist::~Inapplist()
{
    // A request under way ends at once rather than being killed with the thread.
    signalThreadShouldExit();
    connection.cancel();
    notify();
    // The thread has to end here, before the members that run() uses are destroyed.
    stopThread (kStopTimeoutMs);
}

void Inapplist::addListener (Listener* listener)
{
    // The listeners are changed and walked under the lock the catalogue thread tells them under, so a
    // listener removed on another thread is never told afterwards, the replay included.
    const juce::ScopedLock sl (lock);

    // A null or repeated listener leaves before the replay, so adding one twice tells nobody
    // again.
    if (listener == nullptr || listeners.contains (listener))
        return;

    listeners.add (listener);

    if (!loaded && isThreadRunning())
        notify();

    if (loaded)
        tellAll (lastLoadSucceeded ? &Listener::inapplistLoaded : &Listener::inapplistLoadFailed);
}

void Inapplist::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeAllInstancesOf (listener);
}

void Inapplist::refresh()
{
    if (isThreadRunning())
        notify();
    else
        startThread();
}

juce::URL Inapplist::getCatalogueUrl() const
{
    return juce::URL (server + (betaCatalogue ? kBetaCataloguePath : kCataloguePath));
}

// An item's own link wins over the built address. Without one, the title "Deep House" in the pack
// list gives server + "/quellon/inapp/pack/Deep%20House/Deep%20House.zip".
juce::URL Inapplist::packAddress (const Item& item, const char* path) const
{
    if (item.resourceLink.isNotEmpty())
        return juce::URL (item.resourceLink);

    const auto title = escapeBlanks (item.title);
    return juce::URL (server + path + title + "/" + title + ".zip");
}

// Packs are searched before video packs, so a pack wins when both lists hold the id. Ids compare
// exactly, in the form parseCatalogue() stored.
juce::URL Inapplist::getPackUrl (const juce::String& productId) const
{
    const juce::ScopedLock sl (lock);

    for (const auto& item : packs)
        if (item.productId == productId)
            return packAddress (item, kPackPath);

    for (const auto& item : videoPacks)
        if (item.productId == productId)
            return packAddress (item, kVideoPackPath);

    return {};
}

// The returned vector is the caller's own and stays as it is when a later load rewrites the list.
std::vector<Inapplist::Item> Inapplist::getPacks() const
{
    return copied (packs);
}

std::vector<Inapplist::Item> Inapplist::getVideoPacks() const
{
    return copied (videoPacks);
}

int Inapplist::getPackCount() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (packs.size());
}

int Inapplist::getVideoPackCount() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (videoPacks.size());
}

Inapplist::Item Inapplist::getPack (int index) const
{
    // The range check and the copy share one lock, so a reload cannot shrink the list between
    // them. A negative index also gives a cleared item.
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, packs.size()) ? packs[static_cast<size_t> (index)] : Item{};
}

Inapplist::Item Inapplist::getVideoPack (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, videoPacks.size()) ? videoPacks[static_cast<size_t> (index)]
                                                               : Item{};
}

std::vector<Inapplist::Item> Inapplist::getEffects() const
{
    return copied (effects);
}

std::vector<Inapplist::Item> Inapplist::getFeatures() const
{
    return copied (features);
}

juce::String Inapplist::getVersion() const
{
    return copied (version);
}

juce::String Inapplist::getDateCreated() const
{
    return copied (dateCreated);
}

juce::String Inapplist::getLastDateUpdated() const
{
    return copied (lastDateUpdated);
}

juce::String Inapplist::getCatalogueType() const
{
    return copied (catalogueType);
}

// Locks for this one read: a new load may begin before a following didLastLoadSucceed(), which
// keeps the previous result until that load ends.
bool Inapplist::isLoaded() const
{
    return copied (loaded);
}

bool Inapplist::didLastLoadSucceed() const
{
    return copied (lastLoadSucceeded);
}

bool Inapplist::isFetchable (const juce::URL& url)
{
    const auto text = url.toString (false);

    if (text.startsWithIgnoreCase ("https://"))
        return true;

    if (!text.startsWithIgnoreCase ("http://"))
        return false;

    // The port is cut off, so "LOCALHOST:8080" compares as "localhost". The IPv6 loopback address
    // contains colons itself and is matched on the whole text instead.
    const auto host = url.getDomain().upToFirstOccurrenceOf (":", false, false).toLowerCase();
    return host == "127.0.0.1" || host == "localhost" || text.startsWithIgnoreCase ("http://[::1]");
}

juce::String Inapplist::escapeBlanks (const juce::String& text)
{
    return text.replace (" ", "%20");
}

// The caller holds the lock. Array's operator[] gives null past the end, so a callback that
// removes several listeners cannot lead to a stale pointer here.
void Inapplist::tellAll (void (Listener::*event) (Inapplist&))
{
    // Last registered first, so that a listener that removes itself does not disturb the walk.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            (listener->*event) (*this);
}

void Inapplist::run()
{
    while (!threadShouldExit())
    {
        {
            const juce::ScopedLock sl (lock);
            loaded = false;
            tellAll (&Listener::inapplistLoadStarted);
        }

        const auto ok = fetchCatalogue();

        {
            // Telling and setting the flags share one locked block: a listener added from another
            // thread is either in the list by now or finds `loaded` set and gets the replay.
            const juce::ScopedLock sl (lock);
            tellAll (ok ? &Listener::inapplistLoaded : &Listener::inapplistLoadFailed);
            loaded = true;
            lastLoadSucceeded = ok;
        }

        if (threadShouldExit())
            break;

        // Sleeps until notify(). A refresh() during the load has already set the event, so the
        // wait returns at once and the loop loads again.
        wait (-1);
    }
}

bool Inapplist::fetchCatalogue()
{
    const auto url = getCatalogueUrl();

    if (!isFetchable (url))
    {
        DBG ("Inapplist: the catalogue address " << url.toString (false) << " is not fetched");
        return false;
    }

    // The request never holds the lock, so adding a listener never waits for the network.
    juce::MemoryOutputStream reply;
    {
        const auto opened = connection.open (url, 0, kConnectionTimeoutMs, kMaxRedirects);
        auto* stream = connection.get();

        if (!opened || stream == nullptr || stream->getStatusCode() != 200)
        {
            connection.close();
            return false;
        }

        char buffer[16384];

        while (!threadShouldExit() && !stream->isExhausted())
        {
            const auto read = stream->read (buffer, static_cast<int> (sizeof (buffer)));

            // Both the end of the data and an error stop the loop; isError() below tells them
            // apart.
            if (read <= 0)
                break;

            reply.write (buffer, static_cast<size_t> (read));

            // Checked after each write, so the reply passes the bound by at most one 16384-byte
            // buffer. Exactly 16777216 bytes are accepted.
            if (reply.getDataSize() > static_cast<size_t> (kMaxReplyBytes))
            {
                connection.close();
                return false;
            }
        }

        // A partial reply is dropped here rather than parsed. The state is read before close(),
        // while the stream is still open.
        const auto cut = stream->isError() || threadShouldExit();
        connection.close();

        if (cut)
            return false;
    }

    const auto text = reply.toUTF8();

    // Nesting is measured on the text first, because the JSON parser recurses for each level and a
    // deep document could exhaust the stack.
    if (text.isEmpty() || !DocumentJson::isWithinDepth (text))
        return false;

    juce::var json;

    if (juce::JSON::parse (text, json).failed())
        return false;

    // Taken only now, so failures up to this point leave the previous catalogue in place for
    // readers.
    const juce::ScopedLock sl (lock);
    return parseCatalogue (json);
}

// The caller holds the lock. The old lists go first, so a document without an "inapp" array fails
// the load with all four empty; an empty array succeeds.
bool Inapplist::parseCatalogue (const juce::var& json)
{
    packs.clear();
    videoPacks.clear();
    effects.clear();
    features.clear();

    version = textOf (json, "Version");
    dateCreated = textOf (json, "date created");
    lastDateUpdated = textOf (json, "last date updated");
    catalogueType = textOf (json, "type");

    const auto* items = json.getProperty ("inapp", {}).getArray();

    if (items == nullptr)
        return false;

    for (const auto& element : *items)
    {
        if (!element.isObject())
            continue;

        auto item = parseItem (element);
        // Rewritten before storing, so getPackUrl() finds the item under the new prefix only.
        item.productId = item.productId.replace ("com.halvorn.quellon", "com.halvorn.torvane");

        // The match is exact: an item of another type, "Pack" included, is dropped without failing
        // the load.
        if (item.type == "pack")
            packs.push_back (std::move (item));
        else if (item.type == "pack_video")
            videoPacks.push_back (std::move (item));
        else if (item.type == "fx")
            effects.push_back (std::move (item));
        else if (item.type == "feature")
            features.push_back (std::move (item));
    }

    return true;
}

Inapplist::Item Inapplist::parseItem (const juce::var& object)
{
    Item item;
    item.type = textOf (object, "type");
    item.title = textOf (object, "title");
    item.author = textOf (object, "author");
    // The text "120" converts to 120.0; a missing value gives 0.
    item.bpm = static_cast<double> (object.getProperty ("bpm", 0.0));
    item.key = textOf (object, "key");
    item.resolution = textOf (object, "resolution");
    item.dateCreation = textOf (object, "date creation");
    item.dateNotification = textOf (object, "date notification");
    item.productId = textOf (object, "inapplink");
    // Blanks are escaped in the artwork, picto and preview texts only; both link fields keep
    // theirs as received.
    item.artwork272 = escapeBlanks (textOf (object, "artwork_272"));
    item.artwork652 = escapeBlanks (textOf (object, "artwork_652"));
    item.picto = escapeBlanks (textOf (object, "picto"));
    item.preview = escapeBlanks (textOf (object, "preview"));
    item.previewVideo = escapeBlanks (textOf (object, "preview_video"));
    item.shortDescription = textOf (object, "short description");
    item.longDescription = textOf (object, "long description");
    item.resourceLink = textOf (object, "resourcelink");
    item.externalStoreLink = textOf (object, "externalStoreLink");
    return item;
}

} // namespace torvane_engine
