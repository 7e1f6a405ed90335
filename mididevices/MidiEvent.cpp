/*
 * Turns MIDI messages into events with a stable integer key, and moves them to and from XML. The
 * key packs the modifiers from bit 20, the status kind in bits 16 to 19, the channel in bits 8 to
 * 11 and the number in bits 0 to 7; getKey() packs it and the constructor from a key unpacks it. A
 * pair holds the fine message itself and owns a copy of its coarse event, which supplies the
 * number and the descriptions. Loading parses with the saturating number readers below, then
 * clamps to the MIDI ranges.
 */
#include "mididevices/MidiEvent.h"

#include "mididevices/MidiMessageDescriptions.h"

#include <algorithm>
#include <limits>

namespace midi
{

namespace
{
    const juce::String hexPrefix ("0x");

    bool startsWithHexPrefix (const juce::String& text)
    {
        return text.startsWithIgnoreCase (hexPrefix);
    }

    // The numbers of a document saturate instead of wrapping, so that a huge text clamps like any other
    // number out of range.
    int64_t saturatingAdd (int64_t value, int64_t digit, int64_t base) noexcept
    {
        // Capping at the int maximum on every digit also keeps the next value * base far inside 64
        // bits, however long the text is.
        constexpr auto limit = int64_t (std::numeric_limits<int>::max());
        return std::min (limit, value * base + digit);
    }

    // The hexadecimal digits after the first "0x", skipping every other character.
    int64_t readHex (const juce::String& text)
    {
        // Signs and stray characters are dropped: "0x1G2" gives 0x12, which is 18, and a bare "0x"
        // gives 0.
        int64_t value = 0;

        for (const auto c : text.fromFirstOccurrenceOf (hexPrefix, false, true))
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (c);

            if (digit >= 0)
                value = saturatingAdd (value, digit, 16);
        }

        return value;
    }

    // The leading decimal number with its sign; 0 when the text does not begin with one.
    int64_t readDecimal (const juce::String& text)
    {
        auto p = text.getCharPointer();
        bool negative = false;

        // Only one sign is taken, and reading stops at the first other character: "-12ab" gives
        // -12, "--5" gives 0.
        if (*p == '-' || *p == '+')
            negative = p.getAndAdvance() == '-';

        int64_t value = 0;

        while (juce::CharacterFunctions::isDigit (*p))
            value = saturatingAdd (value, int64_t (p.getAndAdvance() - '0'), 10);

        return negative ? -value : value;
    }

    int64_t readNumber (const juce::String& text)
    {
        // The prefix must come first: "-0x10" counts as decimal and gives 0, because its digits
        // end at the x.
        return startsWithHexPrefix (text) ? readHex (text) : readDecimal (text);
    }

    int clampTo (int64_t value, int low, int high) noexcept
    {
        // Clamps in 64 bits before narrowing, so the cast cannot change the value. low must not
        // exceed high.
        return int (std::clamp (value, int64_t (low), int64_t (high)));
    }

    bool isChannelStatus (int status, int kind) noexcept
    {
        // kind is a status byte with a zero channel nibble: 0xB2 matches 0xB0, a control change on
        // the third channel. System messages match no kind, as their low nibble is not a channel.
        return status < 0xF0 && (status & 0xF0) == kind;
    }
} // namespace

int64_t readNumberText (const juce::String& text)
{
    return readNumber (text);
}

// The coarse event is copied in depth, so that each event owns its own half and either copy can be
// deleted first.
MidiEvent::MidiEvent (const MidiEvent& other)
    : message (other.message), modifiers (other.modifiers), kind (other.kind),
      coarse (other.coarse != nullptr ? std::make_unique<MidiEvent> (*other.coarse) : nullptr),
      valueSignificant (other.valueSignificant)
{
}

// The kind is stored as given. A HiResPair made this way has no coarse event, which is why the
// methods below test coarse for null.
MidiEvent::MidiEvent (const juce::MidiMessage& m, int k) : message (m), kind (k) {}

MidiEvent::MidiEvent (const juce::MidiMessage& m, const control::ModifierMask& mask, int k)
    : message (m), modifiers (mask), kind (k)
{
}

MidiEvent::MidiEvent (const juce::MidiMessage& m) : message (m), kind (HiResCoarse) {}

MidiEvent::MidiEvent (const juce::MidiMessage& m, const control::ModifierMask& mask)
    : message (m), modifiers (mask), kind (HiResCoarse)
{
}

MidiEvent::MidiEvent (const juce::MidiMessage& fine, const MidiEvent& coarseEvent)
    : message (fine), kind (HiResPair), coarse (std::make_unique<MidiEvent> (coarseEvent))
{
}

MidiEvent::MidiEvent (const juce::MidiMessage& fine, const control::ModifierMask& mask,
                      const MidiEvent& coarseEvent)
    : message (fine), modifiers (mask), kind (HiResPair), coarse (std::make_unique<MidiEvent> (coarseEvent))
{
}

