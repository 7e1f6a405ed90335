/*
 * Moves mappings between a controller's document and the live input and output sets. setController
 * reads the document into the sets; later changes of the input set arrive in mappingChanged, are
 * gathered by the async updater and written back by handleAsyncUpdate. Both directions go through
 * loadableDocument, which decides whether the bound controller has a document of this mapping's
 * kind, and through the same translator. A learn window is held in one slot, and its ways of
 * ending meet in endLearnWindow.
 */
#include "control/ControllerMapping.h"

#include "control/AliasTranslator.h"
#include "control/XmlControllerDocument.h"

namespace control
{

namespace
{
    struct ControllerChangedNotification : core::Notification<ControllerMapping, ControllerMappingListener>
    {
        explicit ControllerChangedNotification (const core::Ref<Controller>& bound) : newController (bound) {}

        void deliver (ControllerMapping* mapping, ControllerMappingListener* listener) const override
        {
            listener->controllerChanged (mapping, newController);
        }

        core::Ref<Controller> newController;
    };

    // Loading and retrying change the input set without being edits: the mapping stops listening meanwhile.
    class Unheard
    {
    public:
        // Expects the listener to be registered, since the destructor adds it back in any case;
        // the enclosing block sets how long the set goes unheard.
        Unheard (EventMappingSet& watchedSet, EventMappingSetListener& mappingListener)
            : set (watchedSet), listener (mappingListener)
        {
            set.removeListener (&listener);
        }
        ~Unheard() { set.addListener (&listener); }

    private:
        EventMappingSet& set;
        EventMappingSetListener& listener;
    };

    // The sets read and write through a translator; a mapping made without one uses one that knows no alias.
    struct NoAliases final : AliasTranslator
    {
        bool findAddress (const juce::String&, ControlAddress&) const override { return false; }
        juce::String getAlias (const ControlAddress&) const override { return {}; }
        void registerControllable (const Controllable&) override {}
        void addAlias (const juce::String&, const ControlAddress&) override {}
        void addSynonym (const juce::String&, const juce::String&) override {}
        void registrationFinished() override {}
        void clear() override {}
        void getRandomAddress (ControlAddress&) const override {}
    };

    // One log line per problem a side met reading the document, each after the document's title (and file,
    // for a user's document), so that the line says where to look.
    void reportReadProblems (XmlControllerDocument& document, const juce::String& side, const MappingSet& set)
    {
        const auto problems = set.getReadProblems();
        if (problems.isEmpty())
            return;

        const auto place = document.describePlace();
        for (const auto& problem : problems)
            juce::Logger::writeToLog ("Controller mappings: " + place + ", " + side + ", " + problem);
    }
} // namespace

ControllerMapping::ControllerMapping (EventMappingSet* inputSet, OutputMappingSet* outputSet,
                                      AliasTranslator* translator)
    : inputMappings (inputSet), outputMappings (outputSet), aliasTranslator (translator)
{
    jassert (inputSet != nullptr);
    // Only the input set is listened to, so a change in the output set alone does not schedule a
    // write-back from here.
    inputMappings->addListener (this);
}

/** The open learn window: it follows the source's deletion, and its token keeps a late modal answer out. */
class ControllerMapping::LearnWindow : private juce::ComponentListener
{
public:
    LearnWindow (ControllerMapping& mapping, juce::Component& learnWindow, juce::Component* learnSource,
                 std::function<void()> whenFinished)
        : owner (mapping), window (&learnWindow), source (learnSource), finished (std::move (whenFinished))
    {
        if (source != nullptr)
            source->addComponentListener (this);
    }

    ~LearnWindow() override
    {
        // The safe pointer is null once the source has gone, so a deleted component is not
        // touched.
        if (auto* watched = source.getComponent())
            watched->removeComponentListener (this);
    }

    /** Takes the window out of its modal state unanswered, then runs finished. */
    void end()
    {
        // The token goes before the modal state ends, so that the callback this sets off finds it
        // expired and cannot end a later learn or reach a mapping already destroyed.
        token.reset();
        // With false the window counts as modal even when another modal component lies above it; a
        // window that has already ended its state is skipped.
        if (auto* shown = window.getComponent(); shown != nullptr && shown->isCurrentlyModal (false))
            shown->exitModalState (0);
        if (finished)
            finished();
    }

    std::weak_ptr<bool> alive() const { return token; }

private:
    // endLearnWindow destroys this object before it returns, so nothing may follow the call.
    void componentBeingDeleted (juce::Component&) override { owner.endLearnWindow(); }

    ControllerMapping& owner;
    juce::Component::SafePointer<juce::Component> window;
    juce::Component::SafePointer<juce::Component> source;
    std::function<void()> finished;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);
};

