/*
 * Gives scripts JavaScript objects that stand for layout components, singly or as named groups.
 * getComponentFunction looks a component up by name, makes an object from a cached template and
 * has ComponentObjectBindings tie it to a weak reference. The object's accessors find that
 * reference through its internal fields and touch the component on the message thread: reads wait
 * for the answer, while writes convert the script's value first and, text excepted, post the
 * change. A group object holds just its ids and looks the components up at each write. The
 * bindings must be attached to the isolate before either kind can be made.
 */
#include "skin/script/ScriptComponentObject.h"

#include "skin/script/V8ScriptEngine.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"

#include "control/ControlAddress.h"
#include "control/ControlValue.h"

#include <functional>

namespace maquillage
{

//==================================================================================================
// Bindings.

namespace
{
    // What field 0 of a component object holds, so that no other object is taken for one.
    int componentObjectMarker = 0;

    // The isolate's embedder slot that holds its engine's bindings.
    constexpr uint32_t kBindingsSlot = 0;
} // namespace

// The record behind one component object. It lives on the heap until V8 collects the object or
// clear() runs, whichever comes first. The list is linked both ways so that collected() can take a
// record out without searching, and owner is kept because that callback is handed nothing but the
// record.
struct ComponentObjectBindings::Binding
{
    juce::Component::SafePointer<LayoutComponent> component;
    // Weak once bind() has run, so it does not keep the script's object alive.
    v8::Global<v8::Object> handle;
    ComponentObjectBindings* owner = nullptr;
    Binding* previous = nullptr;
    Binding* next = nullptr;
};

// Global handles have to be reset while their isolate still exists, so the bindings must be
// destroyed or cleared before the isolate is disposed of.
ComponentObjectBindings::~ComponentObjectBindings()
{
    clear();
}

// Expects an object made from the component shape, with two internal fields. Records are not
// shared: a script that asks twice for the same name gets two different objects, each with a
// record of its own.
void ComponentObjectBindings::bind (v8::Isolate* isolate, v8::Local<v8::Object> object,
                                    juce::Component::SafePointer<LayoutComponent> component)
{
    auto* binding = new Binding();
    binding->component = std::move (component);
    binding->owner = this;
    binding->next = first;

    if (first != nullptr)
        first->previous = binding;

    first = binding;
    ++count;

    binding->handle.Reset (isolate, object);
    // With kParameter the callback is handed the record and not the object, which can no longer be
    // reached by then.
    binding->handle.SetWeak (binding, &ComponentObjectBindings::collected, v8::WeakCallbackType::kParameter);
    // V8 demands aligned pointers in these fields, which the addresses of an int variable and of a
    // heap record both are. Field 0 gets the marker that componentOf() tests before it casts field
    // 1.
    object->SetAlignedPointerInInternalField (0, &componentObjectMarker);
    object->SetAlignedPointerInInternalField (1, binding);
}

// The order of the tests matters: V8 treats reading an internal field that an object lacks as a
// fatal error, and the cast of field 1 is right only when field 0 holds the marker. A group object
// has a single field, so it gives null. The pointer returned leads into the record, which goes
// when the object is collected, so callers copy the weak reference into any work they hand to the
// message thread.
const juce::Component::SafePointer<LayoutComponent>*
ComponentObjectBindings::componentOf (v8::Local<v8::Object> object)
{
    if (object.IsEmpty() || object->InternalFieldCount() != 2 ||
        object->GetAlignedPointerFromInternalField (0) != &componentObjectMarker)
        return nullptr;

    auto* binding = static_cast<Binding*> (object->GetAlignedPointerFromInternalField (1));
    return binding != nullptr ? &binding->component : nullptr;
}

// Runs during garbage collection, in V8's first pass, where the handle must be reset and other V8
// calls are not allowed. That is why it does nothing beyond unlinking and deleting the record.
void ComponentObjectBindings::collected (const v8::WeakCallbackInfo<Binding>& info)
{
    auto* binding = info.GetParameter();
    auto& owner = *binding->owner;

    // A record without a predecessor is the head of the list, so the owner's pointer has to move
    // on instead.
    if (binding->previous != nullptr)
        binding->previous->next = binding->next;
    else
        owner.first = binding->next;

    if (binding->next != nullptr)
        binding->next->previous = binding->previous;

    --owner.count;
    binding->handle.Reset();
    delete binding;
}

void ComponentObjectBindings::clear()
{
    while (first != nullptr)
    {
        auto* binding = first;
        first = binding->next;
        // Resetting the handle also cancels its weak callback, which would otherwise be handed a
        // deleted record later.
        binding->handle.Reset();
        delete binding;
    }

    count = 0;

    // The templates' handles belong to the same isolate and have to go with it. The next call of
    // shape() would build them anew.
    for (auto& made : shapes)
        made.Reset();
}

// The fill function runs only when a kind is asked for the first time, or the first time after
// clear(). Whatever it puts into the template, the callback data included, therefore holds for the
// later objects of that kind too.
v8::Local<v8::ObjectTemplate>
ComponentObjectBindings::shape (v8::Isolate* isolate, Shape kind,
                                const std::function<void (v8::Local<v8::ObjectTemplate>)>& fill)
{
    auto& kept = shapes[static_cast<size_t> (kind)];

    if (!kept.IsEmpty())
        return kept.Get (isolate);

    auto made = v8::ObjectTemplate::New (isolate);
    fill (made);
    kept.Reset (isolate, made);
    return made;
}

ComponentObjectBindings* ComponentObjectBindings::of (v8::Isolate* isolate)
{
    return isolate != nullptr ? static_cast<ComponentObjectBindings*> (isolate->GetData (kBindingsSlot))
                              : nullptr;
}

// The isolate keeps a bare pointer and takes no ownership. Attaching other bindings replaces
// these, and once these are destroyed of() must not be used on the isolate until others are
// attached.
void ComponentObjectBindings::attachTo (v8::Isolate* isolate)
{
    if (isolate != nullptr)
        isolate->SetData (kBindingsSlot, this);
}

//==================================================================================================
// Accessors. Reads are answered from the message thread (at once while it waits for the script); writes
// convert the value here and post the change, which reaches the component only while it is alive.

namespace
{
    using Component = juce::Component::SafePointer<LayoutComponent>;
    using ReadInfo = v8::PropertyCallbackInfo<v8::Value>;
    using WriteInfo = v8::PropertyCallbackInfo<void>;
    using Read = juce::var (*) (LayoutComponent&);

