/*
 * Reads, prints, orders, steps and counts addresses made of a space number and a union of
 * channels, whose meaning depends on that number. ControlAddress holds the data and hands the
 * space-dependent work to an immutable behaviour object, found by space number in one shared
 * table. Reading runs the other way: the objects are offered the token stream in table order until
 * one recognises its form, and that object's number becomes the address's space. The channel
 * setters write into the union without checking the space, so the caller must know which space it
 * holds.
 */
#include "control/ControlAddress.h"

#include "control/ControlScanner.h"

#include <algorithm>
#include <array>

namespace control
{

namespace
{
    using AddressToken = ControlScanner::Token;

    // Compares instead of subtracting, because an unsigned difference loses its sign: 0 -
    // 0xffffffff gives 1, which would rank the smaller value higher.
    int addressCompareChannels (uint32_t a, uint32_t b) noexcept
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }

    // The printed forms are built in a small character buffer and turned into one string at the end.
    struct AddressTextBuffer
    {
        // Appending checks no bound, so any new form must stay within 64 characters. The longest
        // one here is a Control address: 4 characters of keyword, three byte channels of up to 6
        // such as "[0xff]", and a 16-bit channel of up to 8, which makes 30.
        char characters[64];
        int length = 0;

        void append (const char* text) noexcept
        {
            while (*text != 0)
                characters[length++] = *text++;
        }

        void appendChannel (uint32_t value, uint32_t max) noexcept
        {
            // Zero needs its own form, since the digit loop below would produce no digits for it.
            if (value == 0)
                return append ("[]");
            if (value == max - 1)
                return append ("[@]");
            if (value == max)
                return append ("[*]");

            append ("[0x");
            // Eight digits hold any 32-bit value. They come out lowest first, so they are copied
            // back from the end: 0x21 stores '1' then '2' and prints as "21".
            char digits[8];
            int count = 0;
            for (; value != 0; value >>= 4)
                digits[count++] = "0123456789abcdef"[value & 15];
            while (count > 0)
                characters[length++] = digits[--count];
            append ("]");
        }

        // The length is passed because the buffer holds no terminating zero.
        juce::String toString() const { return juce::String (characters, (size_t)length); }
    };

    // Steps a channel through its concrete values 1 .. max - 2; true when it wrapped back to 1.
    bool addressStepChannel (uint32_t& value, uint32_t max) noexcept
    {
        // With a max of 15, 12 becomes 13 and returns false, while 13 becomes 1 and returns true.
        // The values outside the concrete range, 0, max - 1 and max, also become 1 and return
        // true, so they carry into the next channel too.
        if (value >= 1 && value + 1 <= max - 2)
        {
            ++value;
            return false;
        }
        value = 1;
        return true;
    }

    int64_t addressCountOf (uint32_t value, uint32_t max) noexcept
    {
        return value == max ? (int64_t)max - 3 : 1;
    }

    // "@" and the keyword of a space; both consumed only when both match.
    bool addressAcceptPrefix (lube::TokenStream& tokens, int channelType)
    {
        // The channel type is used as an offset from the first keyword token, so the scanner's
        // keyword tokens must stand in channel type order. A refused prefix leaves the stream
        // where it was, which lets the next space try the same tokens.
        return ControlScanner::accept (tokens, AddressToken::at,
                                       AddressToken::firstChannelKeyword + channelType);
    }

    // Reads channels after an accepted prefix: the first missing one breaks the form.
    template <size_t count>
    ReadResult addressReadChannels (lube::TokenStream& tokens, const std::array<uint32_t, count>& widths,
                                    std::array<uint32_t, count>& values, bool prefixRead)
    {
        for (size_t i = 0; i < count; ++i)
        {
            auto result = ControlAddress::readChannel (tokens, values[i], widths[i]);
            // A first channel without its opening bracket has consumed nothing, so without a
            // prefix the text may still be something else. After a prefix or an earlier channel,
            // tokens are gone and the same result has to count as broken.
            if (result == ReadResult::noMatch && i == 0 && !prefixRead)
                return ReadResult::noMatch;
            if (result != ReadResult::matched)
                return ReadResult::broken;
        }
        return ReadResult::matched;
    }
} // namespace

