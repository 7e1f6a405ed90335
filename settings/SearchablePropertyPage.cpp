/*
 * Shows the settings rows that match the text in a search box above them. Each edit splits the
 * text into words and lays the page out again, and the layout itself decides which rows are
 * visible. Until something is typed, no row is shown.
 */
#include "settings/SearchablePropertyPage.h"

namespace settings
{

SearchablePropertyPage::SearchablePropertyPage()
{
    addAndMakeVisible (searchBox);
    searchBox.addListener (this);
    searchBox.setTextToShowWhenEmpty ("Search", juce::Colour (0xff555555));
}

SearchablePropertyPage::~SearchablePropertyPage()
{
    searchBox.removeListener (this);
    removeChildComponent (&searchBox);
}

void SearchablePropertyPage::addProperty (const juce::String& name, const juce::String& description,
                                          std::unique_ptr<juce::Component> component, int rowHeight)
{
    auto label = std::make_unique<SettingsLabel> (name, name + ":");
    label->setTooltip (description);
    appendRow (std::move (label), std::move (component), rowHeight);
}

void SearchablePropertyPage::resized()
{
    searchBox.setBounds (10, 10, getWidth() - 20, 20);
    layoutProperties();
}

void SearchablePropertyPage::textEditorTextChanged (juce::TextEditor& editor)
{
    searchText = editor.getText();
    searchWords.clear();
    // Double quotes keep a phrase together: "auto save" midi gives two words, the first still
    // carrying its quotes.
    searchWords.addTokens (searchText, " \t\r\n", "\"");

    // A quoted phrase is matched as the phrase itself, without its quotes.
    for (auto& word : searchWords)
        word = word.unquoted();

    layoutProperties();
}

bool SearchablePropertyPage::matchesSearch (const juce::Label& label, const juce::Component& component) const
{
    if (searchText.isEmpty())
        return false;

    // Every word must occur in the same text, in any order and ignoring case. Words spread over
    // the name and the tooltip do not add up to a match. Blank input leaves no words to fail, so a
    // single space matches every row.
    const auto allIn = [this] (const juce::String& text)
    {
        for (const auto& word : searchWords)
            if (word.isNotEmpty() && !text.containsIgnoreCase (word))
                return false;

        return true;
    };

    return allIn (component.getName()) || allIn (label.getText()) ||
           allIn (const_cast<juce::Label&> (label).getTooltip());
}

void SearchablePropertyPage::layoutProperties()
{
    const auto w = getWidth() - 20;
    const auto labelWidth = w / 2;
    const auto componentWidth = w - labelWidth;
    // The search box ends at 30, so the first row starts 10 pixels below it.
    auto y = 40;

    for (size_t i = 0; i < components.size(); ++i)
    {
        const auto h = rowHeights[i];
        // The controls are at most 20 high, but the next row starts a full row height further
        // down: with heights of 43, rows sit at 40 and 83. Hidden rows do not advance y, so
        // matches close up without gaps.
        const auto rowH = juce::jmin (h, 20);
        auto* label = labels[i];
        auto* component = components[i];

        if (matchesSearch (*label, *component))
        {
            label->setBounds (10, y, labelWidth, rowH);
            component->setBounds (labelWidth, y, componentWidth, rowH);
            label->setVisible (true);
            component->setVisible (true);
            y += h;
        }
        else
        {
            label->setVisible (false);
            component->setVisible (false);
        }
    }
}

} // namespace settings