    // The manager travels as a v8::External in the callback data, which the two functions that
    // make objects pass on to their accessors. The kind is tested first because casting any other
    // value to External is invalid.
    template <typename Info> GuiActionManager* managerOf (const Info& info)
    {
        auto data = info.Data();
        return data.IsEmpty() || !data->IsExternal()
                   ? nullptr
                   : static_cast<GuiActionManager*> (data.template As<v8::External>()->Value());
    }

    // Null when there is no manager or the manager has no layout. The accessors then return early,
    // so a read gives undefined and a write has no effect.
    template <typename Info> LayoutManager* layoutOf (const Info& info)
    {
        auto* manager = managerOf (info);
        return manager != nullptr ? manager->getLayoutManager() : nullptr;
    }

    // Makes V8 values, so it has to run on the script's thread, after the message thread has
    // answered. A var of another kind, such as the void one that stands for a deleted component,
    // sets nothing, and the script reads undefined.
    void setResult (const ReadInfo& info, const juce::var& value)
    {
        auto* isolate = info.GetIsolate();

        if (value.isBool())
            info.GetReturnValue().Set (static_cast<bool> (value));
        else if (value.isInt())
            info.GetReturnValue().Set (static_cast<int> (value));
        else if (value.isString())
            if (v8::Local<v8::String> text; V8ScriptEngine::toV8 (isolate, value.toString()).ToLocal (&text))
                info.GetReturnValue().Set (text);
    }

    // The reader is a template argument because V8 takes a plain function pointer, which leaves no
    // room for a captured one. The lambda copies the weak reference, not the pointer into the
    // record, and resolves it only on the message thread, where the component cannot be deleted
    // between the test and the read.
    template <Read read> void readWith (v8::Local<v8::String>, const ReadInfo& info)
    {
        auto* layout = layoutOf (info);
        auto* component = ComponentObjectBindings::componentOf (info.Holder());

        if (layout == nullptr || component == nullptr)
            return;

        setResult (info, layout->answerOnMessageThread<juce::var> (
                             [component = *component]() -> juce::var
                             {
                                 auto* node = component.getComponent();
                                 return node != nullptr ? read (*node) : juce::var();
                             },
                             {}));
    }

