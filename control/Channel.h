#pragma once

#include <cstdint>

namespace control
{

// Tags naming the channel types of control addresses; `type` is the channel type number and `max` the
// largest value the channel holds.
struct App
{
    static constexpr int type = 1;
    static constexpr uint32_t max = 0xfffffff;
};
struct Cat
{
    static constexpr int type = 2;
    static constexpr uint32_t max = 255;
};
struct Cmd
{
    static constexpr int type = 3;
    static constexpr uint32_t max = 255;
};
struct Mod
{
    static constexpr int type = 4;
    static constexpr uint32_t max = 15;
};
struct Reg
{
    static constexpr int type = 5;
    static constexpr uint32_t max = 15;
};
struct Fam
{
    static constexpr int type = 6;
    static constexpr uint32_t max = 255;
};
struct Dev
{
    static constexpr int type = 7;
    static constexpr uint32_t max = 255;
};
struct Grp
{
    static constexpr int type = 8;
    static constexpr uint32_t max = 255;
};
struct Ctl
{
    static constexpr int type = 9;
    static constexpr uint32_t max = 65535;
};

/** The number of one channel of a control address, with the special values every channel type has: not
    given, the current one, and all of them. A plain value; any thread. */
template <typename Tag> class Channel
{
public:
    /** The channel type number. */
    static constexpr int type = Tag::type;

    /** The largest value of the channel. */
    static constexpr uint32_t max = Tag::max;

    /** The channel is not given ("[]"). */
    static constexpr uint32_t Default = 0;

    /** The first concrete value. */
    static constexpr uint32_t First = 1;

    /** The last concrete value. */
    static constexpr uint32_t Last = max - 2;

    /** The current one ("[@]"). */
    static constexpr uint32_t Current = max - 1;

    /** Every one ("[*]"). */
    static constexpr uint32_t All = max;

    /** A channel holding the number (Default when not given). Any thread. */
    constexpr Channel (uint32_t number = Default) noexcept : value (number) {}

    /** The channel's number. Any thread. */
    constexpr uint32_t get() const noexcept { return value; }

    /** The channel's number. Any thread. */
    constexpr operator uint32_t() const noexcept { return value; }

    /** True for the values that name one concrete channel (First to Last). Any thread. */
    constexpr bool isConcrete() const noexcept { return value >= First && value <= Last; }

private:
    uint32_t value;
};

} // namespace control