//==============================================================================
class ControlAddress::InvalidSpace final : public Space
{
public:
    InvalidSpace() : Space (Spaces::invalid) {}

    juce::String toString (const Channels&) const override { return "@nil"; }

    ReadResult parse (Channels&, lube::TokenStream& tokens) const override
    {
        // This form has no channels; the zeroed ones supplied by read() are kept as they are.
        return addressAcceptPrefix (tokens, ChannelTypes::nil) ? ReadResult::matched : ReadResult::noMatch;
    }

    // Invalid addresses are equal whatever their channels hold. clear() changes the space number
    // and leaves the old channels behind, so comparing them would tell two cleared addresses
    // apart.
    int compare (const Channels&, const Channels&) const override { return 0; }
    void increment (Channels&) const override {}
    int level (const Channels&) const override { return 0; }
    int64_t count (const Channels&) const override { return 0; }
};

class ControlAddress::ApplicationSpace final : public Space
{
public:
    ApplicationSpace() : Space (Spaces::application) {}

    juce::String toString (const Channels& channels) const override
    {
        AddressTextBuffer text;
        text.append ("@app");
        text.appendChannel (channels.commandId, App::max);
        return text.toString();
    }

    ReadResult parse (Channels& channels, lube::TokenStream& tokens) const override
    {
        if (!addressAcceptPrefix (tokens, ChannelTypes::app))
            return ReadResult::noMatch;

        // Values are collected here and copied once the whole form has matched, so a broken text
        // leaves the caller's channels untouched.
        std::array<uint32_t, 1> values{};
        auto result = addressReadChannels<1> (tokens, {App::max}, values, true);
        if (result == ReadResult::matched)
            channels.commandId = values[0];
        return result;
    }

    int compare (const Channels& a, const Channels& b) const override
    {
        return addressCompareChannels (a.commandId, b.commandId);
    }

    void increment (Channels& channels) const override { ++channels.commandId; }
    int level (const Channels& channels) const override
    {
        return channels.commandId != 0 ? ChannelTypes::app : 0;
    }
    int64_t count (const Channels& channels) const override
    {
        return addressCountOf (channels.commandId, App::max);
    }
};

class ControlAddress::CommandSpace final : public Space
{
public:
    CommandSpace() : Space (Spaces::command) {}

    juce::String toString (const Channels& channels) const override
    {
        AddressTextBuffer text;
        text.append ("@cmd");
        text.appendChannel (channels.bytes.first, Cat::max);
        text.appendChannel (channels.bytes.second, Cmd::max);
        return text.toString();
    }

    ReadResult parse (Channels& channels, lube::TokenStream& tokens) const override
    {
        if (!addressAcceptPrefix (tokens, ChannelTypes::cmd))
            return ReadResult::noMatch;

        std::array<uint32_t, 2> values{};
        auto result = addressReadChannels<2> (tokens, {Cat::max, Cmd::max}, values, true);
        if (result == ReadResult::matched)
        {
            // The casts rely on both maxima fitting into a byte; readChannel has already limited
            // the values to those maxima.
            channels.bytes.first = (uint8_t)values[0];
            channels.bytes.second = (uint8_t)values[1];
        }
        return result;
    }

    int compare (const Channels& a, const Channels& b) const override
    {
        // The category decides and the command breaks ties: "@cmd[0x1][0x9]" sorts before
        // "@cmd[0x2][0x1]".
        if (auto c = addressCompareChannels (a.bytes.first, b.bytes.first))
            return c;
        return addressCompareChannels (a.bytes.second, b.bytes.second);
    }

    void increment (Channels&) const override {}

    int level (const Channels& channels) const override
    {
        // The command is tested first, so it sets the level even when the category is 0.
        if (channels.bytes.second != 0)
            return ChannelTypes::cmd;
        return channels.bytes.first != 0 ? ChannelTypes::cat : 0;
    }