    /** Posts the change to the message thread, where it reaches the component if it is still there. */
    void change (const WriteInfo& info, std::function<void (LayoutManager&, LayoutComponent&)> work)
    {
        auto* layout = layoutOf (info);
        auto* component = ComponentObjectBindings::componentOf (info.Holder());

        if (layout == nullptr || component == nullptr)
            return;

        // What the work needs is copied or moved into it, because the callback info and the V8
        // values are valid only until the callback returns. Writers must therefore convert the
        // value before they call this function, not inside their lambda.
        layout->runOnMessageThread (
            [layout, component = *component, work = std::move (work)]
            {
                if (auto* node = component.getComponent())
                    work (*layout, *node);
            });
    }

    //==============================================================================================
    // Conversions of written values.

    juce::String textOf (const WriteInfo& info, v8::Local<v8::Value> value)
    {
        return V8ScriptEngine::toText (info.GetIsolate(), value);
    }

    int integerOf (const WriteInfo& info, v8::Local<v8::Value> value)
    {
        return V8ScriptEngine::toInt32 (info.GetIsolate(), value);
    }

    /** A string is read as the position text ("" leaves it unset); anything else is ToInt32 pixels, but
        undefined leaves a bound (min or max) unset. */
    LayoutPosition positionOf (const WriteInfo& info, v8::Local<v8::Value> value, bool bound)
    {
        LayoutPosition position;

        // Only a bound can be taken away like this: minX = undefined unsets the limit, while x =
        // undefined goes on to ToInt32 and becomes 0 pixels.
        if (bound && value->IsUndefined())
            return position;

        if (value->IsString())
            position = textOf (info, value);
        else
            position = integerOf (info, value);

        return position;
    }

    /** A string is read by its leading integer, anything else by ToInt32; always set. */
    LayoutInt styleIntegerOf (const WriteInfo& info, v8::Local<v8::Value> value)
    {
        // The string "12px" gives 12, and so does the number 12.9, which ToInt32 cuts off.
        LayoutInt number;

        if (value->IsString())
            number = textOf (info, value);
        else
            number = integerOf (info, value);

        return number;
    }

    //==============================================================================================
    // Reads.

    juce::var readText (LayoutComponent& node)
    {
        return node.getText();
    }

    juce::var readTooltip (LayoutComponent& node)
    {
        return node.getTooltip();
    }

    juce::var readVisible (LayoutComponent& node)
    {
        return node.describedStyle.visible.getValue();
    }

    juce::var readEnabled (LayoutComponent& node)
    {
        return node.isEnabled();
    }

    // A control value of any kind other than logic reads as false, so the script gets a boolean
    // for as long as the component exists.
    juce::var readActive (LayoutComponent& node)
    {
        const auto value = node.getControlValue ({});
        return value.isLogic() && value.getLogic();
    }

    // A value of another kind reads as 0, which a script cannot tell from a real integer 0.
    juce::var readValue (LayoutComponent& node)
    {
        const auto value = node.getControlValue ({});
        return value.isInteger() ? static_cast<int> (value.getInteger()) : 0;
    }

    // Reads what is displayed, while the matching properties are written through setters such as
    // setX by a posted change. What a script reads back right after a write need not equal what it
    // wrote.
    template <LayoutPosition LayoutComponentDisplayedStyle::*field>
    juce::var readDisplayed (LayoutComponent& node)
    {
        return (node.displayedStyle.*field).getValue();
    }

    // Colours and strings are given as text and everything else as an int, because setResult()
    // passes on only booleans, ints and strings.
    template <typename Value, Value LayoutComponentStyle::*field>
    juce::var readDescribed (LayoutComponent& node)
    {
        if constexpr (std::is_same_v<Value, LayoutColor> || std::is_same_v<Value, LayoutString>)
            return (node.describedStyle.*field).toString();
        else
            return static_cast<int> ((node.describedStyle.*field).getValue());
    }

    juce::var readScreenX (LayoutComponent& node)
    {
        return node.getScreenPosition().x;
    }

