#pragma once

#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** A path box with a browse button and a recent list, bound to a string value holding a file or folder
    path. Message thread only. */
class FilePropertyEditorComponent : public PropertyComponent,
                                    public juce::Component,
                                    private juce::FilenameComponentListener,
                                    public juce::SettableTooltipClient
{
public:
    /** A chooser of files (or folders in folder mode) matching the pattern. */
    FilePropertyEditorComponent (PropertyValue& value, const juce::String& browseButtonText, bool folderMode,
                                 const juce::String& wildcardPattern);

    /** Leaves the chooser, then the value. */
    ~FilePropertyEditorComponent() override;

    /** Shows the value again. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Enabled exactly when the value is editable. */
    void propertyEditionPermissionChanged (const PropertyValue* value) override;

    /** The chooser fills the component up to 25 pixels high, centred vertically. */
    void resized() override;

    /** Gives the tooltip to the path box and the browse button. */
    void setTooltip (const juce::String& newTooltip) override;

    /** The chooser. */
    juce::FilenameComponent& getChooser() noexcept { return *chooser; }

private:
    bool folderMode;
    juce::File currentFile;
    std::unique_ptr<juce::FilenameComponent> chooser;

    void showValue();
    void filenameComponentChanged (juce::FilenameComponent*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePropertyEditorComponent)
};

} // namespace settings
