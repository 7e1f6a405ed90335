/*
 * Shows one skin node as four sections of editable rows and writes edits back into it. The
 * constructor makes the rows through the add helpers, giving each a fill function (node to row)
 * and an apply function (row to node), then groups them into sections by label. setLayoutComponent
 * runs the fills with the change listener off; a later edit broadcasts, and changeListenerCallback
 * finds the row by its broadcaster, runs its apply and has the node restyle itself. The rows
 * vector is the shared index, while the components in it belong to the base property panel.
 */
#include "skin/tools/LayoutComponentPropertyPanel.h"

#include "skin/properties/ColourPropertyComponent.h"
#include "skin/tools/ComponentFontSizeProperty.h"
#include "skin/tools/ComponentTextProperty.h"

#include <algorithm>

namespace maquillage
{
namespace
{
    // These names are both the section titles and half of the key by which findRowOf looks a row
    // up, so rows and sections must use the same constants.
    const juce::String kGeneral ("general"), kAction ("action"), kDescribed ("described style"),
        kDisplayed ("displayed style");

    // The maximum handed to a text row: handler code and the data source get ten times the room of
    // a name or a style value.
    constexpr int kShortText = 100;
    constexpr int kHandlerText = 1000;

    // A text edit of a style value: its own text form shown, its own parser applied.
    template <typename Value>
    std::pair<std::function<juce::String (LayoutComponent&)>,
              std::function<void (LayoutComponent&, const juce::String&)>>
    styleText (Value LayoutComponentStyle::*property)
    {
        // The pair is the getter, then the setter. Both capture only the member pointer and
        // receive the node as an argument, so one row serves whichever node is inspected at the
        // time.
        return {[property] (LayoutComponent& node) { return (node.describedStyle.*property).toString(); },
                [property] (LayoutComponent& node, const juce::String& text)
                { node.describedStyle.*property = text; }};
    }