    juce::var readScreenY (LayoutComponent& node)
    {
        return node.getScreenPosition().y;
    }

    juce::var readViewportX (LayoutComponent& node)
    {
        return node.getViewportX();
    }

    juce::var readViewportY (LayoutComponent& node)
    {
        return node.getViewportY();
    }

    // For a property that can only be written: while the component exists, the script reads an
    // empty string instead of undefined.
    juce::var readNothing (LayoutComponent&)
    {
        return juce::String();
    }

    //==============================================================================================
    // Writes.

    void writeText (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        auto* layout = layoutOf (info);
        auto* component = ComponentObjectBindings::componentOf (info.Holder());

        if (layout == nullptr || component == nullptr)
            return;

        // The text is stored before the script goes on; the widget and the listeners hear of it on the
        // message thread.
        layout->answerOnMessageThread<bool> (
            [component = *component, text = textOf (info, value)]
            {
                if (auto* node = component.getComponent())
                    node->setText (text);

                // The answer itself is not used. Asking for one is what makes the script wait
                // until the text is stored.
                return true;
            },
            false);
    }

    void writeTooltip (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [text = textOf (info, value)] (LayoutManager&, LayoutComponent& node)
                { node.setTooltip (text); });
    }

    template <bool animate>
    void writeVisible (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        // BooleanValue follows JavaScript's own rule of truth: 0, "" and undefined hide the
        // component, but the string "false" is not empty and shows it. The enabled and active
        // properties convert in the same way.
        change (
            info,
            [visible = value->BooleanValue (info.GetIsolate())] (LayoutManager& layout, LayoutComponent& node)
            {
                if (auto* manager = layout.getGuiActionManager())
                    manager->setComponentVisible (&node, visible, animate);
            });
    }