    int64_t count (const Channels& channels) const override
    {
        return addressCountOf (channels.bytes.first, Cat::max) *
               addressCountOf (channels.bytes.second, Cmd::max);
    }
};

// The modifier and register spaces: one slot number of 4 bits.
template <typename Tag, int32_t spaceNumber> class ControlAddressSlotSpace : public ControlAddress::Space
{
public:
    ControlAddressSlotSpace() : Space (spaceNumber) {}

    juce::String toString (const ControlAddress::Channels& channels) const override
    {
        AddressTextBuffer text;
        // One template serves both slot spaces, so the tag's type selects the keyword.
        text.append (Tag::type == Mod::type ? "@mod" : "@reg");
        text.appendChannel (channels.bytes.first, Tag::max);
        return text.toString();
    }

    ReadResult parse (ControlAddress::Channels& channels, lube::TokenStream& tokens) const override
    {
        if (!addressAcceptPrefix (tokens, Tag::type))
            return ReadResult::noMatch;

        std::array<uint32_t, 1> values{};
        auto result = addressReadChannels<1> (tokens, {Tag::max}, values, true);
        if (result == ReadResult::matched)
            channels.bytes.first = (uint8_t)values[0];
        return result;
    }

    int compare (const ControlAddress::Channels& a, const ControlAddress::Channels& b) const override
    {
        return addressCompareChannels (a.bytes.first, b.bytes.first);
    }

    void increment (ControlAddress::Channels& channels) const override
    {
        // Stepped in a 32-bit copy because the helper takes a uint32_t reference, which cannot
        // bind to the byte. There is no channel to carry into, so the wrap result is dropped and
        // the last slot is followed by slot 1.
        uint32_t value = channels.bytes.first;
        addressStepChannel (value, Tag::max);
        channels.bytes.first = (uint8_t)value;
    }

    int level (const ControlAddress::Channels& channels) const override
    {
        return channels.bytes.first != 0 ? Tag::type : 0;
    }

    int64_t count (const ControlAddress::Channels& channels) const override
    {
        return addressCountOf (channels.bytes.first, Tag::max);
    }
};

// Adds nothing to the template; it completes the class that ControlAddress declares by name, as
// RegisterSpace does below.
class ControlAddress::ModifierSpace final : public ControlAddressSlotSpace<Mod, Spaces::modifier>
{
};

class ControlAddress::RegisterSpace final : public ControlAddressSlotSpace<Reg, Spaces::reg>
{
};

class ControlAddress::ControlSpace final : public Space
{
public:
    ControlSpace() : Space (Spaces::control) {}

    juce::String toString (const Channels& channels) const override
    {
        AddressTextBuffer text;
        text.append ("@ctl");
        text.appendChannel (channels.bytes.first, Fam::max);
        text.appendChannel (channels.bytes.second, Dev::max);
        text.appendChannel (channels.bytes.third, Grp::max);
        text.appendChannel (channels.bytes.controlId, Ctl::max);
        return text.toString();
    }

    ReadResult parse (Channels& channels, lube::TokenStream& tokens) const override
    {
        // The "@ctl" prefix is optional: four bracketed channels alone are a Control address.
        bool prefixRead = addressAcceptPrefix (tokens, ChannelTypes::ctl);

        std::array<uint32_t, 4> values{};
        // The bare text "[0x1][0x2][][0x21]" gives family 1, device 2, group 0 and control 0x21.
        // "[0x1]" alone is broken, as is "@ctl" with no channel after it, while text that starts
        // with neither the prefix nor a bracket is no match.
        auto result =
            addressReadChannels<4> (tokens, {Fam::max, Dev::max, Grp::max, Ctl::max}, values, prefixRead);
        if (result == ReadResult::matched)
        {
            channels.bytes.first = (uint8_t)values[0];
            channels.bytes.second = (uint8_t)values[1];
            channels.bytes.third = (uint8_t)values[2];
            channels.bytes.controlId = (uint16_t)values[3];
        }
        return result;
    }