    // A position shows its number whatever its unit, and is read back as a position text.
    template <typename Style>
    std::pair<std::function<juce::String (LayoutComponent&)>,
              std::function<void (LayoutComponent&, const juce::String&)>>
    positionText (Style LayoutComponent::*style, LayoutPosition Style::*property)
    {
        // Only the number is shown, so a width of 50 percent appears without its percent sign.
        // Writing that text back unchanged would lose the unit, which is why setLayoutComponent
        // must fill the rows silently.
        return {[style, property] (LayoutComponent& node)
                { return juce::String ((node.*style.*property).getValue()); },
                [style, property] (LayoutComponent& node, const juce::String& text)
                { node.*style.*property = text; }};
    }
} // namespace

LayoutComponentPropertyPanel::LayoutComponentPropertyPanel()
{
    // Splits the pair made by styleText or positionText into the two functions addTextRow wants,
    // so a style row is one line below.
    auto text = [this] (const juce::String& section, const juce::String& label, int maximum, auto edit)
    { addTextRow (section, label, maximum, edit.first, edit.second); };

    // The rows made from here on are not yet visible: they only enter the rows vector, and the
    // addSection calls at the end place them.
    addTextRow (
        kGeneral, "ID", kShortText, [] (LayoutComponent& node) { return node.getComponentName(); },
        [] (LayoutComponent& node, const juce::String& value) { node.setName (value); });
    addTextRow (
        kGeneral, "text", kShortText, [] (LayoutComponent& node) { return node.getOwnText(); },
        [] (LayoutComponent& node, const juce::String& value) { node.setText (value); });

    addTextRow (
        kAction, "dataSource", kHandlerText, [] (LayoutComponent& node) { return node.dataSourceName; },
        [] (LayoutComponent& node, const juce::String& value) { node.dataSourceName = value; });
    addTextRow (
        kAction, "onClick", kHandlerText, [] (LayoutComponent& node) { return node.onClick.getText(); },
        [] (LayoutComponent& node, const juce::String& value) { node.onClick = value; });

    // The panel edits every plain handler but the resize and visibility ones.
    for (auto& handler : LayoutComponent::getHandlerTexts())
    {
        // These two handlers get no row, and the action section's list below does not name them
        // either.
        if (handler.member == &LayoutComponent::onResized ||
            handler.member == &LayoutComponent::onVisibilityChanged)
            continue;

        // The label is the handler's field name, so it must equal a label in the action section's
        // list to be placed. The member pointer is copied into both functions because they outlive
        // the loop.
        addTextRow (
            kAction, handler.field, kHandlerText,
            [field = handler.member] (LayoutComponent& node) { return node.*field; },
            [field = handler.member] (LayoutComponent& node, const juce::String& value)
            { node.*field = value; });
    }

    using Shown = LayoutComponentDisplayedStyle;
    using Described = LayoutComponentStyle;
    // These four labels are used again for the described style. The section name keeps the two
    // sets apart in findRowOf.
    const std::pair<const char*, LayoutPosition Shown::*> displayed[] = {
        {"X", &Shown::x}, {"Y", &Shown::y}, {"Width", &Shown::width}, {"Height", &Shown::height}};

    for (auto& [label, property] : displayed)
        text (kDisplayed, label, kShortText, positionText (&LayoutComponent::displayedStyle, property));

    const std::pair<const char*, LayoutPosition Described::*> described[] = {{"X", &Described::x},
                                                                             {"Y", &Described::y},
                                                                             {"Width", &Described::width},
                                                                             {"Height", &Described::height}};

    for (auto& [label, property] : described)
        text (kDescribed, label, kShortText, positionText (&LayoutComponent::describedStyle, property));

    text (kDescribed, "X positioning", kShortText, styleText (&Described::xPositionning));
    text (kDescribed, "Y positioning", kShortText, styleText (&Described::yPositionning));
    text (kDescribed, "font family", kShortText, styleText (&Described::fontFamily));
    addFontHeightRow();
    text (kDescribed, "font style", kShortText, styleText (&Described::fontStyle));
    addColourRow ("text color", false, &Described::color);
    addColourRow ("text color (active)", false, &Described::colorActive);
    addColourRow ("text color (disabled)", false, &Described::colorDisabled);
    text (kDescribed, "text align", kShortText, styleText (&Described::textAlign));
    text (kDescribed, "text elipsis", kShortText, styleText (&Described::textElipsis));
    addColourRow ("border color", false, &Described::borderColor);

    const std::pair<const char*, LayoutInt Described::*> edges[] = {
        {"border top", &Described::borderTop},     {"border bottom", &Described::borderBottom},
        {"border left", &Described::borderLeft},   {"border right", &Described::borderRight},
        {"margin top", &Described::marginTop},     {"margin bottom", &Described::marginBottom},
        {"margin left", &Described::marginLeft},   {"margin right", &Described::marginRight},
        {"padding top", &Described::paddingTop},   {"padding bottom", &Described::paddingBottom},
        {"padding left", &Described::paddingLeft}, {"padding right", &Described::paddingRight}};

    for (auto& [label, property] : edges)
        text (kDescribed, label, kShortText, styleText (property));

    addColourRow ("background color", true, &Described::backgroundColor);
    addColourRow ("background color active", true, &Described::backgroundColorActive);
    addColourRow ("background color gradient", true, &Described::backgroundColorGradient);
    addColourRow ("background color gradient active", true, &Described::backgroundColorGradientActive);
    text (kDescribed, "background image", kShortText, styleText (&Described::backgroundImage));
    text (kDescribed, "background image active", kShortText, styleText (&Described::backgroundImageActive));
    text (kDescribed, "background image map", kShortText, styleText (&Described::backgroundImageMap));
    text (kDescribed, "background image align", kShortText, styleText (&Described::backgroundAlign));
    text (kDescribed, "background image repeat", kShortText, styleText (&Described::backgroundRepeat));

    // Shown as "1" or "0", so "1" and "0" are read back as the flag they show.
    addTextRow (
        kDescribed, "stretch button image", kShortText,
        [] (LayoutComponent& node)
        { return juce::String (node.describedStyle.buttonStretchImage.getValue() ? "1" : "0"); },
        [] (LayoutComponent& node, const juce::String& value)
        {
            // The text is trimmed only for the two shown forms: " 1 " sets the flag to true and
            // "0" to false. Anything else, such as a word, goes untrimmed to the flag's own text
            // parser.
            auto& flag = node.describedStyle.buttonStretchImage;

            if (value.trim() == "1" || value.trim() == "0")
                flag = value.trim() == "1";
            else
                flag = value;
        });
    text (kDescribed, "button image map", kShortText, styleText (&Described::buttonMap));
    text (kDescribed, "button slice count", kShortText, styleText (&Described::buttonSliceCount));
    text (kDescribed, "button normal image", kShortText, styleText (&Described::buttonNormal));
    text (kDescribed, "button mask image", kShortText, styleText (&Described::buttonMask));
    text (kDescribed, "stretch over image", kShortText, styleText (&Described::buttonOver));
    text (kDescribed, "stretch down image", kShortText, styleText (&Described::buttonDown));
    text (kDescribed, "stretch down/over image", kShortText, styleText (&Described::buttonDownOver));

    // The label lists decide what is shown and in which order, whatever the order of creation:
    // "border color" is made before the background rows but shown after them. A new row must be
    // listed here as well, with the same spelling, because the section it is placed in is what
    // owns and deletes its component.
    addSection (kGeneral, {"ID", "text"});
    addSection (kAction, {"dataSource", "onClick", "onDblClick", "onMouseEnter", "onMouseExit", "onMouseDrag",
                          "onItemDragEnter", "onItemDragExit", "onValueChanges", "onSubmit", "onDropped",
                          "onFileDropped"});
    addSection (kDescribed, {"X",
                             "Y",
                             "Width",
                             "Height",
                             "X positioning",
                             "Y positioning",
                             "font family",
                             "font height",
                             "font style",
                             "text color",
                             "text color (active)",
                             "text color (disabled)",
                             "text align",
                             "text elipsis",
                             "background color",
                             "background color active",
                             "background color gradient",
                             "background color gradient active",
                             "background image",
                             "background image active",
                             "background image map",
                             "background image align",
                             "background image repeat",
                             "border color",
                             "border top",
                             "border bottom",
                             "border left",
                             "border right",
                             "margin top",
                             "margin bottom",
                             "margin left",
                             "margin right",
                             "padding top",
                             "padding bottom",
                             "padding left",
                             "padding right",
                             "stretch button image",
                             "button image map",
                             "button slice count",
                             "button normal image",
                             "button mask image",
                             "stretch over image",
                             "stretch down image",
                             "stretch down/over image"});
    addSection (kDisplayed, {"X", "Y", "Width", "Height"});
}

// The base class deletes the row components, and its destructor runs after this body, so the
// broadcaster pointers are still valid here.
LayoutComponentPropertyPanel::~LayoutComponentPropertyPanel()
{
    for (auto& row : rows)
        row.broadcaster->removeChangeListener (this);
}

void LayoutComponentPropertyPanel::addTextRow (
    const juce::String& section, const juce::String& label, int maximum,
    std::function<juce::String (LayoutComponent&)> shown,
    std::function<void (LayoutComponent&, const juce::String&)> applied)
{
    // The row is stored twice, as a property component for placing it and as a change broadcaster
    // for recognising the sender of an edit. The two functions hold the raw pointer as well, which
    // stays usable as long as the base panel keeps the component.
    auto* row = new ComponentTextProperty (label, maximum);
    rows.push_back ({section, row, row, [row, shown] (LayoutComponent& node) { row->setText (shown (node)); },
                     [row, applied] (LayoutComponent& node) { applied (node, row->getText()); }});
    row->addChangeListener (this);
}

void LayoutComponentPropertyPanel::addFontHeightRow()
{
    auto* row = new ComponentFontSizeProperty ("font height");
    // Unlike the text rows, this one exchanges a number with the node. The cast to int drops a
    // fraction, so 12.7 would be stored as 12.
    rows.push_back (
        {kDescribed, row, row,
         [row] (LayoutComponent& node) { row->setValue (node.describedStyle.fontHeight.getValue()); },
         // The unit stays: a height in percent stays one.
         [row] (LayoutComponent& node) { node.describedStyle.fontHeight = (int)row->getValue(); }});
    row->addChangeListener (this);
}

// Makes a row that exchanges a colour with the member the pointer names, in the described section.
// The constructor passes canReset as true for the four background colours and false for the text
// and border colours.
void LayoutComponentPropertyPanel::addColourRow (const juce::String& label, bool canReset,
                                                 LayoutColor LayoutComponentStyle::*property)
{
    auto* row = new ColourPropertyComponent (label, canReset, "000000", "000000");
    rows.push_back ({kDescribed, row, row,
                     [row, property] (LayoutComponent& node)
                     { row->setColour ((node.describedStyle.*property).getColour()); },
                     [row, property] (LayoutComponent& node)
                     { node.describedStyle.*property = row->getColour(); }});
    row->addChangeListener (this);
}

// Collects the components in the order of the labels and hands them to the base panel, which owns
// them from then on. A label without a row is skipped silently, so a misspelt one simply leaves
// its row out.
void LayoutComponentPropertyPanel::addSection (const juce::String& section, const juce::StringArray& labels)
{
    juce::Array<juce::PropertyComponent*> components;

    for (auto& label : labels)
        if (auto* row = findRowOf (section, label))
            components.add (row->component);

    // The call is qualified because this class's own two-argument addSection hides the base's
    // function of the same name. The last argument opens the section at once.
    juce::PropertyPanel::addSection (section, components, true);
}

// Needs both parts of the key: "Width" alone would match a described and a displayed row. The
// comparison is exact, including case, and the first match wins. The result points into the rows
// vector, so it holds only while no row is added; the constructor is the one place that adds any.
const LayoutComponentPropertyPanel::Row*
LayoutComponentPropertyPanel::findRowOf (const juce::String& section, const juce::String& label) const
{
    for (auto& row : rows)
        if (row.section == section && row.component->getName() == label)
            return &row;

    return nullptr;
}

juce::PropertyComponent* LayoutComponentPropertyPanel::findRow (const juce::String& section,
                                                                const juce::String& label) const
{
    auto* row = findRowOf (section, label);
    return row != nullptr ? row->component : nullptr;
}

juce::StringArray LayoutComponentPropertyPanel::getRowLabels (const juce::String& section) const
{
    // The display order is the order of the components inside the section's own component.
    juce::StringArray labels;
    // Pointers are sorted instead of rows, which leaves the vector in creation order and avoids
    // copying the stored functions.
    juce::Array<const Row*> ofSection;

    for (auto& row : rows)
        if (row.section == section)
            ofSection.add (&row);

    // Rows come out by their child index inside the parent component, so the labels follow the
    // lists given to addSection. A row that has no parent yet never sorts before another.
    std::sort (ofSection.begin(), ofSection.end(),
               [] (const Row* a, const Row* b)
               {
                   auto* parent = a->component->getParentComponent();
                   return parent != nullptr && parent->getIndexOfChildComponent (a->component) <
                                                   parent->getIndexOfChildComponent (b->component);
               });

    for (auto* row : ofSection)
        labels.add (row->component->getName());

    return labels;
}

void LayoutComponentPropertyPanel::setLayoutComponent (LayoutComponent* node)
{
    // Stored before the null check, so passing null forgets the node just as clearLayoutComponent
    // does, and the rows keep their last values.
    inspectedComponent = node;

    if (node == nullptr)
        return;

    // The rows show the node's values without broadcasting them: otherwise every shown value would be
    // written back, marking it set and turning percentages into pixels.
    auto fillRow = [this, node] (Row& row)
    {
        // With the panel off the broadcaster, a change raised by the fill has no listener here and
        // causes no write. The listener must go back on after the fill, or the user's later edits
        // would go unheard.
        row.broadcaster->removeChangeListener (this);
        row.fill (*node);
        row.broadcaster->addChangeListener (this);
    };

    // The first pass fills the node's own values and the second its resolved geometry; together
    // the two conditions cover every row exactly once.
    for (auto& row : rows)
        if (row.section != kDisplayed)
            fillRow (row);

    for (auto& row : rows)
        if (row.section == kDisplayed)
            fillRow (row);
}

void LayoutComponentPropertyPanel::clearLayoutComponent()
{
    inspectedComponent = nullptr;
}

void LayoutComponentPropertyPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The safe pointer turns null when the node is deleted, so an edit made after a reload removed
    // the node is dropped instead of reaching freed memory.
    auto* node = inspectedComponent.getComponent();

    if (node == nullptr)
        return;

    for (auto& row : rows)
    {
        // The pointer comparison finds the one row that sent the message, since each row has its
        // own broadcaster.
        if (row.broadcaster == source)
        {
            // Only the changed row is written, so the node's other properties keep their units and
            // their set or unset state. Typing 40 into "margin top" sets describedStyle.marginTop
            // from the text "40"; applyStyle then makes the node take up the new value. The write
            // has to come first, as the restyling reads the described style.
            row.apply (*node);
            node->applyStyle (skinSource);
            return;
        }
    }
}

} // namespace maquillage