    void writeEnabled (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [enabled = value->BooleanValue (info.GetIsolate())] (
                          LayoutManager&, LayoutComponent& node) { node.setEnabled (enabled); });
    }

    void writeOnDesktop (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [mode = styleIntegerOf (info, value).getValue()] (LayoutManager&, LayoutComponent& node)
                { node.setOnDesktop (mode, false); });
    }

    void writeActive (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (
            info, [active = value->BooleanValue (info.GetIsolate())] (LayoutManager&, LayoutComponent& node)
            { node.setControlValue ({}, control::ControlValue (control::ControlValue::logicTag, active)); });
    }

    // The value is converted to an integer whatever the script wrote, so "7" is handed over as the
    // integer 7. That matches readValue, which accepts no other kind.
    void writeValue (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info,
                [number = styleIntegerOf (info, value).getValue()] (LayoutManager&, LayoutComponent& node) {
                    node.setControlValue ({},
                                          control::ControlValue (control::ControlValue::integerTag, number));
                });
    }

    // A plain property and its animated twin, such as x and animatedX, share one setter and differ
    // only in the flag passed to it. The position is not read as a bound, so undefined means 0
    // here.
    template <void (LayoutComponent::*setter) (const LayoutPosition&, bool), bool animate>
    void writeMovingPosition (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [position = positionOf (info, value, false)] (LayoutManager&, LayoutComponent& node)
                { (node.*setter) (position, animate); });
    }

    // Reads the value as a bound, so writing undefined hands the setter an unset position.
    template <void (LayoutComponent::*setter) (const LayoutPosition&)>
    void writeBound (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [position = positionOf (info, value, true)] (LayoutManager&, LayoutComponent& node)
                { (node.*setter) (position); });
    }

    template <void (LayoutComponent::*setter) (const LayoutInt&)>
    void writeInteger (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [number = styleIntegerOf (info, value)] (LayoutManager&, LayoutComponent& node)
                { (node.*setter) (number); });
    }

    template <void (LayoutComponent::*setter) (const LayoutColor&)>
    void writeColour (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        LayoutColor colour;
        colour = textOf (info, value);
        change (info, [colour] (LayoutManager&, LayoutComponent& node) { (node.*setter) (colour); });
    }

    void writeBackgroundImage (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        LayoutString image;
        image = textOf (info, value);
        change (info, [image] (LayoutManager&, LayoutComponent& node) { node.setBackgroundImage (image); });
    }

    /** The x (or y) in the coordinates of the component's top-level window, made the described x (y) in
        pixels; a string, or a component in no window, changes nothing. */
    template <bool horizontal>
    void writeScreenPosition (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        // Tested before the conversion, since ToInt32 would turn a string such as "40" into 40 and
        // the component would be moved.
        if (value->IsString())
            return;

        change (info,
                [n = integerOf (info, value)] (LayoutManager&, LayoutComponent& node)
                {
                    auto* top = node.getTopLevelComponent();

                    if (top == nullptr || !top->isOnDesktop())
                        return;

                    const auto local = node.getLocalPoint (top, horizontal ? juce::Point<int> (n, 0)
                                                                           : juce::Point<int> (0, n));
                    LayoutPosition position;
                    position = horizontal ? local.x : local.y;

                    if (horizontal)
                        node.setX (position, false);
                    else
                        node.setY (position, false);
                });
    }

    // The animated viewport properties differ from the plain ones only in the duration they pass,
    // 300 against 0.
    template <bool horizontal, int durationMs>
    void writeViewport (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info,
                [position = styleIntegerOf (info, value).getValue()] (LayoutManager&, LayoutComponent& node)
                {
                    if (horizontal)
                        node.setViewportX (position, durationMs, {});
                    else
                        node.setViewportY (position, durationMs, {});
                });
    }

    void writeDropHighlightClass (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        change (info, [classes = textOf (info, value)] (LayoutManager& layout, LayoutComponent& node)
                { layout.setDropHighlightClass (&node, classes); });
    }

    //==============================================================================================

    struct Accessor
    {
        const char* name;
        v8::AccessorGetterCallback read;
        v8::AccessorSetterCallback write;
    };

    using S = LayoutComponentStyle;
    using D = LayoutComponentDisplayedStyle;
    using L = LayoutComponent;

    // Each of these is the address of a readWith instance made for one field of the style, so the
    // table below can hold plain function pointers and needs no state of its own.
    template <LayoutInt S::*field>
    constexpr auto describedInteger = &readWith<readDescribed<LayoutInt, field>>;
    template <LayoutPosition S::*field>
    constexpr auto describedPosition = &readWith<readDescribed<LayoutPosition, field>>;
    template <LayoutColor S::*field>
    constexpr auto describedColour = &readWith<readDescribed<LayoutColor, field>>;

    /** The accessors of a component object, in registration order. */
    const Accessor accessors[] = {
        {"text", readWith<readText>, writeText},
        {"tooltip", readWith<readTooltip>, writeTooltip},
        {"visible", readWith<readVisible>, writeVisible<false>},
        {"animateVisible", readWith<readVisible>, writeVisible<true>},
        {"enabled", readWith<readEnabled>, writeEnabled},
        {"isOnDesktop", describedInteger<&S::isOnDesktop>, writeOnDesktop},
        {"desktopFlags", describedInteger<&S::desktopFlags>, writeInteger<&L::setDesktopFlags>},
        {"active", readWith<readActive>, writeActive},
        {"value", readWith<readValue>, writeValue},
        {"x", readWith<readDisplayed<&D::x>>, writeMovingPosition<&L::setX, false>},
        {"animatedX", readWith<readDisplayed<&D::x>>, writeMovingPosition<&L::setX, true>},
        {"minX", describedPosition<&S::minX>, writeBound<&L::setMinX>},
        {"maxX", describedPosition<&S::maxX>, writeBound<&L::setMaxX>},
        {"xRelativeToScreen", readWith<readScreenX>, writeScreenPosition<true>},
        {"y", readWith<readDisplayed<&D::y>>, writeMovingPosition<&L::setY, false>},
        {"animatedY", readWith<readDisplayed<&D::y>>, writeMovingPosition<&L::setY, true>},
        {"minY", describedPosition<&S::minY>, writeBound<&L::setMinY>},
        {"maxY", describedPosition<&S::maxY>, writeBound<&L::setMaxY>},
        {"yRelativeToScreen", readWith<readScreenY>, writeScreenPosition<false>},
        {"width", readWith<readDisplayed<&D::width>>, writeMovingPosition<&L::setWidth, false>},
        {"animatedWidth", readWith<readDisplayed<&D::width>>, writeMovingPosition<&L::setWidth, true>},
        {"minWidth", describedPosition<&S::minWidth>, writeBound<&L::setMinWidth>},
        {"maxWidth", describedPosition<&S::maxWidth>, writeBound<&L::setMaxWidth>},
        {"height", readWith<readDisplayed<&D::height>>, writeMovingPosition<&L::setHeight, false>},
        {"animatedHeight", readWith<readDisplayed<&D::height>>, writeMovingPosition<&L::setHeight, true>},
        {"minHeight", describedPosition<&S::minHeight>, writeBound<&L::setMinHeight>},
        {"maxHeight", describedPosition<&S::maxHeight>, writeBound<&L::setMaxHeight>},
        {"marginTop", describedInteger<&S::marginTop>, writeInteger<&L::setMarginTop>},
        {"marginBottom", describedInteger<&S::marginBottom>, writeInteger<&L::setMarginBottom>},
        {"marginLeft", describedInteger<&S::marginLeft>, writeInteger<&L::setMarginLeft>},
        {"marginRight", describedInteger<&S::marginRight>, writeInteger<&L::setMarginRight>},
        {"viewportX", readWith<readViewportX>, writeViewport<true, 0>},
        {"animateViewportX", readWith<readViewportX>, writeViewport<true, 300>},
        {"viewportY", readWith<readViewportY>, writeViewport<false, 0>},
        {"animateViewportY", readWith<readViewportY>, writeViewport<false, 300>},
        {"paddingTop", describedInteger<&S::paddingTop>, writeInteger<&L::setPaddingTop>},
        {"paddingBottom", describedInteger<&S::paddingBottom>, writeInteger<&L::setPaddingBottom>},
        {"paddingLeft", describedInteger<&S::paddingLeft>, writeInteger<&L::setPaddingLeft>},
        {"paddingRight", describedInteger<&S::paddingRight>, writeInteger<&L::setPaddingRight>},
        {"borderColor", describedColour<&S::borderColor>, writeColour<&L::setBorderColor>},
        {"borderColorOver", describedColour<&S::borderColorOver>, writeColour<&L::setBorderColorOver>},
        {"backgroundColor", describedColour<&S::backgroundColor>, writeColour<&L::setBackgroundColor>},
        {"backgroundColorActive", describedColour<&S::backgroundColorActive>,
         writeColour<&L::setBackgroundColorActive>},
        {"backgroundOverlayColor", describedColour<&S::backgroundOverlayColor>,
         writeColour<&L::setBackgroundOverlayColor>},
        {"backgroundOverlayColorActive", describedColour<&S::backgroundOverlayColorActive>,
         writeColour<&L::setBackgroundOverlayColorActive>},
        {"backgroundImage", readWith<readDescribed<LayoutString, &S::backgroundImage>>, writeBackgroundImage},
        {"dropHighlightClass", readWith<readNothing>, writeDropHighlightClass},
    };

    // Adding or removing a row stops the build until this number is changed too, which catches a
    // row lost by accident.
    static_assert (std::size (accessors) == 47);

    //==============================================================================================
    // The group object.

    void readGroupVisible (v8::Local<v8::String>, const ReadInfo& info)
    {
        // A group keeps no state of its own, so the answer is true even when its components are
        // hidden or none exists.
        info.GetReturnValue().Set (true);
    }

    void writeGroupVisible (v8::Local<v8::String>, v8::Local<v8::Value> value, const WriteInfo& info)
    {
        auto* isolate = info.GetIsolate();
        auto context = isolate->GetCurrentContext();
        auto* layout = layoutOf (info);
        v8::Local<v8::String> key;
        v8::Local<v8::Value> ids;

        // "ids" is read at every write, so a script may retarget the group or disable it.
        if (layout == nullptr || !V8ScriptEngine::toV8 (isolate, "ids").ToLocal (&key) ||
            !info.Holder()->Has (context, key).FromMaybe (false) ||
            !info.Holder()->Get (context, key).ToLocal (&ids))
            return;

        // The id and the flag are converted here, where V8 values may be used. The name is looked
        // up only when the posted work runs, so the change reaches the components that bear it at
        // that time, however many there are; with none, nothing happens.
        layout->runOnMessageThread (
            [layout, id = V8ScriptEngine::toText (isolate, ids), visible = value->BooleanValue (isolate)]
            {
                auto* manager = layout->getGuiActionManager();

                for (auto* node : layout->getComponentsByName (id))
                    if (manager != nullptr)
                        manager->setComponentVisible (node, visible, false);
            });
    }
} // namespace

