#pragma once

#include "settings/PropertyEditor.h"
#include "settings/PropertyValue.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace settings
{

/** One option of the system: an id, a name that is also its key in the settings file, a default and a
    current value, and what the preference pages need (description, page group, section, editor prototype
    and row height). Copying copies every field: the values as plain copies (no listeners, editable) and
    the editor by cloning it. A setting has no lock: the settings manager holds its manager lock while it
    changes or copies the value. */
class Setting
{
public:
    /** Flag bits. */
    enum Flags
    {
        notPersistentFlag = 1, // never written to the settings file
        hiddenFlag = 2,        // left out of the preference pages and of the group list
        secretFlag = 4,        // a secret: skin scripts may neither read nor write it
        scriptReadOnlyFlag = 8 // skin scripts may read it but never write it (a store read back as XML)
    };

    /** An undeclared setting: flags 0, empty texts, two undefined values and no editor. Any thread. */
    explicit Setting (int id);

    /** Copies every field; the editor is cloned. Any thread. */
    Setting (const Setting& other);

    /** Copies every field; the editor is cloned and this setting's value keeps its listeners. */
    Setting& operator= (const Setting& other);

    /** Deletes the editor. */
    ~Setting();

    /** Declares an internal setting: name and default, the value set to the default, a default editor and
        the hidden flag. Message thread, while the setting is declared. */
    void declare (const juce::String& name, const PropertyValue& defaultValue);

    /** Declares a setting shown on a page; the editor is taken over (a previous one is deleted) and the
        flags stay as they are. Message thread, while the setting is declared. */
    void declare (const juce::String& name, const PropertyValue& defaultValue,
                  const juce::String& description, const juce::String& group,
                  std::unique_ptr<PropertyEditor> editor, int rowHeight, const juce::String& section = {});

    /** Sets or clears the not-persistent flag. Message thread, while the setting is declared. */
    void setPersistent (bool shouldBePersistent) noexcept;
    /** True unless the setting is never written to the file. Any thread. */
    bool isPersistent() const noexcept { return (flags & notPersistentFlag) == 0; }
    /** Sets or clears the hidden flag. Message thread, while the setting is declared. */
    void setHidden (bool shouldBeHidden) noexcept;
    /** True when the pages leave the setting out. Any thread. */
    bool isHidden() const noexcept { return (flags & hiddenFlag) != 0; }
    /** Sets or clears the secret flag. Message thread, while the setting is declared. */
    void setSecret (bool isSecretNow) noexcept;
    /** True when skin scripts may neither read nor write the setting. Any thread. */
    bool isSecret() const noexcept { return (flags & secretFlag) != 0; }
    /** Sets or clears the script-read-only flag. Message thread, while the setting is declared. */
    void setScriptReadOnly (bool isReadOnlyNow) noexcept;
    /** True when skin scripts may not write the setting (a secret is not theirs either). Any thread. */
    bool isScriptReadOnly() const noexcept { return (flags & (scriptReadOnlyFlag | secretFlag)) != 0; }
    /** True when the setting has a defined default and a name. Any thread. */
    bool isDeclared() const noexcept { return defaultValue.isDefined() && name.isNotEmpty(); }

    /** Writes the value into the setting, converted to the setting's kind: a double into an int setting is
        rounded, a bool gives 0 or 1, a number gives its text, and a string is parsed as the setting's own
        kind would parse it. A value that cannot be converted (an undefined one, a custom payload of another
        type) is refused with a log line. Returns true when the value changed; the value's listeners have
        then been told. Under the manager lock. */
    bool assign (const PropertyValue& newValue);

    /** Assigns the default. Under the manager lock. */
    bool resetToDefault();

    /** Writes the value under the name. Under the manager lock. */
    void store (juce::PropertySet& set) const;
    /** Writes the default under the name. Under the manager lock. */
    void storeDefault (juce::PropertySet& set) const;
    /** Reads the value from under the name, the default serving when the key is absent. Under the manager
        lock. */
    void load (const juce::PropertySet& set);

    /** A new component, owned by the caller, that edits the live value; null without an editor.
        Message thread. */
    std::unique_ptr<juce::Component> createEditorComponent();

    /** True when the pointer is this setting's current value. Any thread. */
    bool ownsValue (const PropertyValue* candidate) const noexcept { return candidate == &value; }

    /** The id. Any thread. */
    int getId() const noexcept { return id; }
    /** The flag bits. Any thread. */
    int getFlags() const noexcept { return flags; }
    /** The name and file key. Any thread. */
    const juce::String& getName() const noexcept { return name; }
    /** The tooltip of the pages. Any thread. */
    const juce::String& getDescription() const noexcept { return description; }
    /** The preference page showing the setting. Any thread. */
    const juce::String& getGroup() const noexcept { return group; }
    /** The part of the page showing the setting; often empty. Any thread. */
    const juce::String& getSection() const noexcept { return section; }
    /** The height of the setting's row on a page, in pixels. Any thread. */
    int getRowHeight() const noexcept { return rowHeight; }
    /** The declared default. Any thread, once declared. */
    const PropertyValue& getDefaultValue() const noexcept { return defaultValue; }
    /** The live current value. Message thread, or under the manager lock. */
    PropertyValue& getValue() noexcept { return value; }
    /** The live current value. Message thread, or under the manager lock. */
    const PropertyValue& getValue() const noexcept { return value; }
    /** The editor prototype, or null. Message thread. */
    const PropertyEditor* getEditor() const noexcept { return editor.get(); }

private:
    bool convertToOwnKind (const PropertyValue& source, PropertyValue& converted) const;

    int id;
    int flags = 0;
    juce::String name;
    juce::String description;
    juce::String group;
    juce::String section;
    int rowHeight = 0;
    PropertyValue defaultValue;
    PropertyValue value;
    std::unique_ptr<PropertyEditor> editor;

    JUCE_LEAK_DETECTOR (Setting)
};

} // namespace settings
