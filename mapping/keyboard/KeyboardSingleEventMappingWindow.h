#pragma once

#include "mapping/learn/SingleEventMappingWindow.h"

namespace control
{

/** The keyboard's learn window: the single-event mapping window as it is. Message thread. */
class KeyboardSingleEventMappingWindow : public SingleEventMappingWindow
{
public:
    using SingleEventMappingWindow::SingleEventMappingWindow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardSingleEventMappingWindow)
};

} // namespace control