//==================================================================================================

void getComponentFunction (const v8::FunctionCallbackInfo<v8::Value>& call)
{
    auto* isolate = call.GetIsolate();
    auto* manager = V8ScriptEngine::managerOf (call);
    auto* layout = manager != nullptr ? manager->getLayoutManager() : nullptr;
    auto* bindings = ComponentObjectBindings::of (isolate);

    // With no return value set, the script gets undefined. The same holds further down when no
    // component has the name.
    if (layout == nullptr || bindings == nullptr)
        return;

    // Whether the name was found is kept apart from the weak reference, which may become null
    // before the object is made. The script then still gets an object, but its reads give
    // undefined and its writes do nothing.
    struct Found
    {
        Component component;
        bool exists = false;
    };

    // The weak reference is made where the component cannot go meanwhile: on the message thread, or here
    // while it waits for this script (the query reads the table itself, as the answer is already given
    // under the rule of the message thread).
    const auto found = layout->answerOnMessageThread<Found> (
        [layout, id = V8ScriptEngine::toText (isolate, call[0])]
        {
            // Several components may share a name; the object stands for the first of them.
            const auto nodes = layout->getComponentsByName (id);
            return nodes.isEmpty() ? Found() : Found{Component (nodes.getFirst()), true};
        },
        {});

    if (!found.exists)
        return;

    auto context = isolate->GetCurrentContext();
    auto shape = bindings->shape (
        isolate, ComponentObjectBindings::Shape::component,
        [&] (v8::Local<v8::ObjectTemplate> made)
        {
            // One field for the marker and one for the record, as bind() writes them and
            // componentOf() expects them.
            made->SetInternalFieldCount (2);

            for (auto& accessor : accessors)
                if (v8::Local<v8::String> name; V8ScriptEngine::toV8 (isolate, accessor.name).ToLocal (&name))
                    made->SetAccessor (name, accessor.read, accessor.write, call.Data());
        });
    v8::Local<v8::Object> object;

    if (!shape->NewInstance (context).ToLocal (&object))
        return;

    // Has to come before the object is handed out, because its accessors find the component only
    // through the fields set here.
    bindings->bind (isolate, object, found.component);
    call.GetReturnValue().Set (object);
}