    int compare (const Channels& a, const Channels& b) const override
    {
        if (auto c = addressCompareChannels (a.bytes.first, b.bytes.first))
            return c;
        if (auto c = addressCompareChannels (a.bytes.second, b.bytes.second))
            return c;
        if (auto c = addressCompareChannels (a.bytes.third, b.bytes.third))
            return c;
        return addressCompareChannels (a.bytes.controlId, b.bytes.controlId);
    }

    void increment (Channels& channels) const override
    {
        // An odometer: the control identifier turns fastest, each wrap carrying into the channel before.
        uint32_t control = channels.bytes.controlId, group = channels.bytes.third;
        uint32_t device = channels.bytes.second, family = channels.bytes.first;
        // The && chain stops at the first channel that did not wrap, which leaves the ones before
        // it alone. With control and group both at max - 2, both return to 1 and the device goes
        // up by one. A wrap of the family has nowhere to carry, so stepping starts over at 1 in
        // all four channels.
        if (addressStepChannel (control, Ctl::max) && addressStepChannel (group, Grp::max) &&
            addressStepChannel (device, Dev::max))
            addressStepChannel (family, Fam::max);

        channels.bytes.controlId = (uint16_t)control;
        channels.bytes.third = (uint8_t)group;
        channels.bytes.second = (uint8_t)device;
        channels.bytes.first = (uint8_t)family;
    }

    int level (const Channels& channels) const override
    {
        // Searched from the finest channel outwards, so gaps do not matter: "[0x1][0x2][][0x21]"
        // is at control level although its group is 0, and "[0x1][0x2][][]" is at device level.
        if (channels.bytes.controlId != 0)
            return ChannelTypes::ctl;
        if (channels.bytes.third != 0)
            return ChannelTypes::grp;
        if (channels.bytes.second != 0)
            return ChannelTypes::dev;
        return channels.bytes.first != 0 ? ChannelTypes::fam : 0;
    }

    int64_t count (const Channels& channels) const override
    {
        // Channels multiply, and one that is not All contributes a factor of 1, even when it is 0.
        // An address without any All channel therefore counts as 1.
        return addressCountOf (channels.bytes.first, Fam::max) *
               addressCountOf (channels.bytes.second, Dev::max) *
               addressCountOf (channels.bytes.third, Grp::max) *
               addressCountOf (channels.bytes.controlId, Ctl::max);
    }
};

//==============================================================================
namespace
{
    // Owns one behaviour object per space along with the index to them. The index points at the
    // table's own members, so a copied table would still refer to the objects of the table it came
    // from.
    struct ControlAddressSpaceTable
    {
        ControlAddress::InvalidSpace invalid;
        ControlAddress::ApplicationSpace application;
        ControlAddress::CommandSpace command;
        ControlAddress::ModifierSpace modifier;
        ControlAddress::RegisterSpace reg;
        ControlAddress::ControlSpace control;
        // The position must equal the space number, since getSpaceObject() indexes with it. It is
        // also the order in which read() tries the forms.
        std::array<const ControlAddress::Space*, ControlAddress::Spaces::count> bySpace{
            &invalid, &application, &command, &modifier, &reg, &control};
    };

    const ControlAddressSpaceTable& controlAddressSpaces()
    {
        // Built on the first call, which the language makes safe between threads. This also lets
        // static initialisers in other source files use addresses before this one's globals are
        // set up.
        static const ControlAddressSpaceTable table;
        return table;
    }

    // Indexed by channel type, so the order must match ChannelTypes: index 6 is "fam".
    constexpr std::array<const char*, ControlAddress::ChannelTypes::count> controlAddressKeywords{
        "nil", "app", "cat", "cmd", "mod", "reg", "fam", "dev", "grp", "ctl"};

    // Same order as the keywords. The entries are 64 bits wide so that channelMax() can return
    // 32-bit maxima as well as -1.
    constexpr std::array<int64_t, ControlAddress::ChannelTypes::count> controlAddressChannelMax{
        0, App::max, Cat::max, Cmd::max, Mod::max, Reg::max, Fam::max, Dev::max, Grp::max, Ctl::max};
} // namespace

