/*
 * Opens the association list and the transition list on XML held in a PropertyValue, works their
 * combo boxes, check boxes and buttons, and compares what they show with what they store. Stored
 * text is parsed and flattened into an outline, so the comparisons depend on elements and
 * attributes rather than on layout. Control runs from a control's change through the list's model
 * into the value, whose listeners then hear of it. A counter on the value tells a test when a
 * change has arrived, so tests wait or drain messages before they judge a count. The last tests
 * cover what both editors share: the reset request, the titled frame and the button strip.
 */
#include "settings/ComboItem.h"
#include "settings/CorrespondanceListComponent.h"
#include "settings/CorrespondanceListPropertyEditor.h"
#include "settings/FilterMaskListComponent.h"
#include "settings/FilterMaskListPropertyEditor.h"
#include "settings/PropertyValue.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/Frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace list_editor_test
{
using settings::PropertyValue;

/** Counts the changes of a value. */
struct ChangeCounter : settings::PropertyValueListener
{
    // Tests compare this only after waiting or draining messages, because a change still queued is
    // not counted yet.
    int changes = 0;
    void propertyValueChangedAsync (const PropertyValue*, int) override { ++changes; }
};

/** A string value with a change counter that listens for its whole life. */
struct CountedValue
{
    // Registration waits for the constructor's body, when both members exist. The counter is
    // declared after the value and so is destroyed first; the destructor's body therefore takes it
    // off the value while both are still alive.
    explicit CountedValue (const juce::String& text) : value (text) { value.addListener (&counter); }
    ~CountedValue() { value.removeListener (&counter); }

    PropertyValue value;
    ChangeCounter counter;
};

/** The document's elements, one a line: indented by depth, the name, then the attributes in order. */
juce::String outline (const juce::String& text)
{
    // Parsing drops the XML declaration, line breaks and indentation, so a stored document can be
    // compared with a hand-written outline. Attribute order still counts.
    const auto root = juce::parseXML (text);

    // Text that does not parse gives a phrase no expected outline contains, so the comparison
    // fails readably instead of a null root being used.
    if (root == nullptr)
        return "no document";

    juce::StringArray lines;
    // A std::function, because the lambda has to call itself by name. It captures by reference and
    // is used only within this call.
    const std::function<void (const juce::XmlElement&, int)> describe =
        [&] (const juce::XmlElement& element, int depth)
    {
        auto line = juce::String::repeatedString (" ", depth) + element.getTagName();

        // An attribute with an empty value still leaves its name and the equals sign, as in
        // "icon=", so an empty attribute can be told from an absent one.
        for (int i = 0; i < element.getNumAttributes(); ++i)
            line << " " << element.getAttributeName (i) << "=" << element.getAttributeValue (i);

        lines.add (line);

        for (const auto* child : element.getChildIterator())
            describe (*child, depth + 1);
    };
    describe (*root, 0);
    return lines.joinIntoString ("\n");
}

/** Three audio effects, one of whose video effects is not among the choices; one choice has another
    element name. */
const char* const threeRows = R"(<effects><associations>)"
                              R"(<effect audio="Echo" video="Blur" videoShaderUri="shaders/blur.glsl"/>)"
                              R"(<effect audio="Reverb" video="Glow" videoShaderUri="shaders/glow.glsl"/>)"
                              R"(<effect audio="Delay" video="Gone" videoShaderUri="shaders/gone.glsl"/>)"
                              R"(</associations><allVideoEffects>)"
                              R"(<effect video="Blur" videoShaderUri="shaders/blur.glsl"/>)"
                              R"(<effect video="Glow" videoShaderUri="shaders/glow.glsl"/>)"
                              R"(<shader video="Invert" videoShaderUri="shaders/invert.glsl"/>)"
                              R"(</allVideoEffects></effects>)";

/** threeRows as the list writes it, with the given second row. */
juce::String
threeRowsOutline (const char* secondRow = "audio=Reverb video=Glow videoShaderUri=shaders/glow.glsl")
{
    // Two things differ from a plain copy of the input: the shader element of Invert comes back as
    // effect, and the Delay row keeps its video and shader although "Gone" is no choice.
    return juce::String ("effects\n"
                         " associations\n"
                         "  effect audio=Echo video=Blur videoShaderUri=shaders/blur.glsl\n"
                         "  effect ") +
           secondRow +
           "\n"
           "  effect audio=Delay video=Gone videoShaderUri=shaders/gone.glsl\n"
           " allVideoEffects\n"
           "  effect video=Blur videoShaderUri=shaders/blur.glsl\n"
           "  effect video=Glow videoShaderUri=shaders/glow.glsl\n"
           "  effect video=Invert videoShaderUri=shaders/invert.glsl";
}

/** Fade active, Wipe not, Spin with a selection other than 1 and another element name. */
const char* const threeTransitions =
    R"(<transitions>)"
    R"(<transition friendlyName="Fade" uri="transitions/fade" selected="1" icon="fade.png"/>)"
    R"(<transition friendlyName="Wipe" uri="transitions/wipe" selected="0"/>)"
    R"(<effect friendlyName="Spin" uri="transitions/spin" selected="2" icon="spin.png"/>)"
    R"(</transitions>)";

/** A transition document of the names, each active when its flag is '1'. */
juce::String transitionDocument (const juce::StringArray& names, const char* flags)
{
    juce::String text ("<transitions>");

    // The flags are read by index, so they need at least one character for each name; with no
    // names an empty string will do. The uri comes from the index, so two transitions of one name
    // still differ: {"Fade", "Wipe", "Wipe"} get transitions/0, transitions/1 and transitions/2.
    // Names go in unescaped and must hold no XML special characters.
    for (int i = 0; i < names.size(); ++i)
        text << "<transition friendlyName=\"" << names[i] << "\" uri=\"transitions/" << i << "\" selected=\""
             << flags[i] << "\"/>";

    return text + "</transitions>";
}

/** The stored "selected" attributes, in document order. */
juce::String storedFlags (const PropertyValue& value)
{
    juce::String flags;

    // Text that does not parse yields an empty string, just as a document without transitions
    // does. A test that expects no flags needs a second check to tell the two apart.
    if (const auto root = juce::parseXML (value.getString()))
        for (const auto* transition : root->getChildIterator())
            flags << transition->getStringAttribute ("selected");

    return flags;
}

/** The row's item. */
settings::ComboItem* itemOf (settings::CorrespondanceListComponent& list, int row)
{
    // Null when the list box holds no component for the row, or one of another type. Callers fetch
    // the item anew after a change instead of keeping the pointer, since a list box may replace
    // its row components.
    return dynamic_cast<settings::ComboItem*> (list.getListBox().getComponentForRowNumber (row));
}

/** The row's check box. */
juce::ToggleButton* checkBoxOf (settings::FilterMaskListComponent& list, int row)
{
    return dynamic_cast<juce::ToggleButton*> (list.getListBox().getComponentForRowNumber (row));
}

/** The check boxes' states, '1' for a checked one, in row order. */
juce::String shownFlags (settings::FilterMaskListComponent& list)
{
    juce::String flags;

    // A row without a check box adds nothing, so the string comes out shorter than the row count
    // and the comparison fails: three rows with one box missing give two characters.
    for (int row = 0; row < list.getModel().getNumRows(); ++row)
        if (auto* box = checkBoxOf (list, row))
            flags << (box->getToggleState() ? "1" : "0");

    return flags;
}

/** The component's button showing the text, or null. */
juce::Button* buttonOf (juce::Component& component, const juce::String& text)
{
    // Looks at direct children only and takes the first whose text matches exactly, letter case
    // included.
    for (auto* child : component.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

/** Clicks the button as the user does and waits for the value to change. */
bool clickAndWait (juce::Button& button, const ChangeCounter& counter)
{
    // The count is taken before the click. triggerClick only posts a message, so the button acts
    // later, while waitUntil runs; a click that changes nothing makes this return false.
    const auto before = counter.changes;
    button.triggerClick();
    return testing_support::waitUntil ([&] { return counter.changes > before; });
}

/** Opens the association list on threeRows and waits for the writes its found rows make. */
struct OpenAssociations
{
    // The value comes before the list, so it exists when the list binds to it and outlives the
    // list. Its counter is already listening by then and hears the writes made while the list
    // opens.
    CountedValue counted{threeRows};
    settings::CorrespondanceListComponent list{counted.value};

    bool settle()
    {
        // Two is the number of rows whose video effect is among the choices: Blur and Glow are
        // found, Gone is not. The drain afterwards lets any further write arrive, so that a test
        // can then check for exactly two.
        const auto settled = testing_support::waitUntil ([&] { return counted.counter.changes >= 2; });
        testing_support::drainMessages();
        return settled;
    }
};

TEST (CorrespondanceListComponent, ShowsOneRowPerAudioEffectAndStoresEachFoundChoiceBackOnce)
{
    OpenAssociations open;
    auto& list = open.list;
    ASSERT_EQ (list.getListBox().getModel()->getNumRows(), 3);

    auto* echo = itemOf (list, 0);
    ASSERT_NE (echo, nullptr);
    EXPECT_EQ (echo->getLabel().getText(), "Echo");
    // The shader element counts as a choice like the effect elements, which makes three; Invert is
    // the last, at index 2.
    EXPECT_EQ (echo->getComboBox().getNumItems(), 3);
    EXPECT_EQ (echo->getComboBox().getItemText (2), "Invert");
    EXPECT_EQ (echo->getComboBox().getText(), "Blur");
    EXPECT_EQ (itemOf (list, 1)->getComboBox().getText(), "Glow");
    EXPECT_EQ (itemOf (list, 2)->getComboBox().getText(), ""); // "Gone" is no choice

    ASSERT_TRUE (open.settle());
    // Storing a choice changes the value the list itself listens to. The count staying at two
    // after the drain shows that this does not set off another round of writes.
    EXPECT_EQ (open.counted.counter.changes, 2);
    const auto stored = open.counted.value.getString();
    EXPECT_TRUE (stored.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    EXPECT_TRUE (stored.containsChar ('\n'));
    EXPECT_EQ (outline (stored), threeRowsOutline());
}

TEST (CorrespondanceListComponent, ChoosingAVideoEffectStoresTheWholeDocumentWithThatRowReplaced)
{
    OpenAssociations open;
    // The rows' own writes must be over first, or they could mix with the choice made below.
    ASSERT_TRUE (open.settle());

    // Combo box ids start at 1, so 3 is the third choice, Invert. The synchronous notification
    // runs the change handler before this call returns, which is why the stored text can be read
    // without waiting.
    itemOf (open.list, 1)->getComboBox().setSelectedId (3, juce::sendNotificationSync);

    EXPECT_EQ (outline (open.counted.value.getString()),
               threeRowsOutline ("audio=Reverb video=Invert videoShaderUri=shaders/invert.glsl"));
    // The row is looked up again because storing the document may have rebuilt it. The audio name
    // must survive a change of the video effect.
    EXPECT_EQ (itemOf (open.list, 1)->getComboBox().getText(), "Invert");
    EXPECT_EQ (itemOf (open.list, 1)->getLabel().getText(), "Reverb");
}

TEST (CorrespondanceListComponent, ARowChoosesTheLastVideoEffectOfExactlyItsName)
{
    struct Case
    {
        const char* name;
        const char* video;
        // 0 is what a JUCE combo box reports when nothing is selected.
        int selectedId;
        const char* storedShader; // after the row's choice is stored back
    };

    // The two choices named Blur get the ids 1 and 2. "Blur" selects id 2, and storing that choice
    // replaces old.glsl with sharp-blur.glsl. "blur" matches neither, so nothing is selected and
    // old.glsl stays.
    const Case cases[] = {
        {"the later of two of the name", "Blur", 2, "shaders/sharp-blur.glsl"},
        {"another letter case", "blur", 0, "shaders/old.glsl"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = juce::String (R"(<effects><associations><effect audio="Echo" video=")") + c.video +
                          R"(" videoShaderUri="shaders/old.glsl"/></associations><allVideoEffects>)"
                          R"(<effect video="Blur" videoShaderUri="shaders/blur.glsl"/>)"
                          R"(<effect video="Blur" videoShaderUri="shaders/sharp-blur.glsl"/>)"
                          R"(</allVideoEffects></effects>)";
        PropertyValue value (text);
        settings::CorrespondanceListComponent list (value);
        // The selection is there as soon as the list is built; the shader is checked only after
        // the drain below, when the row's choice has been stored back.
        EXPECT_EQ (itemOf (list, 0)->getComboBox().getSelectedId(), c.selectedId);

        testing_support::drainMessages();
        ASSERT_EQ (list.getModel().getAssociations().size(), 1u);
        EXPECT_EQ (list.getModel().getAssociations()[0].getValue ("videoShaderUri"), c.storedShader);
    }
}

TEST (CorrespondanceListComponent, AValueThatIsNoAssociationDocumentShowsAnEmptyList)
{
    // In turn: text that does not parse, a document with a document type declaration, a root
    // without the two lists, and the plain word of the reset request. The second does hold an
    // association but still has to show no row.
    const char* const cases[] = {
        "this is <not xml",
        R"(<!DOCTYPE effects [<!ENTITY blur "Blur">]><effects><associations><effect audio="Echo"/></associations></effects>)",
        "<effects/>",
        "reload",
    };

    OpenAssociations open;
    ASSERT_TRUE (open.settle());

    for (const auto* text : cases)
    {
        SCOPED_TRACE (text);
        // Filling the list again before each case makes sure there are three rows to lose;
        // otherwise the emptiness left by the case before would satisfy the checks. Both setString
        // calls take effect on the list at once, without a drain.
        open.counted.value.setString (threeRows);
        ASSERT_EQ (open.list.getModel().getNumRows(), 3);

        open.counted.value.setString (text);
        EXPECT_EQ (open.list.getListBox().getModel()->getNumRows(), 0);
        EXPECT_TRUE (open.list.getModel().getVideoEffects().empty());
        EXPECT_EQ (open.list.getModel().getText(), "");
        // Messages still queued from the rows just replaced run here, not in the middle of the
        // next case.
        testing_support::drainMessages();
    }
}

TEST (CorrespondanceListComponent, ADocumentOfOtherAudioEffectsGivesItsRowsTheirOwnNames)
{
    // The list already shows Echo in its first row, so the new document meets a row that has been
    // in use.
    OpenAssociations open;
    ASSERT_TRUE (open.settle());

    // Other defaults: the first row is another audio effect, whose video effect is another too.
    open.counted.value.setString (
        R"(<effects><associations>)"
        R"(<effect audio="Flanger" video="Glow" videoShaderUri="shaders/glow.glsl"/>)"
        R"(</associations><allVideoEffects>)"
        R"(<effect video="Blur" videoShaderUri="shaders/blur.glsl"/>)"
        R"(<effect video="Glow" videoShaderUri="shaders/glow.glsl"/>)"
        R"(</allVideoEffects></effects>)");
    testing_support::drainMessages();

    ASSERT_NE (itemOf (open.list, 0), nullptr);
    EXPECT_EQ (itemOf (open.list, 0)->getLabel().getText(), "Flanger");
    EXPECT_EQ (itemOf (open.list, 0)->getComboBox().getText(), "Glow");
    // The found choice Glow is stored back here as well. A row still holding its earlier
    // association would write Echo and Blur over Flanger and Glow.
    EXPECT_EQ (outline (open.counted.value.getString()),
               "effects\n"
               " associations\n"
               "  effect audio=Flanger video=Glow videoShaderUri=shaders/glow.glsl\n"
               " allVideoEffects\n"
               "  effect video=Blur videoShaderUri=shaders/blur.glsl\n"
               "  effect video=Glow videoShaderUri=shaders/glow.glsl");
}

TEST (FilterMaskListComponent, AClickedCheckBoxStaysItsRowsOwnAndTheBoxesDrawWithTheLookTheyAreGiven)
{
    /** Counts the tick boxes it draws. */
    struct CountingLook : juce::LookAndFeel_V3
    {
        int tickBoxes = 0;
        // The inherited drawing of a toggle button calls this for its box. Counting without
        // drawing is enough to show which look was asked.
        void drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool,
                          bool) override
        {
            ++tickBoxes;
        }
    };

    // Declared first so that it outlives the components that use it.
    CountingLook look;
    CountedValue counted (threeTransitions);
    juce::Component page;
    settings::FilterMaskListComponent list (counted.value);
    // The list needs a size before its rows are looked up, since a list box makes components only
    // for the rows that fit its view.
    list.setSize (540, 380);
    page.addAndMakeVisible (list);

    // A click stores the document, which comes straight back: the box clicked is the one still shown.
    // (A safe pointer: a box made anew may take the deleted one's address.)
    juce::Component::SafePointer<juce::ToggleButton> wipe (checkBoxOf (list, 1));
    ASSERT_NE (wipe.getComponent(), nullptr);
    ASSERT_TRUE (clickAndWait (*wipe, counted.counter));
    // Lets the stored document's notifications reach the list, so a rebuild of the rows would have
    // happened before the pointer is checked.
    testing_support::drainMessages();
    ASSERT_NE (wipe.getComponent(), nullptr);
    EXPECT_EQ (checkBoxOf (list, 1), wipe.getComponent());
    EXPECT_TRUE (wipe->getToggleState());

    // The page's look, given after the list was made, draws the tick boxes.
    page.setLookAndFeel (&look);
    juce::Image image (juce::Image::ARGB, 540, 30, true);
    juce::Graphics g (image);
    // Paints into the image without a window. The box has no look of its own, so it takes the one
    // set on the nearest parent, here the page.
    checkBoxOf (list, 0)->paintEntireComponent (g, false);
    EXPECT_GT (look.tickBoxes, 0);
    // A look must no longer be in use by a component when it is destroyed, so the page gives it up
    // before the test ends.
    page.setLookAndFeel (nullptr);
}

TEST (FilterMaskListComponent, ShowsTheTransitionsAndStoresACheckedBox)
{
    CountedValue counted (threeTransitions);
    settings::FilterMaskListComponent list (counted.value);
    ASSERT_EQ (list.getModel().getNumRows(), 3);
    EXPECT_EQ (checkBoxOf (list, 2)->getButtonText(), "Spin");
    // Spin is stored with 2, which does not count as active.
    EXPECT_EQ (shownFlags (list), "100"); // only 1 is active
    // Opening this list writes nothing, unlike the association list. Without the drain a queued
    // change would go unnoticed and zero would prove little.
    testing_support::drainMessages();
    EXPECT_EQ (counted.counter.changes, 0);

    ASSERT_TRUE (clickAndWait (*checkBoxOf (list, 1), counted.counter));

    const auto stored = counted.value.getString();
    EXPECT_TRUE (stored.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    // Only Wipe's flag comes from the click. The rest is the list's own form of writing: the
    // effect element becomes transition, Spin's 2 becomes 0, and Wipe gains an empty icon.
    EXPECT_EQ (outline (stored),
               "transitions\n"
               " transition friendlyName=Fade uri=transitions/fade selected=1 icon=fade.png\n"
               " transition friendlyName=Wipe uri=transitions/wipe selected=1 icon=\n"
               " transition friendlyName=Spin uri=transitions/spin selected=0 icon=spin.png");
    EXPECT_EQ (shownFlags (list), "110");
}

TEST (FilterMaskListComponent, TheLastActiveTransitionSwitchesBackOnAtOnce)
{
    CountedValue counted (threeTransitions);
    settings::FilterMaskListComponent list (counted.value);

    // Unchecking Fade would leave 000, so the list turns it on again. The value changes all the
    // same, because the stored flags go from 1, 0, 2 to 1, 0, 0; that is the change the wait
    // relies on.
    ASSERT_TRUE (clickAndWait (*checkBoxOf (list, 0), counted.counter));

    EXPECT_EQ (storedFlags (counted.value), "100");
    EXPECT_EQ (shownFlags (list), "100");
}

TEST (FilterMaskListComponent, UncheckingATransitionClearsEveryOneOfItsName)
{
    CountedValue counted (transitionDocument ({"Fade", "Wipe", "Wipe"}, "111"));
    settings::FilterMaskListComponent list (counted.value);

    // The click is on the third row, yet the second goes off too: they are matched by name
    // although their uris differ. Fade stays active, so the rule that keeps one transition on
    // plays no part here.
    ASSERT_TRUE (clickAndWait (*checkBoxOf (list, 2), counted.counter));

    EXPECT_EQ (storedFlags (counted.value), "100");
    EXPECT_EQ (shownFlags (list), "100");
}

TEST (FilterMaskListComponent, SelectAllAndSelectNoneStoreAndShowTheirSelection)
{
    struct Case
    {
        const char* button;
        juce::StringArray names;
        const char* flagsBefore;
        const char* flagsAfter;
    };

    // Select None still leaves one transition on, and it is the first: 011 becomes 100, although
    // Fade was off before. With no transitions at all, both buttons must cope with having nothing
    // to switch.
    const Case cases[] = {
        {"Select All", {"Fade", "Wipe", "Spin"}, "010", "111"},
        {"Select None", {"Fade", "Wipe", "Spin"}, "011", "100"},
        {"Select None", {}, "", ""},
        {"Select All", {}, "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " on " + c.names.joinIntoString (", "));
        CountedValue counted (transitionDocument (c.names, c.flagsBefore));
        settings::FilterMaskListComponent list (counted.value);

        auto* button = buttonOf (list, c.button);
        ASSERT_NE (button, nullptr);
        // A change is expected even from the empty list, which still writes its document when a
        // button is clicked.
        ASSERT_TRUE (clickAndWait (*button, counted.counter));

        EXPECT_EQ (storedFlags (counted.value), c.flagsAfter);
        EXPECT_EQ (shownFlags (list), c.flagsAfter);

        // Empty flags would also come from text that does not parse, so this makes sure that a
        // root element was stored.
        if (c.names.isEmpty())
        {
            EXPECT_EQ (outline (counted.value.getString()), "transitions");
        }
    }
}

TEST (FilterMaskListComponent, AValueThatIsNoXmlKeepsTheTransitionsShown)
{
    PropertyValue value (threeTransitions);
    settings::FilterMaskListComponent list (value);

    // The association list empties itself on this same text; this one keeps its rows and their
    // states.
    value.setString ("this is <not xml");

    EXPECT_EQ (list.getModel().getNumRows(), 3);
    EXPECT_EQ (shownFlags (list), "100");
    EXPECT_EQ (checkBoxOf (list, 1)->getButtonText(), "Wipe");
}

TEST (ListEditors, OnlyTheAssociationsAskForTheDefaultsWhenEmptyAndResetDefaultsAlwaysDoes)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component> (PropertyValue&)> open;
        const char* document;
        // What the value holds right after a list has been opened on an empty one.
        const char* emptyValueBecomes;
    };

    const Case cases[] = {
        {"associations",
         [] (PropertyValue& v) { return std::make_unique<settings::CorrespondanceListComponent> (v); },
         threeRows, "reload"},
        {"transitions",
         [] (PropertyValue& v) { return std::make_unique<settings::FilterMaskListComponent> (v); },
         threeTransitions, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The braces matter: with empty parentheses in their place this line would declare a
        // function. The value is checked without a drain, so the association list has to write its
        // request while it is being built.
        PropertyValue empty (juce::String{});
        const auto openedEmpty = c.open (empty);
        EXPECT_EQ (empty.getString(), c.emptyValueBecomes);

        CountedValue counted (c.document);
        const auto list = c.open (counted.value);
        // Without this drain a late write from a row could be taken for the change made by the
        // button.
        testing_support::drainMessages(); // the rows' own writes, if any
        auto* reset = buttonOf (*list, "Reset Defaults");
        ASSERT_NE (reset, nullptr);
        ASSERT_TRUE (clickAndWait (*reset, counted.counter));
        // Nothing in this test answers the request with a document, so the word itself stays in
        // the value.
        EXPECT_EQ (counted.value.getString(), "reload");
    }
}

TEST (ListEditors, TheEditorsShowTheirListsInTitledFrames)
{
    struct Case
    {
        const char* title;
        std::shared_ptr<settings::PropertyEditor> editor;
        // Gives null when the frame's content is not the list expected for the case, so a mix-up
        // of the two editors fails the check below.
        std::function<juce::ListBox*(juce::Component*)> listOf;
    };

    const Case cases[] = {
        {"Associations", std::make_shared<settings::CorrespondanceListPropertyEditor>(),
         [] (juce::Component* content)
         {
             auto* list = dynamic_cast<settings::CorrespondanceListComponent*> (content);
             return list != nullptr ? &list->getListBox() : nullptr;
         }},
        {"Active Transitions", std::make_shared<settings::FilterMaskListPropertyEditor>(),
         [] (juce::Component* content)
         {
             auto* list = dynamic_cast<settings::FilterMaskListComponent*> (content);
             return list != nullptr ? &list->getListBox() : nullptr;
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        PropertyValue value (juce::String ("reload"));
        const auto component = c.editor->createComponent (value);
        auto* frame = dynamic_cast<vice::Frame*> (component.get());
        ASSERT_NE (frame, nullptr);
        EXPECT_EQ (frame->getTitle(), c.title);
        EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (0, 0, 540, 380));
        EXPECT_EQ (c.editor->getPreferredHeight(), 380);

        auto* listBox = c.listOf (frame->getContent());
        ASSERT_NE (listBox, nullptr);
        // Both editors' list boxes carry this same name, the association list's included.
        EXPECT_EQ (listBox->getName(), "FilterMaskListBox");
        // The content is inset by 20 at the left and right and 15 at the top and bottom: 540 - 2 *
        // 20 = 500 and 380 - 2 * 15 = 350.
        EXPECT_EQ (frame->getContent()->getBounds(), juce::Rectangle<int> (20, 15, 500, 350));
    }
}

TEST (ListEditors, TheButtonsShareTheBottomStrip)
{
    PropertyValue associations (juce::String ("reload"));
    settings::CorrespondanceListComponent associationList (associations);
    // No size is set here, so the list has to come up at 540 by 380 by itself. The strip takes the
    // lowest 20, which leaves 360 for the rows.
    EXPECT_EQ (associationList.getListBox().getBounds(), juce::Rectangle<int> (0, 0, 540, 360));
    EXPECT_EQ (associationList.getResetButton().getBounds(), juce::Rectangle<int> (410, 360, 130, 20));

    PropertyValue transitions (juce::String ("reload"));
    settings::FilterMaskListComponent transitionList (transitions);
    EXPECT_EQ (transitionList.getListBox().getBounds(), juce::Rectangle<int> (0, 0, 540, 360));
    // The buttons are 130 wide with gaps of 10 and end at the right edge: 130 to 260, 270 to 400,
    // 410 to 540.
    EXPECT_EQ (transitionList.getSelectNoneButton().getBounds(), juce::Rectangle<int> (130, 360, 130, 20));
    EXPECT_EQ (transitionList.getSelectAllButton().getBounds(), juce::Rectangle<int> (270, 360, 130, 20));
    EXPECT_EQ (transitionList.getResetButton().getBounds(), juce::Rectangle<int> (410, 360, 130, 20));
}

} // namespace list_editor_test
