/*
 * Keeps the skin engine's values in a property set in memory and moves them as one XML text
 * through a single setting of the bound manager. Binding loads at once; after that the plain
 * setters change memory alone until save writes the whole document. The user skin list is worked
 * on as a separate array, which load splits out of the values and save joins back in, with a flag
 * recording edits. The program accessors bypass all this and reach the settings manager directly
 * by name.
 */
#include "skin/layout/InternalSettings.h"

#include "skin/tree/LayoutComponent.h"

#include "settings/SettingsManager.h"

namespace maquillage
{

void InternalSettings::bind (settings::SettingsManager* manager, int id)
{
    settingsManager = manager;
    settingId = id;
    load();
}

void InternalSettings::load()
{
    if (settingsManager == nullptr || !settingsManager->hasSetting (settingId))
        return;

    const auto value = settingsManager->getValueCopy (settingId);

    // Parsing comes before anything is replaced, so text that is not XML leaves the earlier values
    // standing; the skin list below is then rebuilt from those.
    if (value.isString() && value.getString().isNotEmpty())
        if (auto xml = juce::parseXML (value.getString()))
            values.restoreFromXml (*xml);

    userSkins.clear();
    userSkins.addLines (values.getValue (kUserSkinsKey));
    userSkins.removeEmptyStrings (false);
    // Edits to the list that were not saved have just been dropped, so the flag goes back with
    // them.
    userSkinsEdited = false;
}

void InternalSettings::save (const juce::Array<LayoutComponent*>& persisted)
{
    if (settingsManager == nullptr)
        return;

    for (auto* node : persisted)
    {
        if (node == nullptr)
            continue;

        const auto name = node->getComponentName();
        const auto state = node->createStateText();

        // A node without a name has no key to be stored under, and an empty state is skipped so
        // that it cannot wipe the one saved earlier.
        if (name.isNotEmpty() && state.isNotEmpty())
            values.setValue (name, state);
    }

    // An emptied list is written too: left out, the removed skins would come back at the next load.
    const auto joined = userSkins.joinIntoString ("\n");

    // With no skins, no edit and no stored key, nothing is written, so a fresh document does not
    // gain an empty entry.
    if (joined.isNotEmpty() || userSkinsEdited || values.containsKey (kUserSkinsKey))
        values.setValue (kUserSkinsKey, joined);

    settingsManager->setValue (settingId, settings::PropertyValue (createDocument()), false);
}

juce::String InternalSettings::createDocument() const
{
    return toDocumentText (*values.createXml (kRootName));
}

juce::String InternalSettings::toDocumentText (const juce::XmlElement& element)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return element.toString (format);
}

// "2 band" first becomes "2_band", then "_2_band", because an element name may not start with a
// digit.
juce::String InternalSettings::toElementName (const juce::String& text)
{
    juce::String name;

    for (auto character : text)
        name << (juce::CharacterFunctions::isLetterOrDigit (character) || character == '_' ||
                         character == '-' || character == '.'
                     ? character
                     : (juce::juce_wchar)'_');

    if (name.isEmpty() || !(juce::CharacterFunctions::isLetter (name[0]) || name[0] == '_'))
        name = "_" + name;

    return name;
}

void InternalSettings::setText (const juce::String& key, const juce::String& text)
{
    // An empty text is ignored, so this cannot blank a value already stored under the key.
    if (key.isNotEmpty() && text.isNotEmpty())
        values.setValue (key, text);
}

void InternalSettings::setDouble (const juce::String& key, double value)
{
    if (key.isNotEmpty())
        values.setValue (key, value);
}

void InternalSettings::setInt (const juce::String& key, int value)
{
    if (key.isNotEmpty())
        values.setValue (key, value);
}

void InternalSettings::setBool (const juce::String& key, bool value)
{
    if (key.isNotEmpty())
        values.setValue (key, value);
}

juce::String InternalSettings::getText (const juce::String& key, const juce::String& defaultText) const
{
    return values.getValue (key, defaultText);
}

std::unique_ptr<juce::XmlElement> InternalSettings::getXml (const juce::String& key) const
{
    if (!values.containsKey (key))
        return {};

    return juce::parseXML (values.getValue (key));
}

void InternalSettings::setProgramText (const juce::String& name, const juce::String& text)
{
    if (name.isNotEmpty() && settingsManager != nullptr)
        settingsManager->setValueByName (name, settings::PropertyValue (text), false);
}

void InternalSettings::setProgramDouble (const juce::String& name, double value)
{
    if (name.isNotEmpty() && settingsManager != nullptr)
        settingsManager->setValueByName (name, settings::PropertyValue (value), false);
}

void InternalSettings::setProgramInt (const juce::String& name, int value)
{
    if (name.isNotEmpty() && settingsManager != nullptr)
        settingsManager->setValueByName (name, settings::PropertyValue (value), false);
}

void InternalSettings::setProgramBool (const juce::String& name, bool value)
{
    if (name.isNotEmpty() && settingsManager != nullptr)
        settingsManager->setValueByName (name, settings::PropertyValue (value), false);
}

juce::String InternalSettings::getProgramText (const juce::String& name) const
{
    if (settingsManager == nullptr)
        return {};

    return settingsManager->getValueByName (name).toString();
}

void InternalSettings::addUserSkin (const juce::String& path)
{
    if (!userSkins.contains (path))
    {
        userSkins.add (path);
        userSkinsEdited = true;
    }
}

void InternalSettings::removeUserSkin (const juce::String& path)
{
    // Counting down keeps the indices still to be visited valid while entries are removed.
    for (int i = userSkins.size(); --i >= 0;)
        if (userSkins[i] == path)
            removeUserSkinAt (i);
}

void InternalSettings::removeUserSkinAt (int index)
{
    if (juce::isPositiveAndBelow (index, userSkins.size()))
    {
        userSkins.remove (index);
        userSkinsEdited = true;
    }
}

} // namespace maquillage