// These objects have constructors that are not constexpr, so static initialisers in other source
// files must not count on them being ready.
const ControlAddress ControlAddress::allApplication (applicationTag, Channel<App>::All);
const ControlAddress ControlAddress::allCategory (commandTag, Channel<Cat>::All, Channel<Cmd>::Default);
const ControlAddress ControlAddress::allCommand (commandTag, Channel<Cat>::All, Channel<Cmd>::All);
const ControlAddress ControlAddress::allModifier (modifierTag, Channel<Mod>::All);
const ControlAddress ControlAddress::allRegister (registerTag, Channel<Reg>::All);
// Channels finer than the one named stay 0, so that level() stops at the named one: currentDevice
// is at device level, currentControl at control level.
const ControlAddress ControlAddress::currentFamily (controlTag, Channel<Fam>::Current, 0, 0, 0);
const ControlAddress ControlAddress::allFamily (controlTag, Channel<Fam>::All, 0, 0, 0);
const ControlAddress ControlAddress::currentDevice (controlTag, Channel<Fam>::Current, Channel<Dev>::Current,
                                                    0, 0);
const ControlAddress ControlAddress::allDevice (controlTag, Channel<Fam>::All, Channel<Dev>::All, 0, 0);
const ControlAddress ControlAddress::currentGroup (controlTag, Channel<Fam>::Current, Channel<Dev>::Current,
                                                   Channel<Grp>::Current, 0);
const ControlAddress ControlAddress::allGroup (controlTag, Channel<Fam>::All, Channel<Dev>::All,
                                               Channel<Grp>::All, 0);
const ControlAddress ControlAddress::currentControl (controlTag, Channel<Fam>::Current, Channel<Dev>::Current,
                                                     Channel<Grp>::Current, Channel<Ctl>::Current);
const ControlAddress ControlAddress::allControl (controlTag, Channel<Fam>::All, Channel<Dev>::All,
                                                 Channel<Grp>::All, Channel<Ctl>::All);

//==============================================================================
ControlAddress::ControlAddress() noexcept : space (Spaces::invalid)
{
    // Clears the whole union through its widest member, so that the getters, which do not check
    // the space, read 0 and not leftover memory.
    channels.raw = 0;
}

ControlAddress::ControlAddress (ApplicationTag, uint32_t commandId) noexcept : space (Spaces::application)
{
    channels.raw = 0;
    channels.commandId = commandId;
}

ControlAddress::ControlAddress (CommandTag, uint32_t category, uint32_t command) noexcept
    : space (Spaces::command)
{
    channels.raw = 0;
    // The setters narrow to the field and do not clamp to the maximum, unlike reading from text:
    // 0x101 is stored as 1.
    setCategory (category);
    setCommand (command);
}

ControlAddress::ControlAddress (ModifierTag, uint32_t modifier) noexcept : space (Spaces::modifier)
{
    channels.raw = 0;
    setModifier (modifier);
}

ControlAddress::ControlAddress (RegisterTag, uint32_t reg) noexcept : space (Spaces::reg)
{
    channels.raw = 0;
    setRegister (reg);
}

ControlAddress::ControlAddress (ControlTag, uint32_t family, uint32_t device, uint32_t group,
                                uint32_t controlId) noexcept
    : space (Spaces::control)
{
    channels.raw = 0;
    setFamily (family);
    setDevice (device);
    setGroup (group);
    setControlId (controlId);
}

ControlAddress::ControlAddress (ControlTag, uint32_t family, uint32_t device, uint32_t controlId) noexcept
    : ControlAddress (controlTag, family, device, 0, controlId)
{
}

