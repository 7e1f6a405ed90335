#pragma once

namespace samples
{

/** Registers the library browser ("databaseColumnNavigation") and the file browser
    ("filesColumnNavigation") with the skin's component factory, making the layout manager if none exists
    yet. Called once before a skin is loaded. Message thread only. */
void registerComponentTypes();

/** The counterpart of registerComponentTypes: the registrations stay with the factory. Message thread. */
void unregisterComponentTypes();

} // namespace samples
