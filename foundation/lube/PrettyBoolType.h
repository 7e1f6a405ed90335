#pragma once

#include "foundation/lube/BoolType.h"

namespace lube
{

/** A boolean drawn as a small check box and edited with a toggle button. */
class PrettyBoolType : public BoolType
{
public:
    /** The toggle-button editor of this type (a lube::LogicValueEditor of the widget toolkit). */
    class Editor;

    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const PrettyBoolType& getInstance();

    /** Editable with the toggle-button editor, recognised by its class. Message thread. */
    bool isEditable (const ValueData& data) const override;
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    /** Measured as the text "true" or "false"; painted as a check box. Message thread. */
    bool isPresentable (const ValueData& data) const override;
    void measure (const ValueData& data, SizeRange& size, const Style& style) const override;
    /** An outline of side min (height - 4, 20) at x 4, centred vertically, in white at alpha 0x22; when
        true, an inner square 4 pixels inside it in light grey. Message thread. */
    void paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                const Style& style) const override;
    int presentationQuery (const ValueData& data) const override;

protected:
    PrettyBoolType() = default;
};

} // namespace lube
