/*
 * Keeps one skin source current, swaps it for another on request and serves skin loading, the skin
 * list and icon lookups from it. A switch runs in a fixed order: save the old skin's values,
 * replace and select the source, empty the icon cache, restore the new skin's values. List
 * positions count the default source's skins first and the user's paths after them. One lock holds
 * source changes back while an icon loads, a second guards the icon cache, and neither may be
 * taken twice by one thread.
 */
#include "skin/layout/SkinManager.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/InternalSettings.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinSource.h"
#include "skin/layout/SkinSourceFile.h"
#include "skin/style/LookAndFeelCatalog.h"

namespace maquillage
{
namespace
{
    constexpr const char* kInvalidSkin = "Invalid Skin";

    // Comparing ranges does not depend on the locale and also copes with the negative values a
    // char may have for UTF-8 bytes, answering false for them.
    bool isAsciiLetter (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool isAsciiDigit (char c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    // Identifiers joined by dots ("a", "skin.set_BG$"): one pass over the name's bytes, whatever its length
    // (every character allowed is ASCII, so any other byte ends the check).
    bool isScriptName (const juce::String& name)
    {
        // True at the start and after each dot, where a digit or another dot is refused. It is
        // still true at the end of "" and "a.", which therefore fail, as do "a..b" and "a.1b".
        bool atPartStart = true;

        for (auto* p = name.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = *p;

            if (c == '.' && !atPartStart)
            {
                atPartStart = true;
                continue;
            }

            const bool startChar = isAsciiLetter (c) || c == '_' || c == '$';

            if (!(startChar || (!atPartStart && isAsciiDigit (c))))
                return false;

            atPartStart = false;
        }

        return !atPartStart;
    }

    // An optional minus, digits with an optional point and fraction (or a point and digits), then an
    // optional exponent: one pass over the text's bytes.
    bool isPlainNumber (const juce::String& text)
    {
        auto* p = text.toRawUTF8();
        // Moves the shared pointer past a run of digits and gives its length, so each part of the
        // number continues where the one before it stopped.
        auto digits = [&p]
        {
            int count = 0;

            for (; isAsciiDigit (*p); ++p)
                ++count;

            return count;
        };

        if (*p == '-')
            ++p;

        const auto whole = digits();
        int fraction = 0;

        if (*p == '.')
        {
            ++p;
            fraction = digits();
        }

        // Digits on one side of the point are enough: "5." has whole 1 and fraction 0, ".5" the
        // reverse, while "-" and "." have neither and fail.
        if (whole == 0 && fraction == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                ++p;

            if (digits() == 0)
                return false;
        }

        // Anything left over refuses the text: "0x10" stops at the x after one digit. "-.5e+3" is
        // consumed to its end and passes.
        return *p == 0;
    }

    // Decides whether a value may stand in a script call as it is. The words are matched with
    // case, so "True" is not one of them, and an empty text fails at the length check.
    bool isPlainLiteral (const juce::String& value)
    {
        if (value == "true" || value == "false" || value == "null" || isPlainNumber (value))
            return true;

        // One quoted literal: the same quote at both ends and none, no escape and no line break inside.
        const auto quote = value[0];

        if (value.length() < 2 || (quote != '\'' && quote != '"') || value.getLastCharacter() != quote)
            return false;

        // With the outer quotes cut off, 'a"b' passes because the inner quote is of the other
        // kind, while 'a'+'b' fails on the quotes inside it, so no accepted text ends its literal
        // early.
        const auto inside = value.substring (1, value.length() - 1);
        return !inside.containsChar (quote) && !inside.containsAnyOf ("\\\n\r");
    }

    // Writes the pairs as a property set's XML, one VALUE element with name and val attributes per
    // pair, which is the form readStoredPairs looks for.
    juce::String toSingleLineDocument (const juce::String& rootName, const juce::StringPairArray& pairs)
    {
        juce::PropertySet set;

        for (int i = 0; i < pairs.size(); ++i)
            set.setValue (pairs.getAllKeys()[i], pairs.getAllValues()[i]);

        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        return set.createXml (rootName)->toString (format.singleLine());
    }

    // The pairs of a stored values document's kind; false when it is missing or does not parse.
    bool readStoredPairs (const juce::XmlElement& stored, const juce::String& kind,
                          juce::StringPairArray& pairs)
    {
        // The first entry of the kind decides. Its val attribute holds a whole XML document as
        // text, so that has to be parsed in turn before the pairs can be read.
        for (auto* entry : stored.getChildWithTagNameIterator ("VALUE"))
        {
            if (entry->getStringAttribute ("name") != kind)
                continue;

            auto document = juce::parseXML (entry->getStringAttribute ("val"));

            if (document == nullptr)
                return false;

            // An element lacking either attribute is passed over, and a later pair replaces an
            // earlier one of the same name. A document without pairs still counts as read, so the
            // caller takes an empty set rather than the current values.
            for (auto* value : document->getChildWithTagNameIterator ("VALUE"))
                if (value->hasAttribute ("name") && value->hasAttribute ("val"))
                    pairs.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

            return true;
        }

        return false;
    }
} // namespace

SingletonSlot<SkinManager> SkinManager::slot;

SkinManager* SkinManager::getInstance()
{
    return slot.getOrMake ([] { return new SkinManager(); });
}

void SkinManager::deleteInstance()
{
    // The slot is emptied first, so getInstanceWithoutCreating already gives null while the
    // destructor runs.
    delete slot.release();
}

SkinManager::~SkinManager()
{
    {
        const std::lock_guard lock (sourceLock);

        // The default source belongs to its unique_ptr and must not be deleted through
        // currentSource as well. The comparison needs that owner still filled, so the reset comes
        // last.
        if (currentSource != defaultSource.get())
            delete currentSource;

        currentSource = nullptr;
        defaultSource.reset();
    }

    // Teardown must not create a layout manager merely to leave its listener list.
    if (auto* layout = LayoutManager::getInstanceWithoutCreating())
        layout->removeListener (this);

    releaseIcons();
    // Matters when the manager is deleted other than through deleteInstance: the slot would
    // otherwise go on handing out a deleted object.
    slot.forget (this);
}

void SkinManager::setDefaultSkinSource (std::unique_ptr<SkinSource> source)
{
    const std::lock_guard lock (sourceLock);

    // The assignment below destroys the former default source, so a current pointer to it has to
    // go first or it would dangle. A current source of the user's is left alone.
    if (currentSource == defaultSource.get())
        currentSource = nullptr;

    defaultSource = std::move (source);
}

void SkinManager::useDefaultSkin()
{
    // The pointer is only lent: setCurrentSkinSource recognises the default source by comparing it
    // with its owner and does not delete it. Without a default source this leaves no current
    // source.
    setCurrentSkinSource (defaultSource.get(), -1);
}

void SkinManager::setSkinFromPath (const juce::String& path, int index)
{
    // A path gives a new object each time, so setting the same path again still goes through the
    // full switch. Ownership passes to setCurrentSkinSource.
    auto* source = path.isNotEmpty() ? new SkinSourceFile (path, index) : defaultSource.get();
    setCurrentSkinSource (source, index);
}

void SkinManager::setCurrentSkinSource (SkinSource* source, int index)
{
    if (source == currentSource && index == currentIndex)
        return;

    // Must come before the source is deleted or told to select another skin, because the
    // identifier and the values are read from the skin selected until now.
    saveParameterValues();

    {
        // The source left behind goes when the manager owns it: a zip source would keep its archive open.
        // An icon load on another thread finishes with it first.
        const std::lock_guard lock (sourceLock);

        if (currentSource != nullptr && currentSource != source && currentSource != defaultSource.get())
            delete currentSource;

        currentSource = source;

        // Selecting changes what the source loads from: not while an icon is being loaded from it.
        if (source != nullptr)
            source->selectSkin (index);
    }

    currentIndex = index;
    // Icons are cached by name alone, so those of the former skin would otherwise be found under
    // the same names in the new one.
    releaseIcons();

    // Called after the locked block has ended: restoreParameterValues takes sourceLock itself, and
    // a std::mutex must not be locked twice by one thread.
    if (source != nullptr)
        restoreParameterValues();
}

bool SkinManager::loadCurrentSkin()
{
    if (currentSource == nullptr)
        return false;

    auto* layout = LayoutManager::getInstance();
    return layout != nullptr &&
           layout->loadSkin (currentSource, currentIndex, true, true, true, nullptr) == LayoutManager::loaded;
}

bool SkinManager::loadSkinAt (int position)
{
    auto* layout = LayoutManager::getInstance();
    const auto builtIn = getBuiltInCount();

    if (layout == nullptr || !juce::isPositiveAndBelow (position, getSkinCount()))
        return false;

    // With 2 built-in skins, position 3 is entry 1 of the user list.
    if (position >= builtIn)
    {
        auto* source = new SkinSourceFile (getUserSkins()[position - builtIn], 0);
        layout->clear (true, true, true, true);
        return layout->loadSkin (source, 0, true, true, true, nullptr) == LayoutManager::loaded;
    }

    if (currentSource != nullptr && currentSource == defaultSource.get())
        return !layout->reload (true, true, true, position, false);

    layout->clear (true, true, true, true);
    return layout->loadSkin (defaultSource.get(), position, true, true, true, nullptr) ==
           LayoutManager::loaded;
}

void SkinManager::releaseCurrentSkin()
{
    // Reads from the source that the block below may delete, so it has to run first.
    saveParameterValues();

    {
        const std::lock_guard lock (sourceLock);

        if (currentSource != defaultSource.get())
            delete currentSource;

        currentSource = nullptr;
    }

    currentIndex = -1;
}

bool SkinManager::isBuiltInSkin() const
{
    return currentSource == nullptr || currentSource->isBuiltIn() || currentSource == defaultSource.get();
}

bool SkinManager::exportCurrentSkin (const juce::File& destination)
{
    if (currentSource == nullptr || currentIndex == -1 ||
        !currentSource->exportSkin (currentIndex, destination))
        return false;

    addUserSkin (destination.getFullPathName());
    return true;
}

juce::String SkinManager::getCurrentSkinRootPath() const
{
    return currentSource != nullptr && currentSource != defaultSource.get() ? currentSource->getRootPath()
                                                                            : juce::String();
}

int SkinManager::getCurrentListIndex() const
{
    // An index in the default source is already a list position, since its skins come first; it is
    // -1 while the source's own default choice is in use.
    if (currentSource == defaultSource.get())
        return currentIndex;

    const auto users = getUserSkins();

    if (users.isEmpty())
        return getBuiltInCount() - 1;

    // The listed path must equal the source's root path. With 2 built-in skins, the second user
    // entry gives 2 + 1 = 3.
    const auto position = currentSource != nullptr ? users.indexOf (currentSource->getRootPath()) : -1;
    return position >= 0 ? getBuiltInCount() + position : -1;
}

juce::String SkinManager::loadSkinText (const juce::String& name) const
{
    if (currentSource == nullptr)
        return {};

    return name.isNotEmpty() ? currentSource->loadText (name) : currentSource->loadApplicationDocument();
}

juce::Image SkinManager::loadSkinImage (const juce::String& name) const
{
    return currentSource != nullptr && name.isNotEmpty() ? currentSource->loadImage (name, -1)
                                                         : juce::Image();
}

std::unique_ptr<juce::Drawable> SkinManager::loadSkinDrawable (const juce::String& name) const
{
    return currentSource != nullptr && name.isNotEmpty() ? currentSource->loadDrawable (name) : nullptr;
}

//==================================================================================================
// The skin list.

int SkinManager::getBuiltInCount() const
{
    return defaultSource != nullptr ? defaultSource->getNumSkins() : 0;
}

juce::StringArray SkinManager::getUserSkins() const
{
    return internalSettings != nullptr ? internalSettings->getUserSkins() : juce::StringArray();
}

int SkinManager::getSkinCount() const
{
    // An unbound store adds no entries. Because isUserSkinAt rests on this count, a position it
    // accepts also proves that the store exists.
    const auto users = internalSettings != nullptr && internalSettings->isBound() ? getUserSkins().size() : 0;
    return getBuiltInCount() + users;
}

bool SkinManager::isUserSkinAt (int position) const
{
    return position >= getBuiltInCount() && position < getSkinCount();
}

juce::String SkinManager::getSkinName (int position) const
{
    // Passing this check also proves that there is a default source, since the count is 0 without
    // one.
    if (juce::isPositiveAndBelow (position, getBuiltInCount()))
    {
        auto* description = defaultSource->getSkinDescription (position);
        return description != nullptr ? description->name : juce::String (kInvalidSkin);
    }

    if (!isUserSkinAt (position))
        return kInvalidSkin;

    SkinSourceFile source (getUserSkins()[position - getBuiltInCount()], 0);
    auto* description = source.getSkinDescription (0);
    return description != nullptr ? description->name : juce::String (kInvalidSkin);
}

juce::String SkinManager::getSkinDescriptionText (int position) const
{
    if (juce::isPositiveAndBelow (position, getBuiltInCount()))
    {
        auto* description = defaultSource->getSkinDescription (position);
        return description != nullptr ? description->description : juce::String();
    }

    if (!isUserSkinAt (position))
        return kInvalidSkin;

    SkinSourceFile source (getUserSkins()[position - getBuiltInCount()], 0);
    auto* description = source.getSkinDescription (0);
    return description != nullptr ? description->description : juce::String (kInvalidSkin);
}

juce::String SkinManager::getSkinNameForPath (const juce::String& path, int skinIndex) const
{
    const SkinDescription* description = nullptr;
    // Declared outside the branches so that the temporary source lives until the name has been
    // copied from the description it gave.
    std::unique_ptr<SkinSourceFile> temporary;

    if (path.isEmpty())
    {
        description = defaultSource != nullptr ? defaultSource->getSkinDescription (skinIndex) : nullptr;
    }
    else
    {
        temporary = std::make_unique<SkinSourceFile> (path, skinIndex);
        description = temporary->getSkinDescription (skinIndex);
    }

    return description != nullptr ? description->name : juce::String (kInvalidSkin);
}

juce::Image SkinManager::getSkinPreview (int position) const
{
    if (juce::isPositiveAndBelow (position, getBuiltInCount()))
    {
        auto* description = defaultSource->getSkinDescription (position);
        return description != nullptr ? defaultSource->loadImage (description->preview, position)
                                      : juce::Image();
    }

    if (!isUserSkinAt (position))
        return {};

    // Worked out from the listed path alone, without opening a skin source as getSkinName does:
    // the last part of the path is replaced by the picture's file name.
    const auto preview = juce::File (getUserSkins()[position - getBuiltInCount()])
                             .getParentDirectory()
                             .getChildFile ("preview.png");
    return SkinSource::readPictureFile (preview, preview.getFullPathName());
}

bool SkinManager::addUserSkin (const juce::String& path)
{
    if (internalSettings != nullptr)
        internalSettings->addUserSkin (path);

    return true;
}

bool SkinManager::removeUserSkinAt (int position)
{
    if (!isUserSkinAt (position))
        return false;

    // Positions become indices into the store's own list: with 2 built-in skins, position 2
    // removes entry 0.
    internalSettings->removeUserSkinAt (position - getBuiltInCount());
    return true;
}

//==================================================================================================
// Parameter values.

juce::String SkinManager::createValuesDocument (const juce::String& identifier,
                                                const juce::StringPairArray& keywords,
                                                const juce::StringPairArray& scripts)
{
    // The identifier stays the key; the documents' roots are made valid element names, or the values
    // of a skin in a folder with a blank in its path could never be read back.
    const auto rootName = InternalSettings::toElementName (identifier);
    // Two layers: each kind's pairs become a document of their own, whose text is then the value
    // of one entry in the outer document. readStoredPairs undoes them in the opposite order.
    juce::PropertySet values;
    values.setValue ("keyword", toSingleLineDocument (rootName, keywords));
    values.setValue ("script", toSingleLineDocument (rootName, scripts));
    return InternalSettings::toDocumentText (*values.createXml (rootName));
}

void SkinManager::saveParameterValues()
{
    if (currentSource == nullptr || internalSettings == nullptr)
        return;

    const auto values = currentSource->getParameterValues();
    const auto identifier = currentSource->getSkinIdentifier();
    internalSettings->setText (identifier,
                               createValuesDocument (identifier, values.keywordValues, values.scriptValues));
}

void SkinManager::restoreParameterValues()
{
    if (currentSource == nullptr || internalSettings == nullptr)
        return;

    auto stored = internalSettings->getXml (currentSource->getSkinIdentifier());

    if (stored == nullptr)
        return;

    // A kind whose stored document is missing or unreadable keeps its current values.
    const auto current = currentSource->getParameterValues();
    SkinParameterValues restored;

    if (!readStoredPairs (*stored, "keyword", restored.keywordValues))
        restored.keywordValues = current.keywordValues;

    if (!readStoredPairs (*stored, "script", restored.scriptValues))
        restored.scriptValues = current.scriptValues;

    // Runs before sourceLock is taken: a script that led to an icon load on this thread would
    // otherwise wait for a lock the thread already holds. Values kept from the current set are run
    // as well.
    for (int i = 0; i < restored.scriptValues.size(); ++i)
        runScriptValue (restored.scriptValues.getAllKeys()[i], restored.scriptValues.getAllValues()[i]);

    // The values shape what the source loads: not changed while an icon is being loaded from it.
    const std::lock_guard lock (sourceLock);
    currentSource->setParameterValues (restored);
}

void SkinManager::layoutInitializationComplete (LayoutManager*)
{
    if (currentSource == nullptr)
        return;

    // This is a copy, so a script that changes the source's values cannot disturb the loop over
    // them.
    const auto values = currentSource->getParameterValues().scriptValues;

    for (int i = 0; i < values.size(); ++i)
        runScriptValue (values.getAllKeys()[i], values.getAllValues()[i]);
}

std::optional<juce::String> SkinManager::makeParameterCall (const juce::String& name,
                                                            const juce::String& value)
{
    // Stored texts never reach the script as code of their own: the name must be a script name and the
    // value a plain literal, or it goes as a string.
    if (!isScriptName (name))
    {
        // The name is shown cut short: a console line as long as a hostile name would stall the log.
        constexpr int kShownLength = 200;
        const auto shown = name.length() > kShownLength ? name.substring (0, kShownLength) + "..." : name;
        DeveloperConsole::logLine ("Skin parameter not passed to the scripts, not a script name: " + shown,
                                   3);
        return std::nullopt;
    }

    // For the name setSize, the value " 12 " gives setSize(12), while red, being no literal, gives
    // setSize("red"). Only literals are trimmed; a value sent as a string keeps its blanks.
    const auto argument =
        isPlainLiteral (value.trim()) ? value.trim() : juce::JSON::toString (juce::var (value));
    return name + "(" + argument + ")";
}

void SkinManager::runScriptValue (const juce::String& name, const juce::String& value) const
{
    // The call is built even without a layout manager, so an unusable name is logged either way.
    auto* layout = LayoutManager::getInstanceWithoutCreating();
    const auto call = makeParameterCall (name, value);

    if (layout != nullptr && call.has_value())
        layout->runParameterScript (*call);
}

//==================================================================================================
// Icons.

core::Ref<RefCountedDrawable> SkinManager::findCachedIcon (juce::int64 key) const
{
    const std::shared_lock lock (iconLock);

    // Searched from the back, where cacheIcon appends, so the later of two entries with one key
    // wins. The returned reference is taken before the lock is let go, so releaseIcons cannot drop
    // the last one in between.
    for (auto entry = iconCache.rbegin(); entry != iconCache.rend(); ++entry)
        if (entry->key == key)
            return entry->drawable;

    return nullptr;
}

void SkinManager::cacheIcon (RefCountedDrawable* drawable, juce::int64 key)
{
    // An icon without a drawing is kept out, so a hit in the cache always has something to draw.
    if (drawable == nullptr || drawable->getDrawable() == nullptr)
        return;

    // The key is not looked up first, so one key may have several entries until releaseIcons
    // empties the cache.
    const std::unique_lock lock (iconLock);
    iconCache.push_back ({core::Ref<RefCountedDrawable> (drawable), key});
}

std::unique_ptr<juce::Drawable> SkinManager::loadIconDrawable (const juce::String& iconName) const
{
    if (iconName.isEmpty())
        return nullptr;

    const auto path = LookAndFeelCatalog::getInstance().getIconPath (iconName);

    // The source is read from under the lock: a skin switch deletes it only after the load.
    const std::lock_guard lock (sourceLock);
    return currentSource != nullptr && path.isNotEmpty() ? currentSource->loadDrawable (path) : nullptr;
}

core::Ref<RefCountedDrawable> SkinManager::getIcon (const juce::String& iconName)
{
    const auto key = iconName.hashCode64();

    if (auto cached = findCachedIcon (key))
        return cached;

    // Loaded outside the cache's lock: two threads may both load one icon, and later lookups take the
    // newer.
    auto drawable = loadIconDrawable (iconName);

    if (drawable == nullptr)
        return nullptr;

    core::Ref<RefCountedDrawable> icon (new RefCountedDrawable (std::move (drawable)));
    cacheIcon (icon.get(), key);
    // Asked again because another thread may have cached its own copy meanwhile, and the newest is
    // preferred. If a skin switch has emptied the cache since, the icon just made is returned and
    // stays alive through its own reference.
    auto cached = findCachedIcon (key);
    return cached ? cached : icon;
}

int SkinManager::getNumCachedIcons() const
{
    const std::shared_lock lock (iconLock);
    return (int)iconCache.size();
}

void SkinManager::releaseIcons()
{
    const std::unique_lock lock (iconLock);

    // Drops only the cache's references: an icon still held elsewhere lives on until its last
    // holder lets go.
    while (!iconCache.empty())
        iconCache.pop_back();
}

} // namespace maquillage
