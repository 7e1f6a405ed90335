#pragma once

namespace video
{

/** The identifiers of the render core's messages, shared by every poster and by the render tree that
    handles them. The numbers never change: sessions store them and peers send them.

    A message that addresses one of the eight mixer columns has its column's base here and takes the id
    base + column (messageFor, columnOf); its target is then the row. The ids 19 to 26, 29 to 36 and 168
    act as Redraw; the ids inside 1..170 that are neither listed nor Redraw do nothing. */
enum class MessageId : int
{
    SetTransition = 1,
    Redraw = 2,
    SetAlpha = 3,
    SetChannelMuted = 4,
    SetHue = 5,
    SetContrast = 6,
    SetBrightness = 7,
    SetSaturation = 8,
    SetGridSize = 9,
    SetPerspectiveX = 10, // 10 to 13: one per corner
    SetPerspectiveY = 14, // 14 to 17: one per corner
    SetBlendMode = 18,

    SetSlotActive = 39, // column messages: 8 ids from each
    SetSlotKey = 49,
    SetSlotPlacement = 59,
    SetSlotSourceFlag = 69,
    RowLoopStarted = 79,
    RowLoopStopped = 89,
    RowLoopChanged = 99,
    SetSlotShaderValue = 109,
    SetColumnColour = 117,

    LoadSlotMedia = 125, // slot messages: the target is the slot
    SetSlotSource = 126,
    SlotCuePositionChanged = 127,
    SlotLocatorPositionChanged = 128,
    SlotLoopStarted = 129,
    SlotLoopStopped = 130,
    SlotLoopChanged = 131,
    SetFxRouteEvent = 132,
    SlotPartialTrack = 133,

    SetFxTiming = 135,
    SetFxEnabled = 136, // effect messages: the target is the effect model
    SelectFx = 137,
    SetFxRoute = 138,
    SetFxValue1 = 139,
    SetFxValue2 = 140,

    SetRecordFolder = 141,
    SetRecordFileName = 142,
    SetRecordTags = 143,
    PrepareRecording = 144,
    StartRecording = 145,
    StopRecording = 146,
    StartScreenSharing = 147,
    StopScreenSharing = 148,

    SetTitlerImageVisible = 149,
    LoadTitlerImage = 150,
    SetTitlerImageScale = 151,
    SetTitlerImageOpacity = 152,
    SetTitlerImageJustification = 153,
    SetTitlerTextVisible = 155,
    LoadTitlerText = 156,
    SetTitlerTextValue1 = 157,
    SetTitlerTextValue2 = 158,
    SetTitlerTextValue3 = 159,
    SetTitlerTextJustification = 160,
    SetTitlerTextColour2 = 161,
    SetTitlerTextFont = 162,
    SetTitlerTextColour1 = 163,
    SetTitlerTextStyle = 164,
    SetTitlerTextMargin1 = 166,
    SetTitlerTextMargin2 = 167,

    ExtractImage = 169
};

/** The lowest and highest identifier the render tree accepts. */
constexpr MessageId kFirstMessageId = MessageId::SetTransition;
constexpr MessageId kLastMessageId = static_cast<MessageId> (170);

/** How many columns a column message addresses, and corners a perspective message. */
constexpr int kMessageColumns = 8;
constexpr int kMessageCorners = 4;

/** The identifier's number, as stored and sent. Any thread. */
constexpr int toNumber (MessageId id) noexcept
{
    return static_cast<int> (id);
}

/** The message of the base for the column (or corner): base + offset. Any thread. */
constexpr MessageId messageFor (MessageId base, int offset) noexcept
{
    return static_cast<MessageId> (toNumber (base) + offset);
}

/** Where the id lies among the count ids from the base (0 to count - 1), or -1 outside them. Any thread. */
constexpr int offsetIn (MessageId id, MessageId base, int count) noexcept
{
    const int offset = toNumber (id) - toNumber (base);
    return offset >= 0 && offset < count ? offset : -1;
}

/** The column a column message addresses, or -1 when the id is not one of the base's. Any thread. */
constexpr int columnOf (MessageId id, MessageId base) noexcept
{
    return offsetIn (id, base, kMessageColumns);
}

/** Whether the id lies from first to last, both included. Any thread. */
constexpr bool isWithin (MessageId id, MessageId first, MessageId last) noexcept
{
    return toNumber (id) >= toNumber (first) && toNumber (id) <= toNumber (last);
}

} // namespace video