void ControllerMapping::runLearnWindow (juce::Component& window, juce::Component* source,
                                        std::function<void()> finished)
{
    // Overwriting the slot would destroy the old learn without running its finished.
    endLearnWindow();
    // The slot is filled before the modal state starts because the callback takes its weak token
    // from it.
    learnWindow = std::make_unique<LearnWindow> (*this, window, source, std::move (finished));
    window.enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [this, alive = learnWindow->alive()] (int)
                                {
                                    // The lambda holds a bare this; the token, reset before the
                                    // learn window object goes, is what shows that the mapping and
                                    // this learn are still there.
                                    if (!alive.expired())
                                        endLearnWindow();
                                }),
                            false);
}

void ControllerMapping::endLearnWindow()
{
    if (learnWindow == nullptr)
        return;
    // Taken out first: what finished runs may start another learn.
    const auto ending = std::move (learnWindow);
    // The local owner keeps the object alive until finished has returned, while the empty slot
    // makes a nested call return at once.
    ending->end();
}

ControllerMapping::~ControllerMapping()
{
    // A derived mapping ended it while its wiring was there; nothing is left to undo here.
    jassert (learnWindow == nullptr);
    learnWindow.reset();
    // Changes still waiting are dropped here, not written.
    cancelPendingUpdate();
    inputMappings->removeListener (this);
    // The input set was handed a plain pointer to the output set in setController, so it goes
    // first; the members' own order of destruction would be the reverse.
    inputMappings.reset();
    outputMappings.reset();
    controller = nullptr;
}

void ControllerMapping::sendControlState (const ControlState&) {}

XmlControllerDocument* ControllerMapping::loadableDocument() const
{
    if (controller == nullptr)
        return nullptr;

    // Null for no document, for one of another class and for one of another kind: a mapping of
    // kind 0 does not load a document of kind 1.
    auto* document = dynamic_cast<XmlControllerDocument*> (controller->getDocument());
    return document != nullptr && document->getKind() == getKind() ? document : nullptr;
}

void ControllerMapping::setController (const core::Ref<Controller>& newController)
{
    if (newController.get() == controller.get())
        return;

    // Edits not yet written back belong to the controller being left; one whose file was deleted is gone.
    if (isUpdatePending())
    {
        // Has to run before controller is replaced, because the write-back finds its document
        // through it. A writable document without a file has its pending changes cancelled;
        // otherwise the update runs now.
        auto* leaving = loadableDocument();
        if (leaving != nullptr && !leaving->isReadOnly() && leaving->getFile() == juce::File())
            cancelPendingUpdate();
        else
            handleUpdateNowIfNeeded();
    }

    controller = newController;

    if (auto* document = loadableDocument())
    {
        if (const auto* input = document->getInputMappings())
        {
            const Unheard unheard (*inputMappings, *this);
            inputMappings->readMappings (*input, translator());
            reportReadProblems (*document, "input", *inputMappings);
        }

        if (outputMappings != nullptr)
        {
            if (const auto* output = document->getOutputMappings())
            {
                outputMappings->readMappings (*output, translator());
                reportReadProblems (*document, "output", *outputMappings);
                // Sent only after the output mappings have been read, and not at all when the
                // document has none.
                outputMappings->sendDeviceEvent ("Startup", 0);
            }
            inputMappings->setOutputMappingSet (outputMappings.get());
        }
    }
    else
    {
        // Should clearing report a change, the write-back it schedules finds no loadable document
        // and ends there.
        inputMappings->clearMappings();

        if (outputMappings != nullptr)
        {
            // Goes out while the output mappings are still in the set. Moving straight from one
            // loadable controller to another does not pass here.
            outputMappings->sendDeviceEvent ("Shutdown", 0);
            outputMappings->clearMappings();
        }
    }

    controllerBound();
    notify (this, ControllerChangedNotification (controller));
}

void ControllerMapping::retryUnresolvedMappings (int stamp)
{
    if (controller == nullptr)
        return;

    {
        const Unheard unheard (*inputMappings, *this);
        inputMappings->retryUnresolvedMappings (stamp, translator());
    }

    // Needs no Unheard, as this mapping does not listen to the output set.
    if (outputMappings != nullptr)
        outputMappings->retryUnresolvedMappings (stamp, translator());
}

void ControllerMapping::mappingChanged (const EventMappingSet*)
{
    triggerAsyncUpdate();
}

void ControllerMapping::handleAsyncUpdate()
{
    auto* document = loadableDocument();
    if (document == nullptr)
        return;

    const auto input = inputMappings->writeMappings (translator());
    // Without an input element the output mappings are not written either, and the document stays
    // as it was.
    if (input == nullptr)
        return;

    document->setInputMappings (*input, true);

    if (outputMappings != nullptr)
    {
        // The output set gets the current feedback table before it is written, so that it does not
        // write with an older one.
        outputMappings->setFeedbackTable (inputMappings->getFeedbackTable());
        if (const auto output = outputMappings->writeMappings (translator()))
            document->setOutputMappings (*output, true);
    }
}

AliasTranslator& ControllerMapping::translator() const
{
    // Has no state, so one instance serves every mapping made without a translator.
    static NoAliases none;
    return aliasTranslator != nullptr ? *aliasTranslator : none;
}

} // namespace control
