#pragma once

#include "settings/CameraBackend.h"
#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** The live picture of the camera whose index is the value's integer (its low eight bits), through the
    installed camera back end. The camera is opened at construction and again on every change of the
    value; its picture exists only while the component is showing, and is deleted whenever it is not
    (the component or a parent hidden, or taken off the screen). It edits nothing. Message thread only. */
class CameraPreviewEditorComponent : public juce::Component,
                                     public PropertyComponent,
                                     private juce::Button::Listener,
                                     private juce::ComponentMovementWatcher
{
public:
    /** Binds to the value and opens its camera, when there is one; 16 x 11 pixels until the page sizes it. */
    explicit CameraPreviewEditorComponent (PropertyValue& value);

    /** Deletes the picture, then the camera, then the buttons. */
    ~CameraPreviewEditorComponent() override;

    /** Closes the camera and opens the one the value names now. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** The picture fills the width and all but the bottom 40 pixels, the buttons (when shown) go below. */
    void resized() override;

    /** The camera, or null when none could be opened. */
    CameraBackend::Device* getCamera() const noexcept { return camera.get(); }

    /** The live picture, or null while the component is not showing or has no camera. */
    juce::Component* getViewer() const noexcept { return viewer.get(); }

    /** The two buttons: created hidden, and clicking them does nothing. */
    juce::TextButton& getSetupButton() noexcept { return *setupButton; }
    juce::TextButton& getPropertiesButton() noexcept { return *propertiesButton; }

private:
    std::unique_ptr<CameraBackend::Device> camera;
    std::unique_ptr<juce::Component> viewer;
    std::unique_ptr<juce::TextButton> setupButton;
    std::unique_ptr<juce::TextButton> propertiesButton;

    void openCamera();
    void updateViewer();

    void buttonClicked (juce::Button*) override {}

    // Told whenever the component starts or stops showing: its own visibility, a parent's, or its place in
    // the tree changed. Hiding a parent tells none of its children, so the component's own visibility
    // callback would miss a hidden page.
    void componentVisibilityChanged() override { updateViewer(); }
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CameraPreviewEditorComponent)
};

} // namespace settings
