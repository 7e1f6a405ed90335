#include "midi/DenonMidiCharacters.h"

namespace midi
{

namespace
{
    constexpr uint8_t deck1High[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 88, 89, 90, 91};
    constexpr uint8_t deck1Low[] = {33, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 92, 93, 94, 95};
    constexpr uint8_t deck2High[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 108, 109, 110, 111};
    constexpr uint8_t deck2Low[] = {46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 112, 117, 118, 119};

    // Cells beyond the tables are a caller's fault: they take the last cell rather than read past it.
    constexpr size_t cellIndex (int cell) noexcept
    {
        return cell < 0 ? 0 : (cell > 15 ? 15 : static_cast<size_t> (cell));
    }
} // namespace

DenonHC4500_1_MidiCharacter& DenonHC4500_1_MidiCharacter::atPosition (int cell)
{
    setControllers (deck1High[cellIndex (cell)], deck1Low[cellIndex (cell)]);
    return *this;
}

DenonHC4500_2_MidiCharacter& DenonHC4500_2_MidiCharacter::atPosition (int cell)
{
    setControllers (deck2High[cellIndex (cell)], deck2Low[cellIndex (cell)]);
    return *this;
}

DenonS3700_1_MidiCharacter& DenonS3700_1_MidiCharacter::atPosition (int cell)
{
    setControllers (deck1High[cellIndex (cell)], deck1Low[cellIndex (cell)]);
    return *this;
}

DenonS3700_2_MidiCharacter& DenonS3700_2_MidiCharacter::atPosition (int cell)
{
    setControllers (deck2High[cellIndex (cell)], deck2Low[cellIndex (cell)]);
    return *this;
}

} // namespace midi
