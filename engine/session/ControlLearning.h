#pragma once

#include "engine/session/LearningMidiSetup.h"
#include "engine/session/LearningSkin.h"

#include "engine/core/EngineServices.h"

#include "control/ControlAddress.h"
#include "control/Controlled.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace torvane_engine
{

class ControlLearningLayer;
class DeviceMapper;

/** Controller-learn mode under (34, 1) "ControlLearning": switched on, it picks the plugged MIDI controller
    to learn from, makes its document editable and shows the learning layer over the skin; the layer asks it
    to learn the address of the widget the mouse rests on, and the controller's next event becomes that
    control's mapping. It also counts the plugged controllers. Owns the layer: takes it off the body and
    deletes it when destroyed. */
class ControlLearning : public LearningSkin::Listener,
                        public control::Controlled,
                        public LearningMidiSetup::ChangeReceiver,
                        public juce::MessageListener
{
public:
    /** The family and device of control learning. */
    static constexpr uint32_t kFamily = 34;
    static constexpr uint32_t kDevice = 1;

    /** The control ids. */
    struct Ids
    {
        static constexpr uint32_t showLayer = 1;
        static constexpr uint32_t pluggedCount = 2;
    };

    /** The modal prompts of learn mode; the default one shows JUCE's message box and pop-up menu. Both
        return at once (no modal loop of their own: a plug-in's host may delete the program while one is
        up); deleting the prompts takes down what they put up, and no answer comes after that. */
    class Prompts
    {
    public:
        virtual ~Prompts() = default;

        /** A modal information box with one button. Message thread. */
        virtual void showMessage (const juce::String& title, const juce::String& text) = 0;

        /** A modal menu of the names (item ids 1..n); chosen later gets the chosen id, 0 when dismissed,
            on the message thread, unless the prompts went first. Message thread. */
        virtual void chooseFrom (const juce::StringArray& names, std::function<void (int)> chosen) = 0;
    };

    /** Registers with the skin, makes the layer and registers under (34, 1) with the control centre (when
        there is one) and the mapper. Without a skin or set-up those parts stay idle. Message thread. */
    explicit ControlLearning (DeviceMapper& deviceMapper, LearningSkin* skin = LearningSkin::getInstance(),
                              LearningMidiSetup* midiSetup = LearningMidiSetup::getInstance(),
                              std::unique_ptr<Prompts> prompts = nullptr);

    /** Disconnects from the set-up, takes the layer off the body and deletes it. Message thread. */
    ~ControlLearning() override;

    /** Follows the MIDI set-up's changes; true once connected. Message thread, once. */
    bool connectToMidiSetup();

    /** Whether connectToMidiSetup connected. Message thread. */
    bool isConnectedToMidiSetup() const noexcept { return connected; }

    /** Switches learn mode on or off; off the message thread the switch is carried there. With several
        controllers plugged, learn mode comes on once one is chosen from the menu. Any thread. */
    virtual void setLearning (bool on);

    /** Whether the layer is showing. Message thread. */
    virtual bool isLearning() const;

    /** The program's services, from the mapper given at construction. Any thread. */
    EngineServices& getServices() const noexcept { return services; }

    /** The last counted number of plugged controllers. Any thread. */
    virtual int getPluggedControllerCount() const;

    /** Learns the control at the address text for the selected controller (empty texts cancel a waiting
        learn; text that is no address is a cancel too). The learn runs over the layer's modal state (no
        loop of its own) and ends with it; a new address while one is under way ends it and learns the new
        one. Deleting this object ends the learn under way. Message thread. */
    void learnControl (const juce::String& addressText, const juce::String& hint);

    /** The plugged controller mappings, counted afresh in the set-up's order. Any thread. */
    int countPluggedControllers() const;

    /** The plugged mapping at that position, or null. Any thread. */
    core::Ref<LearnableControllerMapping> getPluggedControllerMapping (int index) const;

    /** Whether a learn is under way (from its start until its end comes back). Message thread. */
    bool isLearnUnderway() const noexcept { return underway != nullptr; }

    /** The controller mapping being learnt from, or null. Message thread. */
    const core::Ref<LearnableControllerMapping>& getSelectedMapping() const noexcept { return selected; }

    /** The address the current learn targets. Message thread. */
    const control::ControlAddress& getLearnAddress() const noexcept { return learnAddress; }

    /** The learning layer. Message thread. */
    ControlLearningLayer& getLayer() const noexcept { return *layer; }

    /** Recounts the plugged controllers after a set-up change. The thread that fires the change. */
    void process() override;

    /** Adds the layer in front of the new body's children. Message thread. */
    void layoutInitializationComplete() override;

    /** Takes the layer off the body before the skin is rebuilt. Message thread. */
    void layoutWillBeReInitialized() override;

private:
    void handleMessage (const juce::Message& message) override;
    void updatePluggedControllers();
    void makeControllerEditable();
    void showLayer (bool on);
    void startLearn();
    void learnEnded();
    void post (uint32_t id, const control::ControlValue& value) const;
    static bool isPluggedMapping (const LearnableControllerMapping& mapping);

    EngineServices& services;
    LearningSkin* skin;
    LearningMidiSetup* midiSetup;
    std::unique_ptr<Prompts> prompts;
    std::unique_ptr<ControlLearningLayer> layer;
    core::Ref<LearnableControllerMapping> selected;
    control::ControlAddress learnAddress;
    control::ControlAddress underwayAddress;
    std::unique_ptr<LearnableControllerMapping::Learn> underway;
    juce::String learnHint;
    std::atomic<int> pluggedCount{0};
    bool connected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlLearning)
};

} // namespace torvane_engine
