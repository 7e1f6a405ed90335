/*
 * Shows a live camera picture whose parts have separate lifetimes: the value decides which camera
 * is open, and being on screen decides whether a viewer exists. openCamera only opens the device;
 * updateViewer makes or drops the viewer, after a change of the value and from the visibility
 * callback. As a viewer needs its device alive, the viewer is deleted first wherever both go.
 */
#include "settings/CameraPreviewEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

CameraPreviewEditorComponent::CameraPreviewEditorComponent (PropertyValue& value)
    : PropertyComponent (value), juce::ComponentMovementWatcher (this),
      setupButton (std::make_unique<juce::TextButton> ("Setup")),
      propertiesButton (std::make_unique<juce::TextButton> ("Properties"))
{
    for (auto* button : {setupButton.get(), propertiesButton.get()})
    {
        addChildComponent (*button);
        button->addListener (this);
    }

    openCamera();
    setSize (16, 11);
}

CameraPreviewEditorComponent::~CameraPreviewEditorComponent()
{
    setupButton->removeListener (this);
    propertiesButton->removeListener (this);
    viewer.reset();
    camera.reset();
}

void CameraPreviewEditorComponent::openCamera()
{
    // Without a camera nothing is opened: the next change of the value asks the back end again.
    auto* backend = CameraBackend::getInstalled();
    // The mask keeps the index within 0 to 255: a value of 258 (0x102) opens camera 2. The back
    // end may still give null, which leaves the component without a camera.
    if (backend != nullptr && !backend->getAvailableDevices().isEmpty())
        camera = backend->openDevice (getPropertyValue().getInt() & 0xff, 128, 64, 1024, 768, true);
}

void CameraPreviewEditorComponent::updateViewer()
{
    if (isShowing() && camera != nullptr && viewer == nullptr)
    {
        viewer = camera->createViewerComponent();
        if (viewer != nullptr)
            addAndMakeVisible (*viewer);
    }

    // A new viewer has no bounds yet and the component's own size has not changed, so the layout
    // is run by hand.
    if (camera != nullptr)
        resized();

    // Only the picture goes; the camera stays open, so showing the component again needs just a
    // new viewer.
    if (!isShowing() && viewer != nullptr)
        viewer.reset();
}

void CameraPreviewEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    viewer.reset();
    camera.reset();
    openCamera();
    updateViewer();
}

void CameraPreviewEditorComponent::resized()
{
    // The bottom 40 pixels stay free; shown buttons take 40 more, 3 of them a gap above the buttons.
    constexpr int kBottomMargin = 40, kButtonsHeight = 40, kButtonsGap = 3;
    const bool setupShown = setupButton->isVisible(), propertiesShown = propertiesButton->isVisible();
    // At 320 x 240 without buttons the viewer is 200 high. With both shown it is 160 high, and the
    // buttons start at y = 163, each 160 wide and 37 high, ending at 200.
    const int buttons = setupShown || propertiesShown ? kButtonsHeight : 0;
    int y = kButtonsGap;

    if (viewer != nullptr)
    {
        viewer->setBounds (0, 0, getWidth(), getHeight() - buttons - kBottomMargin);
        // Reads the height back because setBounds turns a negative one into 0, as at the starting
        // height of 11, where 11 - 40 is -29.
        y += viewer->getHeight();
    }

    const int half = getWidth() / 2;
    if (setupShown && propertiesShown)
    {
        setupButton->setBounds (0, y, half, buttons - kButtonsGap);
        propertiesButton->setBounds (half, y, half, buttons - kButtonsGap);
    }
    else if (setupShown || propertiesShown)
    {
        (setupShown ? setupButton : propertiesButton)->setBounds (0, y, getWidth(), buttons - kButtonsGap);
    }
}

} // namespace settings
