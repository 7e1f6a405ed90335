#pragma once

#include "control/Controller.h"
#include "control/ControllerInfo.h"
#include "mapping/controllers/ControllerListBase.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>

namespace control
{

/** Makes built-in and custom controllers, knows the folder of each kind's custom documents
    ("Controllers/Keyboard" and "Controllers/Midi" under the settings folder), gives new custom controllers
    ids, fills lists from the folders and deletes custom documents. Message thread. */
class ControllerFactory : public juce::DeletedAtShutdown
{
public:
    ControllerFactory() = default;
    ~ControllerFactory() override;

    /** The process's factory, created on first use. Message thread. */
    static ControllerFactory& getInstance();

    /** Deletes the process's factory, if any; a later getInstance makes a new one. Message thread, at
        shut-down. */
    static void deleteInstance();

    /** Makes the two folders under base; only when both exist are they used. */
    void setUserDataFolder (const juce::File& base);

    /** The folder of the kind, or the empty file. */
    juce::File getFolder (int kind) const;

    /** A fresh id from the system's random source: not 0, held by no controller of the list (when given)
        and naming no file of the kind's folder. */
    uint32_t createNewId (int kind, const ControllerListBase* list = nullptr) const;

    /** The folder's child "<id>.mappings", or the empty file when the kind has no folder. */
    juce::File getFileFor (int kind, uint32_t id) const;

    /** Replaces the source new ids are drawn from (the system's random source when empty). */
    void setIdSource (std::function<uint32_t()> source) { idSource = std::move (source); }

    /** A new custom controller of the kind on a fresh id's file (created empty), from the empty document.
        Nothing is written yet. */
    core::Ref<Controller> createCustomController (int kind, const ControllerListBase* list = nullptr);

    /** A new custom controller with a copy of the record (empty for null) and of the mappings (when
        given), saved at once. */
    core::Ref<Controller> createCustomControllerFrom (int kind, const ControllerInfo* info,
                                                      const juce::XmlElement* mappings,
                                                      const ControllerListBase* list = nullptr);

    /** A built-in controller of the embedded text. */
    core::Ref<Controller> createBuiltinController (const char* data, int size);

    /** Adds every valid document of the kind in its folder ("*.mappings", "*.mappings.xml") to the list. */
    void loadCustomControllers (int kind, ControllerListBase& list);

    /** Deletes a custom controller's file; true when it is gone (the document then has no file), false
        when it stays or the controller is built-in. */
    bool deleteCustomController (const core::Ref<Controller>& controller);

private:
    std::map<int, juce::File> folders;
    std::function<uint32_t()> idSource;

    static inline ControllerFactory* instance = nullptr;
};

} // namespace control
