/*
 * Keeps an ordered list of property-set entries, a set of selected positions and a set of
 * unavailable positions, and posts a message when a change should be heard. Entries and sets share
 * the selection's recursive lock, so one method can call another while holding it, as selectWhere
 * calls select. The sets hold positions, not entries, so a change to the list may also have to
 * change the selection. Listeners hear of a change later, through the base class's messages.
 * toXmlText writes the state, and restoreFromXml replays it through select and addItem, so a
 * restore notifies like ordinary edits.
 */
#include "datasources/DataSource.h"

#include "foundation/vice/GuardedXmlParser.h"

namespace maquillage
{

namespace
{
    const juce::String kSeparatorText ("---");

    /** The attribute-text form of the URI: the characters that end or break an attribute become
        references; everything else keeps its bytes. */
    juce::String escapedAttribute (const juce::String& text)
    {
        // This list must match the cases of the switch below: a character missing here would go
        // out unescaped in a text with no other special character.
        if (!text.containsAnyOf ("&\"<>\n\r\t"))
            return text;

        juce::String escaped;
        // The 16 spare bytes leave room for a few references: "&" becomes "&amp;", four bytes
        // more, so four of them fit before the string has to grow.
        escaped.preallocateBytes (text.getNumBytesAsUTF8() + 16);
        for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
        {
            switch (*c)
            {
            case '&':
                escaped << "&amp;";
                break;
            case '"':
                escaped << "&quot;";
                break;
            case '<':
                escaped << "&lt;";
                break;
            case '>':
                escaped << "&gt;";
                break;
            // An XML parser turns a literal line break or tab inside an attribute into a space, so
            // "a\tb" would be read back as "a b". The numeric references survive.
            case '\n':
                escaped << "&#10;";
                break;
            case '\r':
                escaped << "&#13;";
                break;
            case '\t':
                escaped << "&#9;";
                break;
            default:
                escaped << juce::String::charToString (*c);
                break;
            }
        }
        return escaped;
    }

