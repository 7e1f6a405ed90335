#include "settings/Setting.h"

#include "settings/DefaultPropertyEditor.h"

#include <cmath>
#include <limits>

namespace settings
{

namespace setting_detail
{
    juce::String kindText (const PropertyValue& value)
    {
        return value.isDefined() ? value.getTypeName() : juce::String ("undefined");
    }
} // namespace setting_detail

Setting::Setting (int settingId) : id (settingId) {}

Setting::Setting (const Setting& other)
    : id (other.id), flags (other.flags), name (other.name), description (other.description),
      group (other.group), section (other.section), rowHeight (other.rowHeight),
      defaultValue (other.defaultValue), value (other.value),
      editor (other.editor != nullptr ? other.editor->clone() : nullptr)
{
}

Setting& Setting::operator= (const Setting& other)
{
    if (&other == this)
        return *this;

    id = other.id;
    flags = other.flags;
    name = other.name;
    description = other.description;
    group = other.group;
    section = other.section;
    rowHeight = other.rowHeight;
    defaultValue = other.defaultValue;
    value = other.value;
    editor.reset (other.editor != nullptr ? other.editor->clone() : nullptr);
    return *this;
}

Setting::~Setting() = default;

void Setting::declare (const juce::String& settingName, const PropertyValue& defaultSetting)
{
    name = settingName;
    defaultValue = defaultSetting;
    value = defaultSetting;
    editor = std::make_unique<DefaultPropertyEditor>();
    setHidden (true);
}

void Setting::declare (const juce::String& settingName, const PropertyValue& defaultSetting,
                       const juce::String& settingDescription, const juce::String& pageGroup,
                       std::unique_ptr<PropertyEditor> settingEditor, int editorRowHeight,
                       const juce::String& pageSection)
{
    name = settingName;
    defaultValue = defaultSetting;
    value = defaultSetting;
    description = settingDescription;
    group = pageGroup;
    editor = std::move (settingEditor);
    rowHeight = editorRowHeight;
    section = pageSection;
}

void Setting::setPersistent (bool shouldBePersistent) noexcept
{
    flags = shouldBePersistent ? (flags & ~notPersistentFlag) : (flags | notPersistentFlag);
}

void Setting::setHidden (bool shouldBeHidden) noexcept
{
    flags = shouldBeHidden ? (flags | hiddenFlag) : (flags & ~hiddenFlag);
}

void Setting::setSecret (bool isSecretNow) noexcept
{
    flags = isSecretNow ? (flags | secretFlag) : (flags & ~secretFlag);
}

void Setting::setScriptReadOnly (bool isReadOnlyNow) noexcept
{
    flags = isReadOnlyNow ? (flags | scriptReadOnlyFlag) : (flags & ~scriptReadOnlyFlag);
}

bool Setting::assign (const PropertyValue& newValue)
{
    PropertyValue converted;

    if (!convertToOwnKind (newValue, converted))
    {
        juce::Logger::writeToLog ("Settings: the setting \"" + name + "\" (" + juce::String (id) +
                                  ") holds a " + setting_detail::kindText (value) +
                                  " value and cannot take a " + setting_detail::kindText (newValue) +
                                  " value; it keeps " + value.toString().quoted());
        return false;
    }

    if (!converted.differsFrom (value))
        return false;

    value = converted;
    return true;
}

bool Setting::convertToOwnKind (const PropertyValue& source, PropertyValue& converted) const
{
    // An undeclared setting takes whatever it is given; the kind of a declared one never changes.
    if (!value.isDefined() || value.isSameTypeAs (source))
    {
        converted = source;
        return true;
    }

    if (!source.isDefined() || source.isCustom())
        return false;

    // Texts, and anything written into a custom payload, are parsed exactly as the stored text would be.
    if (source.isString() || value.isCustom())
    {
        converted = value;
        converted.setFromString (source.toString());
        return true;
    }

    switch (value.getType())
    {
    case PropertyValue::Bool:
        if (std::isnan (source.getDouble()))
            return false;

        converted.setBool (source.getDouble() != 0.0);
        return true;

    case PropertyValue::Int:
    {
        // Skin scripts hand every number over as a double: whole numbers arrive exactly, others round.
        const double number = std::round (source.getDouble());

        if (!std::isfinite (number) || number < static_cast<double> (std::numeric_limits<int>::min()) ||
            number > static_cast<double> (std::numeric_limits<int>::max()))
            return false;

        converted.setInt (static_cast<int> (number));
        return true;
    }

    case PropertyValue::Double:
        converted.setDouble (source.getDouble());
        return true;

    case PropertyValue::String:
        converted.setString (source.toString());
        return true;

    case PropertyValue::Undefined:
    case PropertyValue::Custom:
        break;
    }

    return false;
}

bool Setting::resetToDefault()
{
    return assign (defaultValue);
}

void Setting::store (juce::PropertySet& set) const
{
    value.writeTo (set, name);
}

void Setting::storeDefault (juce::PropertySet& set) const
{
    defaultValue.writeTo (set, name);
}

void Setting::load (const juce::PropertySet& set)
{
    value.readFrom (name, set, defaultValue);
}

std::unique_ptr<juce::Component> Setting::createEditorComponent()
{
    return editor != nullptr ? editor->createComponent (value) : nullptr;
}

} // namespace settings
