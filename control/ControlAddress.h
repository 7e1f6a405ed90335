#pragma once

#include "control/Channel.h"
#include "control/ReadResult.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace lube
{
class TokenStream;
} // namespace lube

namespace control
{

/** Names one control, or a set of controls, anywhere in the system: a space and up to four channels
    whose meaning and width depend on the space. Addresses are keys of maps and sets in many places, so
    equality, ordering and the text form never change. An address has no lock and is copied between
    threads; every operation may run on any thread on its own copy, and none allocates except the text
    functions. */
class ControlAddress
{
public:
    /** The address space numbers. */
    struct Spaces
    {
        static constexpr int32_t invalid = 0;
        static constexpr int32_t application = 1;
        static constexpr int32_t command = 2;
        static constexpr int32_t modifier = 3;
        static constexpr int32_t reg = 4;
        static constexpr int32_t control = 5;
        static constexpr int32_t count = 6;
    };

    /** The channel type numbers, as indexes of the keyword table ("nil" .. "ctl"). */
    struct ChannelTypes
    {
        static constexpr int nil = 0;
        static constexpr int app = App::type;
        static constexpr int cat = Cat::type;
        static constexpr int cmd = Cmd::type;
        static constexpr int mod = Mod::type;
        static constexpr int reg = Reg::type;
        static constexpr int fam = Fam::type;
        static constexpr int dev = Dev::type;
        static constexpr int grp = Grp::type;
        static constexpr int ctl = Ctl::type;
        static constexpr int count = 10;
    };

    /** The channels of every space, laid over one another: category, modifier, register and family share
        the first byte, command and device the second, the group is the third. */
    union Channels
    {
        struct Bytes
        {
            uint8_t first;
            uint8_t second;
            uint8_t third;
            uint8_t spare;
            uint16_t controlId;
        };

        uint64_t raw;
        uint32_t commandId;
        Bytes bytes;
    };

    /** The behaviour of one space; one immutable object per space, shared by all threads. */
    class Space
    {
    public:
        /** A space of the number. */
        explicit Space (int32_t spaceNumber) noexcept : number (spaceNumber) {}
        virtual ~Space() = default;

        /** Steps the address to the next concrete one. Any thread. */
        virtual void increment (ControlAddress& address) const { increment (address.channels); }

        /** The channel type of the most specific channel given. Any thread. */
        virtual int level (const ControlAddress& address) const { return level (address.channels); }

        /** How many concrete addresses the address stands for. Any thread. */
        virtual int64_t count (const ControlAddress& address) const { return count (address.channels); }

        /** The text form of an address of this space. Any thread. */
        virtual juce::String toString (const Channels& channels) const = 0;

        /** Reads this space's text form into the channels, which change only when it was read whole. */
        virtual ReadResult parse (Channels& channels, lube::TokenStream& tokens) const = 0;

        /** Three-way comparison of the channels of two addresses of this space. Any thread. */
        virtual int compare (const Channels& a, const Channels& b) const = 0;

        /** As the operations on an address, on its channels. Any thread. */
        virtual void increment (Channels& channels) const = 0;
        virtual int level (const Channels& channels) const = 0;
        virtual int64_t count (const Channels& channels) const = 0;

        /** The space number. Any thread. */
        int32_t getNumber() const noexcept { return number; }

    private:
        int32_t number;
    };

    // The space objects, defined where the behaviour lives.
    class InvalidSpace;
    class ApplicationSpace;
    class CommandSpace;
    class ModifierSpace;
    class RegisterSpace;
    class ControlSpace;

    // Tags that pick the constructor of one space: ControlAddress (ControlAddress::modifierTag, 3).
    struct ApplicationTag
    {
    };
    struct CommandTag
    {
    };
    struct ModifierTag
    {
    };
    struct RegisterTag
    {
    };
    struct ControlTag
    {
    };
    static constexpr ApplicationTag applicationTag{};
    static constexpr CommandTag commandTag{};
    static constexpr ModifierTag modifierTag{};
    static constexpr RegisterTag registerTag{};
    static constexpr ControlTag controlTag{};

    // The predefined addresses.
    static const ControlAddress allApplication;
    static const ControlAddress allCategory;
    static const ControlAddress allCommand;
    static const ControlAddress allModifier;
    static const ControlAddress allRegister;
    static const ControlAddress currentFamily;
    static const ControlAddress allFamily;
    static const ControlAddress currentDevice;
    static const ControlAddress allDevice;
    static const ControlAddress currentGroup;
    static const ControlAddress allGroup;
    static const ControlAddress currentControl;
    static const ControlAddress allControl;

    /** The invalid address. Any thread. */
    ControlAddress() noexcept;

    /** An application command. Any thread. */
    ControlAddress (ApplicationTag, uint32_t commandId) noexcept;

    /** A command of a category. Any thread. */
    ControlAddress (CommandTag, uint32_t category, uint32_t command) noexcept;

    /** A modifier slot. Any thread. */
    ControlAddress (ModifierTag, uint32_t modifier) noexcept;

    /** A register slot. Any thread. */
    ControlAddress (RegisterTag, uint32_t reg) noexcept;

    /** A control of a controllable object. Any thread. */
    ControlAddress (ControlTag, uint32_t family, uint32_t device, uint32_t group,
                    uint32_t controlId) noexcept;

    /** A control of a controllable object, group 0. Any thread. */
    ControlAddress (ControlTag, uint32_t family, uint32_t device, uint32_t controlId) noexcept;