// Unlike getComponentFunction, this does not look the name up: the script gets an object even if
// no component bears the name, and components created later are still found when visible is
// written.
void getComponentsFunction (const v8::FunctionCallbackInfo<v8::Value>& call)
{
    auto* isolate = call.GetIsolate();
    auto* bindings = ComponentObjectBindings::of (isolate);

    if (V8ScriptEngine::managerOf (call) == nullptr || bindings == nullptr)
        return;

    auto context = isolate->GetCurrentContext();
    v8::Local<v8::String> visible, ids, id;
    v8::Local<v8::Object> object;

    // The argument is stored as text, so a script that passes the number 5 gets a group whose ids
    // is "5".
    if (!V8ScriptEngine::toV8 (isolate, "visible").ToLocal (&visible) ||
        !V8ScriptEngine::toV8 (isolate, "ids").ToLocal (&ids) ||
        !V8ScriptEngine::toV8 (isolate, V8ScriptEngine::toText (isolate, call[0])).ToLocal (&id))
        return;

    auto shape =
        bindings->shape (isolate, ComponentObjectBindings::Shape::group,
                         [&] (v8::Local<v8::ObjectTemplate> made)
                         {
                             made->SetInternalFieldCount (1);
                             made->SetAccessor (visible, readGroupVisible, writeGroupVisible, call.Data());
                         });

    if (!shape->NewInstance (context).ToLocal (&object))
        return;

    // Holds no record, since a group is not tied to components. With its single field the object
    // fails the count test in componentOf(), so it is never taken for a component object.
    object->SetAlignedPointerInInternalField (0, nullptr);

    // Setting a property can fail, for example when the script is being terminated. The object is
    // then not returned, as a group without ids could not find its components.
    if (object->Set (context, ids, id).FromMaybe (false))
        call.GetReturnValue().Set (object);
}

} // namespace maquillage
