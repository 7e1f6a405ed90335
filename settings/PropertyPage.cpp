#include "settings/PropertyPage.h"

namespace settings
{

PropertyPage::~PropertyPage()
{
    deleteAllChildren();
}

void PropertyPage::appendRow (std::unique_ptr<SettingsLabel> label,
                              std::unique_ptr<juce::Component> component, int rowHeight)
{
    // A prototype without a component gives an empty row.
    if (component == nullptr)
        component = std::make_unique<juce::Component>();

    rowHeights.push_back (rowHeight);
    components.push_back (component.get());
    labels.push_back (label.get());
    addAndMakeVisible (component.release());
    addAndMakeVisible (label.release());
    layoutProperties();
}

void PropertyPage::addProperty (const juce::String& name, const juce::String& description,
                                std::unique_ptr<juce::Component> component, int rowHeight)
{
    auto label = std::make_unique<SettingsLabel> (name, name + ":");

    if (description.isNotEmpty())
        label->setTooltip (description);

    appendRow (std::move (label), std::move (component), rowHeight);
}

int PropertyPage::getPreferredHeight() const
{
    return getNumProperties() * 43 + 10;
}

void PropertyPage::setLayout (const juce::String& placement)
{
    useLayout = placement.isNotEmpty();

    if (useLayout)
        layout = vice::RelativeBounds (placement);
}

int PropertyPage::getNumProperties() const
{
    return static_cast<int> (components.size());
}

void PropertyPage::resized()
{
    layoutProperties();
}

void PropertyPage::layoutProperties()
{
    if (components.empty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    // The rows area is placed within the page's own area: measured against the page's position in its
    // parent, a page away from the origin would shift its rows by that position again.
    int x = 10, y = 10, width = getWidth() - 20;

    if (useLayout)
    {
        const auto area = layout.getRectangle (getLocalBounds());
        x = area.getX();
        y = area.getY();
        width = area.getWidth();
    }

    const auto half = width / 2;

    for (size_t i = 0; i < components.size(); ++i)
    {
        const auto h = rowHeights[i];
        auto* label = labels[i];
        auto* component = components[i];
        const bool fullWidth = label->getText().contains ("---");
        const auto labelWidth = fullWidth ? 0 : half;
        label->setBounds (x, y, labelWidth, h + 20);

        if (width - labelWidth > 0)
        {
            const juce::Rectangle<int> cell (x + labelWidth, y + 6, width - labelWidth, h);

            if (dynamic_cast<juce::ComboBox::Listener*> (component) != nullptr)
                component->setBounds (cell);
            else if (component->getWidth() > 0 && component->getHeight() > 0 && !cell.isEmpty())
                component->setBoundsToFit (
                    cell, fullWidth ? juce::Justification::centred : juce::Justification::centredRight,
                    false);
        }

        y += h + 23;
    }
}

} // namespace settings