    /** Copies space and channels. Any thread. */
    ControlAddress (const ControlAddress&) noexcept = default;
    ControlAddress& operator= (const ControlAddress&) noexcept = default;
    virtual ~ControlAddress() = default;

    /** The space number. Any thread. */
    int32_t getSpace() const noexcept { return space; }

    /** The space is not Invalid. Any thread. */
    bool isValid() const noexcept { return space != Spaces::invalid; }

    /** Makes the address Invalid. Any thread. */
    void clear() noexcept { space = Spaces::invalid; }

    // Channel accessors; they do not check the space. Any thread.
    uint32_t getCommandId() const noexcept { return channels.commandId; }
    void setCommandId (uint32_t value) noexcept { channels.commandId = value; }
    uint32_t getCategory() const noexcept { return channels.bytes.first; }
    void setCategory (uint32_t value) noexcept { channels.bytes.first = (uint8_t)value; }
    uint32_t getCommand() const noexcept { return channels.bytes.second; }
    void setCommand (uint32_t value) noexcept { channels.bytes.second = (uint8_t)value; }
    uint32_t getModifier() const noexcept { return channels.bytes.first; }
    void setModifier (uint32_t value) noexcept { channels.bytes.first = (uint8_t)value; }
    uint32_t getRegister() const noexcept { return channels.bytes.first; }
    void setRegister (uint32_t value) noexcept { channels.bytes.first = (uint8_t)value; }
    uint32_t getFamily() const noexcept { return channels.bytes.first; }
    void setFamily (uint32_t value) noexcept { channels.bytes.first = (uint8_t)value; }
    uint32_t getDevice() const noexcept { return channels.bytes.second; }
    void setDevice (uint32_t value) noexcept { channels.bytes.second = (uint8_t)value; }
    uint32_t getGroup() const noexcept { return channels.bytes.third; }
    void setGroup (uint32_t value) noexcept { channels.bytes.third = (uint8_t)value; }
    uint32_t getControlId() const noexcept { return channels.bytes.controlId; }
    void setControlId (uint32_t value) noexcept { channels.bytes.controlId = (uint16_t)value; }

    /** Sets the channel of the type (type 0 makes the address Invalid); the space is kept. Any thread. */
    virtual void setChannel (int channelType, uint32_t value) noexcept;

    /** The channel type of the most specific channel given (0 when none). Any thread. */
    int level() const;

    /** How many concrete addresses the address stands for (0 for Invalid). Any thread. */
    int64_t count() const;

    /** Steps the address to the next concrete one of its space. Any thread. */
    void increment();

    /** A Control address with a Current or All channel. Any thread. */
    bool hasCurrentOrAll() const noexcept;

    /** Not a Control address, or one without Current and All channels (Default is allowed). */
    bool isResolved() const noexcept;

    /** A Control address with a Default, Current or All channel. Any thread. */
    bool hasWildcard() const noexcept;

    /** The largest value of the channel type, -1 for types above 9. Any thread. */
    static int64_t channelMax (int channelType) noexcept;

    /** The keyword of the channel type ("fam"), empty for types above 9. Any thread. */
    static juce::String channelKeyword (int channelType);

    /** The behaviour object of a space (0..5), null otherwise. Any thread. */
    static const Space* getSpaceObject (int32_t space) noexcept;

    /** Same space and equal channels of that space. Any thread. */
    bool operator== (const ControlAddress& other) const noexcept;
    bool operator!= (const ControlAddress& other) const noexcept { return !operator== (other); }

    /** By space number, then by the space's channels in order. Any thread. */
    bool operator<(const ControlAddress& other) const noexcept;

    /** The text form ("@ctl[0x1][0x2][][0x21]", "@mod[*]"). Any thread. */
    juce::String toString() const;

    /** Reads a text; false, with the address unchanged, when no address reads. Text after the address is
        ignored. Any thread. */
    bool parse (const juce::String& text);

    /** Reads an address from the stream, stopping where it ends; false, with the address unchanged, when
        none reads. Any thread, own stream. */
    bool parse (lube::TokenStream& tokens);

    /** As parse, telling apart text that starts no address from an address broken off. */
    ReadResult read (lube::TokenStream& tokens);

    /** "[]" for 0, "[@]" for max - 1, "[*]" for max, else "[0x" lower-case hexadecimal "]". Any thread. */
    static juce::String channelToString (uint32_t value, uint32_t max);

    /** Reads one bracketed channel no larger than max; false, with the out value unchanged, when none
        reads. Any thread, own stream. */
    static bool parseChannel (lube::TokenStream& tokens, uint32_t& value, uint32_t max);

    /** As parseChannel, telling apart text that starts no channel from a channel broken off. */
    static ReadResult readChannel (lube::TokenStream& tokens, uint32_t& value, uint32_t max);

    /** Reads a text that is one channel and nothing else. Any thread. */
    static bool parseChannel (const juce::String& text, uint32_t& value, uint32_t max);

    /** Reads a decimal or hexadecimal channel number, 0 for numbers of 0 or less and 0xffffffff for
        numbers from 2^32 up; false, consuming nothing, when the next token is no number. */
    static bool parseChannelNumber (lube::TokenStream& tokens, uint32_t& value);

private:
    int32_t space;
    Channels channels;

    const Space& spaceObject() const noexcept;
};

} // namespace control