void ControlAddress::setChannel (int channelType, uint32_t value) noexcept
{
    // Types that share storage share a case: category, modifier, register and family are the first
    // byte, command and device the second. Type 0 ignores the value, and unknown types change
    // nothing.
    switch (channelType)
    {
    case ChannelTypes::nil:
        clear();
        break;
    case ChannelTypes::app:
        setCommandId (value);
        break;
    case ChannelTypes::cat:
    case ChannelTypes::mod:
    case ChannelTypes::reg:
    case ChannelTypes::fam:
        setFamily (value);
        break;
    case ChannelTypes::cmd:
    case ChannelTypes::dev:
        setDevice (value);
        break;
    case ChannelTypes::grp:
        setGroup (value);
        break;
    case ChannelTypes::ctl:
        setControlId (value);
        break;
    default:
        break;
    }
}

int ControlAddress::level() const
{
    // Passing the address picks the Space overload that takes a ControlAddress, which forwards its
    // channels to the overload the concrete space implements. The call has to go through a Space
    // reference, because the concrete classes hide that overload.
    return spaceObject().level (*this);
}

int64_t ControlAddress::count() const
{
    return spaceObject().count (*this);
}

void ControlAddress::increment()
{
    spaceObject().increment (*this);
}

bool ControlAddress::hasCurrentOrAll() const noexcept
{
    return space == Spaces::control &&
           (getFamily() >= Channel<Fam>::Current || getDevice() >= Channel<Dev>::Current ||
            getGroup() >= Channel<Grp>::Current || getControlId() >= Channel<Ctl>::Current);
}

bool ControlAddress::isResolved() const noexcept
{
    // Other spaces count as resolved even with an All channel, so "@mod[*]" is resolved, and so is
    // an Invalid address.
    return !hasCurrentOrAll();
}

bool ControlAddress::hasWildcard() const noexcept
{
    // Unlike hasCurrentOrAll(), this also catches 0: "[0x1][0x2][][0x21]" has a wildcard because
    // of its empty group, yet it is resolved.
    auto special = [] (uint32_t value, uint32_t max) { return value == 0 || value >= max - 1; };
    return space == Spaces::control && (special (getFamily(), Fam::max) || special (getDevice(), Dev::max) ||
                                        special (getGroup(), Grp::max) || special (getControlId(), Ctl::max));
}

int64_t ControlAddress::channelMax (int channelType) noexcept
{
    // Negative types are refused as well; without the check they would turn into huge indexes in
    // the cast below.
    if (channelType < 0 || channelType >= ChannelTypes::count)
        return -1;
    return controlAddressChannelMax[(size_t)channelType];
}

juce::String ControlAddress::channelKeyword (int channelType)
{
    if (channelType < 0 || channelType >= ChannelTypes::count)
        return {};
    return controlAddressKeywords[(size_t)channelType];
}

const ControlAddress::Space* ControlAddress::getSpaceObject (int32_t spaceNumber) noexcept
{
    if (spaceNumber < 0 || spaceNumber >= Spaces::count)
        return nullptr;
    return controlAddressSpaces().bySpace[(size_t)spaceNumber];
}

const ControlAddress::Space& ControlAddress::spaceObject() const noexcept
{
    // Space numbers outside the table only arise from corrupt records; they behave as Invalid.
    auto* s = getSpaceObject (space);
    return s != nullptr ? *s : controlAddressSpaces().invalid;
}

bool ControlAddress::operator== (const ControlAddress& other) const noexcept
{
    // Compares just the channels the space uses, not the raw union, so leftover values in the
    // other bytes cannot make equal addresses differ.
    return space == other.space && spaceObject().compare (channels, other.channels) == 0;
}

bool ControlAddress::operator<(const ControlAddress& other) const noexcept
{
    if (space != other.space)
        return space < other.space;
    // Uses the same comparison as equality, so two addresses of which neither is less are also
    // equal, as ordered maps and sets expect.
    return spaceObject().compare (channels, other.channels) < 0;
}

//==============================================================================
juce::String ControlAddress::toString() const
{
    return spaceObject().toString (channels);
}

