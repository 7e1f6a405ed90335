#pragma once

#include "foundation/lube/DoubleType.h"

namespace lube
{

class RelativeTimeEditor;

/** A duration in seconds, shown as hours, minutes and seconds ("01:02:05"; "01:05" under an hour; empty below
 * a millisecond). The text form is the plain number. */
class RelativeTimeType : public DoubleType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const RelativeTimeType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

    /** Editable with a RelativeTimeEditor, recognised by its class. Message thread. */
    bool isEditable (const ValueData& data) const override;
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    /** The duration's whole milliseconds, truncated toward zero (0 when not finite, limited to the range). */
    static int64_t relativeTimeTypeWholeMilliseconds (double seconds) noexcept;
    /** The number truncated toward zero to a 32-bit integer (0 when not finite, limited to the range). */
    static int32_t relativeTimeTypeWhole32 (double number) noexcept;

protected:
    RelativeTimeType() = default;
};

} // namespace lube
