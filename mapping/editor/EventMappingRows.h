#pragma once

#include "mapping/editor/EventMappingEditor.h"

namespace control
{

/** The row of one control (or control group) in the tree: its text on the left and, packed from the
    right, the change buttons (one per mapping), then edit, remove and create. Change buttons that would
    cover the text are hidden from the leftmost on, and the edit button, faint until then, lists every
    mapping. Rows are built afresh with the tree and never update themselves. Message thread. */
class EventMappingEditor::MappingRow : public juce::Component
{
public:
    explicit MappingRow (EventMappingEditor& owner);

    /** Deletes the row's buttons, which it owns. */
    ~MappingRow() override;

    /** The text on the left. */
    virtual juce::String getText() const = 0;

    bool isReadOnly() const noexcept { return editor.isReadOnly(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    EventMappingEditor& editor;

    /** Adds the edit, remove and create buttons after the change buttons. */
    void addEndButtons (MappingButton* edit, MappingButton* remove, MappingButton* create, bool anyMapping);
};

class EventMappingEditor::SimpleMappingRow : public MappingRow
{
public:
    SimpleMappingRow (EventMappingEditor& owner, const ControlAddress& control);
    juce::String getText() const override;

private:
    ControlAddress address;
};

class EventMappingEditor::ComplexMappingRow : public MappingRow
{
public:
    ComplexMappingRow (EventMappingEditor& owner, const juce::String& group, uint8_t channel);
    juce::String getText() const override { return text; }

private:
    juce::String groupName;
    uint8_t deviceChannel;
    juce::String text;
};

/** A button of a row: it never takes the focus and knows its preferred width for a height. */
class EventMappingEditor::MappingButton : public juce::Button
{
public:
    MappingButton (EventMappingEditor& owner, const ControlAddress& control, const juce::String& name = {});

    /** The width the row gives the button for the height. */
    virtual int getPreferredWidth (int height) = 0;

    const ControlAddress& getAddress() const noexcept { return address; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** The glyph of the icon buttons, in a 100 by 100 box: a disc with a shape cut out. */
    enum class Glyph
    {
        plus,
        minus,
        triangle
    };
    static juce::Path makeGlyph (Glyph glyph);

    /** The two ring segments of the complex buttons, in a 130 by 100 box. */
    static juce::Path makeRings();

protected:
    EventMappingEditor& editor;
    ControlAddress address;

    /** The alpha of the state: 0.7 pressed, 0.5 under the mouse, else 0.3. */
    static float stateAlpha (bool highlighted, bool down);

    void paintIcon (juce::Graphics& g, Glyph glyph, juce::Colour colour, float alpha, bool rings);
    void paintTextFace (juce::Graphics& g, const juce::String& face, bool highlighted, bool down);
    void paintFocus (juce::Graphics& g);

    /** Shows a menu of the mappings of the query's control (event descriptions, or the index for grouped
        controls) and returns; chosen gets the chosen position, or -1, unless the editor went first. */
    void chooseMapping (const ControlAddress& control, std::function<void (int)> chosen);

    /** The width of a change button's text for the height, held between 4 and 8 times the height. */
    static int textWidth (const juce::String& text, int height);
};

class EventMappingEditor::SimpleMappingChangeButton : public MappingButton
{
public:
    SimpleMappingChangeButton (EventMappingEditor& owner, const ControlAddress& control,
                               const juce::String& shown, int mappingPosition);
    int getPreferredWidth (int height) override { return textWidth (getButtonText(), height); }
    int getPosition() const noexcept { return position; }
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void enablementChanged() override;

private:
    int position;
};

class EventMappingEditor::SimpleMappingEditButton : public MappingButton
{
public:
    SimpleMappingEditButton (EventMappingEditor& owner, const ControlAddress& control);
    int getPreferredWidth (int height) override { return isVisible() ? height : 0; }
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

class EventMappingEditor::SimpleMappingRemoveButton : public MappingButton
{
public:
    SimpleMappingRemoveButton (EventMappingEditor& owner, const ControlAddress& control,
                               const juce::String& tooltip = "Remove mapping...");
    int getPreferredWidth (int height) override { return isVisible() ? height : 0; }
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

class EventMappingEditor::SimpleMappingCreateButton : public MappingButton
{
public:
    SimpleMappingCreateButton (EventMappingEditor& owner, const ControlAddress& control,
                               const juce::String& tooltip = "Add mapping...");
    int getPreferredWidth (int height) override { return height; }
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

class EventMappingEditor::ComplexMappingChangeButton : public MappingButton
{
public:
    ComplexMappingChangeButton (EventMappingEditor& owner, const ControlAddress& control, uint8_t channel,
                                const juce::String& group, const juce::String& shown, int mappingPosition);
    int getPreferredWidth (int height) override { return textWidth (displayText, height); }
    const juce::String& getDisplayText() const noexcept { return displayText; }
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void enablementChanged() override;

private:
    uint8_t deviceChannel;
    juce::String groupName;
    juce::String displayText;
    int position;
};

class EventMappingEditor::ComplexMappingEditButton : public MappingButton
{
public:
    ComplexMappingEditButton (EventMappingEditor& owner, const ControlAddress& control, uint8_t channel,
                              const juce::String& group);
    int getPreferredWidth (int height) override { return isVisible() ? height + height / 2 : 0; }
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    uint8_t deviceChannel;
    juce::String groupName;
};

class EventMappingEditor::ComplexMappingRemoveButton : public SimpleMappingRemoveButton
{
public:
    ComplexMappingRemoveButton (EventMappingEditor& owner, const ControlAddress& control);
    int getPreferredWidth (int height) override { return isVisible() ? height + height / 2 : 0; }
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

class EventMappingEditor::ComplexMappingCreateButton : public SimpleMappingCreateButton
{
public:
    ComplexMappingCreateButton (EventMappingEditor& owner, const ControlAddress& control);
    int getPreferredWidth (int height) override { return height + height / 2; }
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

} // namespace control