ReadResult ControlAddress::read (lube::TokenStream& tokens)
{
    // Each space refuses a foreign prefix without consuming it, so the next one starts at the same
    // token. Control comes last, and it alone also accepts text without a prefix.
    for (auto* s : controlAddressSpaces().bySpace)
    {
        // Channels a space does not read are 0, whatever the address held before.
        Channels found;
        found.raw = 0;
        auto result = s->parse (found, tokens);
        if (result == ReadResult::matched)
        {
            space = s->getNumber();
            channels = found;
        }
        // A broken form ends the search, because its tokens are already consumed and no other
        // space could start from the beginning. The address keeps its old value in that case.
        if (result != ReadResult::noMatch)
            return result;
    }
    return ReadResult::noMatch;
}

bool ControlAddress::parse (lube::TokenStream& tokens)
{
    return read (tokens) == ReadResult::matched;
}

bool ControlAddress::parse (const juce::String& text)
{
    return readControlText (text, [this] (lube::TokenStream& tokens) { return parse (tokens); });
}

juce::String ControlAddress::channelToString (uint32_t value, uint32_t max)
{
    AddressTextBuffer text;
    text.appendChannel (value, max);
    return text.toString();
}

ReadResult ControlAddress::readChannel (lube::TokenStream& tokens, uint32_t& value, uint32_t max)
{
    // The only exit that consumes nothing. Once the bracket is taken, every failure is reported as
    // broken.
    if (!ControlScanner::accept (tokens, AddressToken::openBracket))
        return ReadResult::noMatch;

    uint32_t number = 0;
    if (ControlScanner::accept (tokens, AddressToken::closeBracket))
    {
        value = 0;
        return ReadResult::matched;
    }

    // Numbers above max are clamped to it, so they read as All, and a number equal to max - 1
    // reads the same as "@". With a max of 15, "[20]" gives 15 and "[14]" gives the Current value.
    if (ControlScanner::accept (tokens, AddressToken::at))
        number = max - 1;
    else if (ControlScanner::accept (tokens, AddressToken::star))
        number = max;
    else if (parseChannelNumber (tokens, number))
        number = std::min (number, max);
    else
        return ReadResult::broken;

    if (!ControlScanner::accept (tokens, AddressToken::closeBracket))
        return ReadResult::broken;

    // Assigned after the closing bracket was found, so a channel broken off halfway leaves the
    // caller's value alone.
    value = number;
    return ReadResult::matched;
}

bool ControlAddress::parseChannel (lube::TokenStream& tokens, uint32_t& value, uint32_t max)
{
    return readChannel (tokens, value, max) == ReadResult::matched;
}

bool ControlAddress::parseChannel (const juce::String& text, uint32_t& value, uint32_t max)
{
    // Read into a local first, since the channel may be complete and still be followed by more
    // text, in which case the caller's value must not change.
    uint32_t number = 0;
    bool whole = readControlText (
        text, [&number, max] (lube::TokenStream& tokens)
        { return parseChannel (tokens, number, max) && tokens.lookAhead (1) == AddressToken::end; });
    if (whole)
        value = number;
    return whole;
}

bool ControlAddress::parseChannelNumber (lube::TokenStream& tokens, uint32_t& value)
{
    // Looks ahead before taking the token, so that a refusal leaves it in the stream for the
    // caller.
    auto next = tokens.lookAhead (1);
    if (next != AddressToken::integer && next != AddressToken::hexadecimal)
        return false;

    juce::String text;
    tokens.nextToken (text);

    constexpr uint64_t largest = 0xffffffffu;
    if (next == AddressToken::integer)
    {
        // The sign is tested before the conversion to unsigned: -1 converted first would become a
        // huge number and be clamped to 0xffffffff instead of 0. Clamping happens before
        // narrowing, as 4294967296 cut to 32 bits would give 0.
        auto number = ControlScanner::decimalValue (text);
        value = number <= 0 ? 0u : (uint32_t)std::min ((uint64_t)number, largest);
    }
    else
    {
        // Clamped in 64 bits before narrowing, for the same reason as above: 0x100000001 gives
        // 0xffffffff, not 1.
        value = (uint32_t)std::min (ControlScanner::hexadecimalValue (text), largest);
    }
    return true;
}

} // namespace control
