#pragma once

namespace babylon
{

class Localisation;

/** Everything that shows translated text and re-translates it when the language changes. Registers
    with the process-wide localisation at construction and leaves it at destruction. Message thread. */
class LocalisationListener
{
public:
    /** Registers at the back of the localisation's listeners, creating the localisation when needed. */
    LocalisationListener();

    /** Leaves the localisation when it still exists; never re-creates it after shut-down. */
    virtual ~LocalisationListener();

    LocalisationListener (const LocalisationListener&) = delete;
    LocalisationListener& operator= (const LocalisationListener&) = delete;

    /** The language changed: re-read the texts through translate. Message thread. */
    virtual void localisationChanged (const Localisation* localisation) = 0;
};

} // namespace babylon
