/*
 * Keeps one process-wide factory behind a lock and turns kinds and ids into files and controllers.
 * Custom controllers have files only after setUserDataFolder has succeeded: until then getFolder
 * gives the empty file and loading adds nothing. Creation draws an id, derives the file name from
 * it and sets the same id in the document. Loading leaves clashing ids to the list, which
 * renumbers them.
 */
#include "mapping/controllers/ControllerFactory.h"

#include "control/ControllerKind.h"
#include "mapping/controllers/BuiltinController.h"
#include "mapping/controllers/CustomController.h"

#include <mutex>
#include <random>

namespace control
{

ControllerFactory::~ControllerFactory()
{
    // The constructor is public, so a factory made elsewhere may be destroyed too; it must not
    // clear the pointer to the shared one.
    if (instance == this)
        instance = nullptr;
}

namespace
{
    std::mutex& controllerFactoryCreationLock()
    {
        static std::mutex creation;
        return creation;
    }
} // namespace

ControllerFactory& ControllerFactory::getInstance()
{
    const std::lock_guard held (controllerFactoryCreationLock());

    if (instance == nullptr)
        instance = new ControllerFactory();

    return *instance;
}

void ControllerFactory::deleteInstance()
{
    // The destructor runs while this lock is held, so it must not take the lock itself: std::mutex
    // is not recursive.
    const std::lock_guard held (controllerFactoryCreationLock());
    delete instance; // its destructor forgets it
}

void ControllerFactory::setUserDataFolder (const juce::File& base)
{
    const auto controllers = base.getChildFile ("Controllers");
    const auto keyboard = controllers.getChildFile ("Keyboard");
    const auto midi = controllers.getChildFile ("Midi");

    if (keyboard.createDirectory().failed() || midi.createDirectory().failed())
        return;

    if (keyboard.isDirectory() && midi.isDirectory())
    {
        // Both entries are set together or not at all, so a base that fails leaves the folders of
        // an earlier call in use.
        folders[keyboardController] = keyboard;
        folders[midiController] = midi;
    }
}

juce::File ControllerFactory::getFolder (int kind) const
{
    const auto found = folders.find (kind);
    return found != folders.end() ? found->second : juce::File();
}

juce::File ControllerFactory::getFileFor (int kind, uint32_t id) const
{
    const auto folder = getFolder (kind);
    return folder == juce::File() ? juce::File() : folder.getChildFile (juce::String (id) + ".mappings");
}

uint32_t ControllerFactory::createNewId (int kind, const ControllerListBase* list) const
{
    // Ids drawn from the time would repeat within one millisecond and open another controller's file.
    static std::random_device source;
    std::uniform_int_distribution<uint32_t> draw;

    for (;;)
    {
        // Refused draws are repeated without limit, so a replaced source must sooner or later give
        // an acceptable id.
        const auto id = idSource ? idSource() : draw (source);

        if (id == 0 || (list != nullptr && list->findById (id) != nullptr))
            continue;

        // A kind without a folder has no file to clash with, so only the list restricts its ids.
        if (const auto file = getFileFor (kind, id); file != juce::File() && file.exists())
            continue;

        return id;
    }
}

core::Ref<Controller> ControllerFactory::createCustomController (int kind, const ControllerListBase* list)
{
    const auto id = createNewId (kind, list);
    auto* controller = new CustomController (getFileFor (kind, id), kind, false);
    // The document gets the id its file is named after, so the id 42 goes with "42.mappings".
    controller->getDocument()->setId (id);
    return core::Ref<Controller> (controller);
}

core::Ref<Controller> ControllerFactory::createCustomControllerFrom (int kind, const ControllerInfo* info,
                                                                     const juce::XmlElement* mappings,
                                                                     const ControllerListBase* list)
{
    auto controller = createCustomController (kind, list);
    auto* document = controller->getDocument();
    document->setInfo (ControllerInfo (info));

    if (mappings != nullptr)
        document->setMappings (*mappings);

    document->save (false, false);
    return controller;
}

core::Ref<Controller> ControllerFactory::createBuiltinController (const char* data, int size)
{
    return core::Ref<Controller> (new BuiltinController (data, size));
}

void ControllerFactory::loadCustomControllers (int kind, ControllerListBase& list)
{
    const auto folder = getFolder (kind);

    if (folder == juce::File())
        return;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.mappings;*.mappings.xml"))
    {
        core::Ref<CustomController> controller (new CustomController (file, unknownController, true));

        // The kind is compared before the reload, so documents of other kinds are dropped without
        // one. The flags add the controller as visible, save it if its id had to change, and
        // append it without grouping.
        if (controller->getXmlDocument().getKind() == kind && controller->getXmlDocument().reload())
            list.add (controller, false, true, false);
    }
}

bool ControllerFactory::deleteCustomController (const core::Ref<Controller>& controller)
{
    if (controller == nullptr || controller->isReadOnly())
        return false;

    auto* document = controller->getDocument();
    const auto file = document->getFile();

    // A file that is already missing counts as deleted. When deletion fails, the document keeps
    // its file and its changed flag.
    if (file.exists() && !file.deleteFile())
        return false;

    document->setFile ({});
    document->setChangedFlag (false);
    return true;
}

} // namespace control