    /** The property-set document of one entry. */
    void writeEntry (juce::MemoryOutputStream& out, const juce::PropertySet& entry, bool wrapInCdata)
    {
        // Inside CDATA the entry's document is plain text of the item, which is the form
        // restoreFromXml reads back: it parses that text as a document of its own.
        if (wrapInCdata)
            out << "<![CDATA[";
        // An XML declaration may stand only at the start of a document, so the nested one is
        // written without it.
        if (const auto xml = entry.createXml ("propertySet"))
            xml->writeTo (out, juce::XmlElement::TextFormat().withoutHeader());
        if (wrapInCdata)
            out << "]]>";
    }
} // namespace

DataSource::DataSource (const juce::String& sourceUri, int selectionKind, int availabilityKind)
    : DataSourceBase (sourceUri), selectionBehaviour (selectionKind), availabilityBehaviour (availabilityKind)
{
    // The header lives in its own property set, apart from the entries: getNumItems does not count
    // it and toXmlText does not write it.
    properties.setValue (DataSourceKeys::defaultKey, kSeparatorText);
}

DataSource::DataSource (const juce::String& sourceUri, const DataSource& other)
    : DataSourceBase (sourceUri), selectionBehaviour (other.getSelectionBehaviour()),
      availabilityBehaviour (other.getAvailabilityBehaviour())
{
    // Holding the other's lock keeps its entries from changing halfway through the copy. The new
    // source needs no lock of its own yet, as no other thread knows it.
    const juce::ScopedLock hold (other.lock());
    persistent = other.persistent;
    entries = other.entries;
    properties.setValue (DataSourceKeys::defaultKey, kSeparatorText);
}

void DataSource::setSectionTitle (const juce::String& title)
{
    // The title replaces the separator under the same key: "Fonts" gives ">>>Fonts".
    properties.setValue (DataSourceKeys::defaultKey, ">>>" + title);
}

juce::PropertySet& DataSource::getProperties()
{
    return properties;
}

void DataSource::clear()
{
    // Entries and selection go under one lock, so no thread holding it finds selected positions
    // without their entries.
    const juce::ScopedLock hold (lock());
    entries.clear();
    selection.clear();
}

int DataSource::getNumItems() const
{
    const juce::ScopedLock hold (lock());
    return entries.size();
}

juce::PropertySet DataSource::getItem (int index) const
{
    // The returned copy is made before the lock is released, so the caller can read it afterwards
    // without locking.
    const juce::ScopedLock hold (lock());
    if (!juce::isPositiveAndBelow (index, entries.size()))
        return {};
    return entries.getReference (index);
}

juce::PropertySet& DataSource::getEditableItem (int index)
{
    // The lock covers only the lookup. The reference is used after its release, and adding or
    // removing entries can move them in memory, so a caller that shares the list holds the lock
    // itself or uses editItem.
    const juce::ScopedLock hold (lock());
    if (juce::isPositiveAndBelow (index, entries.size()))
        return entries.getReference (index);

    // Out of range: an entry of the caller's thread, emptied each time, that nothing else reads.
    thread_local juce::PropertySet scratch;
    scratch.clear();
    return scratch;
}

bool DataSource::editItem (int index, const std::function<void (juce::PropertySet&)>& edit)
{
    const juce::ScopedLock hold (lock());

    if (!juce::isPositiveAndBelow (index, entries.size()))
        return false;

    // The edit may call back into this source, as the lock is recursive, but it must not add or
    // remove entries: that could move the one it is working on. No message is posted for the edit.
    edit (entries.getReference (index));
    return true;
}

juce::String DataSource::getStringAt (int index, const juce::String& key) const
{
    const juce::ScopedLock hold (lock());
    if (!juce::isPositiveAndBelow (index, entries.size()))
        return {};
    // Only this lookup reads an empty key as "default"; indexOfItemWhere takes its key as given.
    return entries.getReference (index).getValue (key.isEmpty() ? DataSourceKeys::defaultKey : key);
}

const juce::PropertySet& DataSource::getItemProperties (int index) const
{
    const juce::ScopedLock hold (lock());
    if (juce::isPositiveAndBelow (index, entries.size()))
        return entries.getReference (index);

    static const juce::PropertySet empty;
    return empty;
}

bool DataSource::containsText (const juce::String& text) const
{
    return indexOfText (text) >= 0;
}

int DataSource::indexOfText (const juce::String& text) const
{
    return indexOfItemWhere (DataSourceKeys::defaultKey, text);
}

bool DataSource::isMultipleSelection() const
{
    // Behaviour 2 can also hold several positions, but they are marks, not selections, so it does
    // not count.
    return getSelectionBehaviour() == 1;
}

bool DataSource::select (int index, bool shouldBeSelected, bool notify)
{
    // Posted under the lock, so that the notifications of concurrent changes go out in their order.
    const juce::ScopedLock hold (lock());
    // With behaviour 2 the set holds marks that isAvailable reads, so a change to it is told as a
    // change of enablement.
    const bool marking = selectionBehaviour == 2;
    const auto tell = [&]
    {
        if (notify)
        {
            if (marking)
                postEnablementChanged();
            else
                postSelectionChanged();
        }
    };

    // The result says whether the set changed: selecting a present index or deselecting an absent
    // one answers false and posts nothing.
    const bool present = selection.contains (index);
    if (shouldBeSelected)
    {
        if (index >= 0 && !present && index < entries.size())
        {
            // A single selection is replaced, not extended: with {3}, selecting 5 leaves {5} and
            // posts once.
            if (selectionBehaviour == 0)
                selection.clear();
            selection.add (index);
            tell();
            return true;
        }
        if (index == -1 && !selection.isEmpty())
        {
            selection.clear();
            if (notify)
                postSelectionChanged();
            return true;
        }
        return false;
    }

    // The index is not checked against the entries here, so a position whose entry is gone can
    // still be taken out.
    if (!present)
        return false;
    if (selectionBehaviour == 0)
        selection.clear();
    else
        selection.removeValue (index);
    tell();
    return true;
}

bool DataSource::isSelected (int index) const
{
    const juce::ScopedLock hold (lock());
    return selectionBehaviour != 2 && selection.contains (index);
}

int DataSource::getFirstSelected() const
{
    const juce::ScopedLock hold (lock());
    // The set is sorted, so its first element is the lowest index, whatever the order of
    // selection.
    return selection.isEmpty() ? -1 : selection.getFirst();
}

const DataSource::Selection& DataSource::getSelection() const
{
    // The set's lock is also the lock of the whole source: a reader holding it keeps the entries
    // still as well.
    return selection;
}

bool DataSource::selectWhere (const juce::String& key, const juce::String& value, bool shouldBeSelected,
                              bool notify)
{
    const juce::ScopedLock hold (lock());
    const int index = indexWhereLocked (key, value);
    if (index < 0)
        return false;
    // The search and the selection share one hold of the lock, so the index still names the entry
    // found. The result of select is dropped: true means found, even when the selection did not
    // change.
    select (index, shouldBeSelected, notify);
    return true;
}

int DataSource::indexOfItemWhere (const juce::String& key, const juce::String& value) const
{
    const juce::ScopedLock hold (lock());
    return indexWhereLocked (key, value);
}

int DataSource::indexWhereLocked (const juce::String& key, const juce::String& value) const
{
    // The caller holds the lock. The comparison is exact and case-sensitive, and the first of
    // several equal entries wins. A missing key reads as empty text, so an empty value matches an
    // entry without the key.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i).getValue (key) == value)
            return i;
    return -1;
}

void DataSource::setAllAvailable()
{
    const juce::ScopedLock hold (lock());
    unavailable.clear();
    postEnablementChanged();
}

void DataSource::setAvailable (int index, bool available)
{
    const juce::ScopedLock hold (lock());
    // Only availability behaviour 3 reads this set. The message is posted even when the entry was
    // already in the wanted state.
    if (available)
        unavailable.removeValue (index);
    else
        unavailable.add (index);
    postEnablementChanged();
}

bool DataSource::isAvailable (int index) const
{
    const juce::ScopedLock hold (lock());
    // With the selection at {0, 4}, behaviour 1 makes both unavailable, while behaviour 2 makes
    // only 4 unavailable.
    switch (availabilityBehaviour)
    {
    case 1:
        return !selection.contains (index);
    case 2:
        return index == 0 || !selection.contains (index);
    case 3:
        return !unavailable.contains (index);
    default:
        return true;
    }
}

void DataSource::setPersistent (bool shouldBePersistent)
{
    persistent = shouldBePersistent;
}

bool DataSource::isPersistent() const
{
    return persistent;
}

int DataSource::getSelectionBehaviour() const
{
    const juce::ScopedLock hold (lock());
    return selectionBehaviour;
}

int DataSource::getAvailabilityBehaviour() const
{
    const juce::ScopedLock hold (lock());
    return availabilityBehaviour;
}

int DataSource::addItem (const juce::PropertySet& entry, bool notify)
{
    const juce::ScopedLock hold (lock());
    entries.add (entry);
    if (notify)
        postDataSourceChanged();
    // Read under the same lock as the append, so it is this entry's index even when other threads
    // add too.
    return entries.size() - 1;
}

int DataSource::insertItem (const juce::PropertySet& entry, int index, bool notify)
{
    const juce::ScopedLock hold (lock());
    if (juce::isPositiveAndBelow (index, entries.size()))
        entries.insert (index, entry);
    else
        entries.add (entry);

    // Selected entries at or after the insertion point move up by one: {1, 3} with an insertion at
    // 2 becomes {1, 4}. A negative index appends and moves nothing, so it must not get here. The
    // new positions are gathered aside, as the set cannot be changed while it is walked.
    if (index >= 0 && !selection.isEmpty())
    {
        juce::Array<int> moved;
        for (const int selected : selection)
            moved.add (selected >= index ? selected + 1 : selected);
        selection.clear();
        for (const int selected : moved)
            selection.add (selected);
    }

    if (notify)
        postDataSourceChanged();
    return entries.size() - 1;
}

void DataSource::removeItem (int index, bool notify)
{
    const juce::ScopedLock hold (lock());
    if (juce::isPositiveAndBelow (index, entries.size()))
        entries.remove (index);

    // Selected indices are positions: the entry after the removed one now stands at the index.
    const bool wasSelected = selection.contains (index);
    // A single selection in the middle keeps its number and so passes to the next entry. On the
    // last entry it steps back: with three entries and 2 selected, removing 2 leaves two entries
    // and selects 1.
    if (wasSelected)
    {
        if (selectionBehaviour != 0)
        {
            selection.removeValue (index);
        }
        else if (index == entries.size())
        {
            selection.removeValue (index);
            const int last = entries.size() - 1;
            if (last >= 0)
            {
                // An entry without the key counts as selectable. If the new last entry refuses,
                // nothing stays selected.
                const auto& lastEntry = entries.getReference (last);
                if (!lastEntry.containsKey (DataSourceKeys::selectableEntryType) ||
                    lastEntry.getBoolValue (DataSourceKeys::selectableEntryType))
                    selection.add (last);
            }
        }
    }

    if (notify)
    {
        // Listeners hear of the changed list before the selection. The selection is posted even
        // when its number stayed the same, since it then names another entry.
        postDataSourceChanged();
        if (wasSelected)
            postSelectionChanged();
        postElementHasBeenDeleted (index);
    }
}

void DataSource::removeAllItems (bool notify)
{
    const juce::ScopedLock hold (lock());
    clear();
    if (notify)
        postDataSourceChanged();
}

juce::String DataSource::toXmlText (bool onlyUserEditableItems, bool wrapInCdata) const
{
    juce::MemoryOutputStream out;
    // Held to the end, so that the selection and the entries written belong to the same state.
    const juce::ScopedLock hold (lock());

    out << "<dataSource uri=\"" << escapedAttribute (getUri()) << "\">";
    out << "<availability availabilityBehaviour=\"" << availabilityBehaviour << "\"></availability>";
    out << "<selection selectionBehaviour=\"" << selectionBehaviour << "\">";
    for (const int index : selection)
    {
        // An index left behind by removals has no entry to copy: it is not written.
        if (!juce::isPositiveAndBelow (index, entries.size()))
            continue;
        // The copy of the entry is extra information for a reader of the document: restoreFromXml
        // uses only the index.
        out << "<item index=\"" << index << "\">";
        writeEntry (out, entries.getReference (index), wrapInCdata);
        out << "</item>";
    }
    out << "</selection><items>";
    for (const auto& entry : entries)
    {
        if (onlyUserEditableItems && !entry.getBoolValue (DataSourceKeys::userEditableEntryType, false))
            continue;
        out << "<item>";
        writeEntry (out, entry, wrapInCdata);
        out << "</item>";
    }
    out << "</items></dataSource>";
    return out.toUTF8();
}

void DataSource::restoreFromXml (const juce::String& text)
{
    if (text.isEmpty())
        return;

    // A saved state is outside input (a settings file, a script's write): a text the guarded parser
    // refuses (too deep, entities declared) changes nothing.
    const auto document = vice::GuardedXmlParser::parse (text);
    if (document == nullptr)
        return;

    const auto* selectionElement = document->getChildByName ("selection");
    const auto* availabilityElement = document->getChildByName ("availability");
    {
        // The behaviours must be set before the select calls below, which depend on them: saved
        // indices 1 and 4 both stay under behaviour 1, but only 4 under behaviour 0. A missing
        // element keeps the present behaviour; a missing attribute gives 0.
        const juce::ScopedLock hold (lock());
        if (selectionElement != nullptr)
            selectionBehaviour = selectionElement->getIntAttribute ("selectionBehaviour", 0);
        if (availabilityElement != nullptr)
            availabilityBehaviour = availabilityElement->getIntAttribute ("availabilityBehaviour", 0);
    }

    // The selection first: it takes effect only on the entries already held.
    if (selectionElement != nullptr)
        for (const auto* item : selectionElement->getChildIterator())
            if (!item->isTextElement())
                select (item->getIntAttribute ("index", 0), true, true);

    const auto* items = document->getChildByName ("items");
    if (items == nullptr)
        return;
    for (const auto* item : items->getChildIterator())
    {
        if (item->isTextElement())
            continue;
        // An entry written without CDATA holds no text to read: it is skipped.
        const auto entryDocument = vice::GuardedXmlParser::parse (item->getAllSubText());
        if (entryDocument == nullptr)
            continue;
        juce::PropertySet entry;
        entry.restoreFromXml (*entryDocument);
        // Entries are appended to those already held, so restoring the same text twice doubles
        // them. Three items post three messages.
        addItem (entry, true);
    }
}

} // namespace maquillage
