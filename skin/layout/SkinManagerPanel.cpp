/*
 * Builds the preset and parameter sections of a property panel from the current skin's description
 * and turns edits of their rows back into parameter values. Each row carries its name as component
 * ID, and a parameter's row also its kind as a component property, so the change callback needs no
 * table from row to parameter. The manager listens to the rows that broadcast changes; a callback
 * writes to the current source and then either reloads the layout or, for a script switch, passes
 * the value on to the script.
 */
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/layout/SkinSource.h"
#include "skin/properties/ColourPropertyComponent.h"
#include "skin/properties/ComponentButtonProperty.h"
#include "skin/properties/ComponentCheckProperty.h"
#include "skin/style/LayoutColor.h"

namespace maquillage
{

namespace
{
    const juce::Identifier parameterTypeProperty ("parameterType");
    const juce::String swatchesPrefix ("colorSwatches:");

    // Returns null for an editor type it does not know, and the caller then adds no row for that
    // parameter. The swatch type is matched by prefix because its list follows in the same string;
    // the other types must match exactly, case included.
    std::unique_ptr<juce::PropertyComponent> makeParameterRow (const SkinParameter& parameter,
                                                               const juce::String& shownValue)
    {
        const auto& editorType = parameter.paramEditorType;

        if (editorType.startsWith (swatchesPrefix))
        {
            auto row = std::make_unique<ColourPropertyComponent> (parameter.displayName, true, shownValue,
                                                                  parameter.defaultParamValue);
            auto& editor = row->getEditor();
            editor.swatchesOnly = true;

            // The text after the prefix is the list: "colorSwatches:red;blue" gives the tokens
            // "red" and "blue". A semicolon inside double quotes does not split. A blank list adds
            // no swatches.
            const auto list = editorType.fromLastOccurrenceOf (swatchesPrefix, false, false);
            juce::StringArray tokens;
            if (list.trim().isNotEmpty())
                tokens.addTokens (list, ";", "\"");

            for (auto& token : tokens)
                editor.swatches.add (parseColourExpression (token.trim()));

            return row;
        }

        if (editorType == "color")
            return std::make_unique<ColourPropertyComponent> (parameter.displayName, true, shownValue,
                                                              parameter.defaultParamValue);

        if (editorType == "button")
            return std::make_unique<ComponentButtonProperty> (parameter.displayName);

        // Just the exact text "true" shows the switch as on; "True" or "1" show it as off.
        if (editorType == "boolean")
            return std::make_unique<ComponentCheckProperty> (parameter.displayName, shownValue == "true");

        return nullptr;
    }
} // namespace

const SkinDescription* SkinManager::getCurrentDescription() const
{
    return currentSource != nullptr ? currentSource->getSkinDescription (currentIndex) : nullptr;
}

void SkinManager::listenTo (juce::Component& row)
{
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&row))
        broadcaster->addChangeListener (this);
}

bool SkinManager::addPresetButtons (juce::PropertyPanel& panel)
{
    const auto* skin = getCurrentDescription();
    if (skin == nullptr)
        return false;

    // The array holds plain pointers: each row is released into it, and the panel owns and deletes
    // the rows once addSection has taken them.
    juce::Array<juce::PropertyComponent*> rows;

    for (auto& preset : skin->presets)
    {
        if (preset.paramEditorType != "button")
            continue;

        auto row = std::make_unique<ComponentButtonProperty> (preset.displayName);
        row->setComponentID (preset.presetName);
        listenTo (*row);
        rows.add (row.release());
    }

    if (!rows.isEmpty())
        panel.addSection ("Presets", rows, true);

    // True means that a skin was found, not that a section was added; a skin without button
    // presets also gets here.
    return true;
}

bool SkinManager::addParameterProperties (juce::PropertyPanel& panel)
{
    const auto* skin = getCurrentDescription();
    if (skin == nullptr)
        return false;

    juce::Array<juce::PropertyComponent*> rows;

    for (auto& parameter : skin->parameters)
    {
        if (!parameter.visible)
            continue;

        // A value already set wins over the default. Asking for its presence first keeps a value
        // set to empty text from being shown as the default.
        const auto shownValue = currentSource->hasParameterValue (parameter.paramName)
                                    ? currentSource->getParameterValue (parameter.paramName)
                                    : parameter.defaultParamValue;

        if (auto row = makeParameterRow (parameter, shownValue))
        {
            row->setComponentID (parameter.paramName);
            // The callback reads this kind to choose between keyword and script values. Preset
            // rows go without it.
            row->getProperties().set (parameterTypeProperty, parameter.kind);
            listenTo (*row);
            rows.add (row.release());
        }
    }

    if (!rows.isEmpty())
        panel.addSection ("Properties", rows, true);

    return true;
}

void SkinManager::reloadAfterEdit()
{
    // Without a layout manager there is nothing to reload, and asking this way does not create
    // one.
    if (auto* layout = LayoutManager::getInstanceWithoutCreating())
        layout->reload (true, true, true, currentIndex, true);
}

void SkinManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The broadcaster and the component are separate bases of the row, so a dynamic cast is needed
    // to get from one to the other.
    auto* row = dynamic_cast<juce::Component*> (source);
    if (row == nullptr || currentSource == nullptr)
        return;

    const auto name = row->getComponentID();
    const auto kind = row->getProperties()[parameterTypeProperty].toString();

    if (auto* colourRow = dynamic_cast<ColourPropertyComponent*> (row))
    {
        if (kind != "keyword")
            return;

        // The default's length decides the format: with "336699" the new colour is written as six
        // digits, with "FF336699" the alpha digits are written too.
        const bool withAlpha = currentSource->getParameterDefaultValue (name).length() > 6;
        currentSource->setKeywordParameterValue (name, colourRow->getColour().toDisplayString (withAlpha));
        reloadAfterEdit();
    }
    else if (dynamic_cast<ComponentButtonProperty*> (row) != nullptr)
    {
        // For a preset row the ID is the preset's name. A parameter row of type "button" comes
        // here as well with its parameter name, which changes values only if a preset has that
        // name.
        currentSource->applyPreset (name);
        reloadAfterEdit();
    }
    else if (auto* switchRow = dynamic_cast<ComponentCheckProperty*> (row))
    {
        const juce::String state = switchRow->getState() ? "true" : "false";

        if (kind == "keyword")
        {
            currentSource->setKeywordParameterValue (name, state);
            reloadAfterEdit();
        }
        else if (kind == "script")
        {
            currentSource->setScriptParameterValue (name, state);
            runScriptValue (name, state);
        }
    }
}

} // namespace maquillage