// The key goes through uint32_t so that a negative one, whose top modifier bit is set, shifts in
// zeros and not copies of its sign. A key carries no value, hence the event stands for any.
MidiEvent::MidiEvent (int key) : modifiers (uint32_t (key) >> 20), kind (Plain), valueSignificant (false)
{
    const auto bits = uint32_t (key);
    // Undoes the packing of getKey(): for 0xB0207 the first part gives 0xB0 and the second 0x02,
    // so the status is 0xB2, and data1 becomes controller 7.
    const auto status = int (((bits >> 12) & 0xFF) | ((bits >> 8) & 0x0F));
    const auto data1 = int (bits & 0xFF);

    // A channel message of two bytes (program change, channel pressure) keeps its own length, which gives
    // the same key as three bytes would.
    if (status >= 0x80 && status < 0xF0 &&
        juce::MidiMessage::getMessageLengthFromFirstByte (juce::uint8 (status)) == 2)
        message = juce::MidiMessage (status, data1, 0.0);
    else
        message = juce::MidiMessage (status, data1, 0, 0.0);
}

MidiEvent::~MidiEvent() = default;

MidiEvent& MidiEvent::operator= (const MidiEvent& other)
{
    if (this == &other)
        return *this;

    message = other.message;
    modifiers = other.modifiers;
    kind = other.kind;
    valueSignificant = other.valueSignificant;
    // Replaced last, because other may be this event's own coarse half, which this assignment
    // deletes.
    coarse = other.coarse != nullptr ? std::make_unique<MidiEvent> (*other.coarse) : nullptr;
    return *this;
}

// The caller owns the returned event and must delete it.
MidiEvent* MidiEvent::clone() const
{
    return new MidiEvent (*this);
}

// Bytes past the end of a short message read as 0, so the callers need no length checks of their
// own. index must not be negative.
int MidiEvent::dataByte (int index) const noexcept
{
    return message.getRawDataSize() > index ? int (message.getRawData()[index]) : 0;
}

int MidiEvent::getKey() const
{
    const auto size = message.getRawDataSize();

    if (size < 2)
        return dataByte (0);

    const auto status = uint32_t (dataByte (0));
    auto high = status >> 4;

    // Folds note-off into note-on: note 60 on the third channel gives 0x9023C for both 0x82 and
    // 0x92.
    if (high == 0x8)
        high = 0x9;

    uint32_t low = 0;

    // Both data bytes of a pitch wheel are its position, so taking the first one would give the
    // same wheel a different key as it moves.
    if (isChannelStatus (int (status), 0xE0))
        low = 0;
    else if (isController())
        low = uint32_t (getControllerNumber());
    else
        low = uint32_t (dataByte (1));

    // Twelve bits remain for the modifiers above bit 20; higher ones would be lost, and the
    // highest of the twelve makes the key negative.
    return int ((modifiers.bits() << 20) | (high << 16) | ((status & 0x0F) << 8) | low);
}

// Follows the pairs down to the first event that is not one. A pair without a coarse event
// describes itself.
const juce::MidiMessage& MidiEvent::describedMessage() const noexcept
{
    const auto* event = this;

    while (event->kind == HiResPair && event->coarse != nullptr)
        event = event->coarse.get();

    return event->message;
}

// The argument is ignored, so the text is the same whether or not a localised one is asked for.
juce::String MidiEvent::getShortDescription (bool) const
{
    const auto text = getShortMessageDescription (describedMessage());
    return modifiers.isEmpty() ? text : modifiers.toString() + " + " + text;
}

juce::String MidiEvent::getDescription (bool) const
{
    const auto text = getMessageDescription (describedMessage());
    return modifiers.isEmpty() ? text : modifiers.toString() + " + " + text;
}

std::unique_ptr<juce::XmlElement> MidiEvent::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("midi");
    const auto status = dataByte (0);
    // A note-off is stored as "Note" too and loads as a note-on, which leaves its key the same.
    const bool note = isChannelStatus (status, 0x80) || isChannelStatus (status, 0x90);

    if (note)
    {
        element->setAttribute ("type", "Note");
        element->setAttribute ("parameter", hexPrefix + juce::String::toHexString (dataByte (1)));
    }
    else if (isController())
    {
        element->setAttribute ("type", "CC");
        element->setAttribute ("parameter", hexPrefix + juce::String::toHexString (getControllerNumber()));
    }
    else if (isChannelStatus (status, 0xE0))
    {
        // The wheel has no parameter, just as getKey() gives it no number.
        element->setAttribute ("type", "PW");
    }
    else if (isChannelStatus (status, 0xC0))
    {
        element->setAttribute ("type", "PG");
        element->setAttribute ("parameter", hexPrefix + juce::String::toHexString (dataByte (1)));
    }

    modifiers.writeAttribute (*element);
    // Channels count from 1 in the document: status 0x92 gives "0x3". System messages have no
    // channel and get 0.
    element->setAttribute (
        "channel", hexPrefix + juce::String::toHexString (isSystemMessage() ? 0 : (status & 0x0F) + 1));

    // The percent sign marks an event that stands for any value; loadXml() reads it back as such.
    if (!valueSignificant)
        element->setAttribute ("value", "%");
    else if (note || isController())
        element->setAttribute ("value", juce::String (std::min (dataByte (2), 127)));
    else
        element->setAttribute ("value", "0");

    return element;
}

bool MidiEvent::loadXml (const juce::XmlElement* element)
{
    if (element == nullptr || !element->getTagName().equalsIgnoreCase ("midi"))
        return false;

    const auto type = element->getStringAttribute ("type").trim();

    if (type.isEmpty())
        return false;

    const auto parameter = readNumber (element->getStringAttribute ("parameter").trim());
    // A missing or unreadable channel reads as 0 and so becomes channel 1.
    const auto channel = clampTo (readNumber (element->getStringAttribute ("channel").trim()), 1, 16);
    const auto valueText = element->getStringAttribute ("value").trim();

    int64_t value = 0;
    bool significant = false;

    // An empty value or one with a percent sign means any value. The hexadecimal test comes first,
    // so "0x7F%" still counts as the number 127.
    if (valueText.isEmpty())
        significant = false;
    else if (startsWithHexPrefix (valueText))
    {
        value = readHex (valueText);
        significant = true;
    }
    else if (!valueText.containsChar ('%'))
    {
        value = readDecimal (valueText);
        significant = true;
    }

    control::ModifierMask mask;

    // Read into a local mask, since a refusal here or for an unknown type below must not touch the
    // event.
    if (!mask.readAttribute (*element))
        return false;

    // Out-of-range numbers are pulled in and not refused: "0x80" becomes 127 and "-1" becomes 0.
    const auto number = clampTo (parameter, 0, 127);
    juce::MidiMessage read;

    if (type.equalsIgnoreCase ("Note"))
        read = juce::MidiMessage::noteOn (channel, number, juce::uint8 (clampTo (value, 0, 127)));
    else if (type.equalsIgnoreCase ("CC"))
        read = juce::MidiMessage::controllerEvent (channel, number, clampTo (value, 0, 127));
    else if (type.equalsIgnoreCase ("PW"))
        read = juce::MidiMessage::pitchWheel (channel, clampTo (value, 0, 16383));
    else if (type.equalsIgnoreCase ("PG"))
        read = juce::MidiMessage::programChange (channel, number);
    else
        return false;

    // Everything is read before anything changes, so that a refused element leaves the event as it was.
    read.setTimeStamp (0.0);
    message = read;
    modifiers = mask;
    valueSignificant = significant;
    return true;
}

bool MidiEvent::isHiRes() const noexcept
{
    return kind == HiResCoarse || kind == HiResPair || isChannelStatus (dataByte (0), 0xE0);
}

bool MidiEvent::isController() const noexcept
{
    return isChannelStatus (dataByte (0), 0xB0);
}

int MidiEvent::getControllerNumber() const noexcept
{
    const auto* event = this;

    while (event->kind == HiResPair && event->coarse != nullptr)
        event = event->coarse.get();

    // Reached with a pair only when its coarse event is absent, which gives 0. The status is not
    // tested, so a note would answer its note number; callers check isController() first where
    // that matters.
    if (event->kind != Plain && event->kind != HiResCoarse)
        return 0;

    return std::min (event->dataByte (1), 127);
}

uint16_t MidiEvent::getHiResValue() const noexcept
{
    const auto controllerValue = std::min (dataByte (2), 127);

    switch (kind)
    {
    case HiResPair:
        // The coarse half's value has its low seven bits clear, so the fine value fits in by OR:
        // coarse 64 and fine 5 give 8192 | 5 = 8197.
        return coarse != nullptr ? uint16_t ((coarse->getHiResValue() | controllerValue) & 0xFFFF)
                                 : uint16_t (controllerValue);
    case HiResCoarse:
        return uint16_t ((controllerValue << 7) & 0x7F80);
    case Plain:
        // The wheel sends its low seven bits first: data bytes 0 and 64 give 8192, the centre.
        if (isChannelStatus (dataByte (0), 0xE0))
            return uint16_t ((dataByte (1) & 0x7F) | ((dataByte (2) & 0x7F) << 7));

        return isController() ? uint16_t (controllerValue * 128) : uint16_t (0);
    default:
        return 0;
    }
}

// Rebuilds the message with its status and time stamp kept. On a pair this changes the fine value
// alone, and the any-value flag stays as it is.
void MidiEvent::setValue (int value) noexcept
{
    const auto status = dataByte (0);
    const auto stamp = message.getTimeStamp();

    if (isController() || isChannelStatus (status, 0x80) || isChannelStatus (status, 0x90))
    {
        message = juce::MidiMessage (status, dataByte (1), std::clamp (value, 0, 127), stamp);
    }
    else if (isChannelStatus (status, 0xE0))
    {
        const auto wheel = std::clamp (value, 0, 16383);
        // Splits the position the way getHiResValue() joins it: 8197 becomes the bytes 5 and 64.
        message = juce::MidiMessage (status, wheel & 0x7F, wheel >> 7, stamp);
    }
}

bool MidiEvent::isSystemMessage() const noexcept
{
    return message.getRawDataSize() > 0 && dataByte (0) >= 0xF0;
}

} // namespace midi
