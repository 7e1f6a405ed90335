#pragma once

#include "skin/tree/LayoutComponent.h"

#include <v8.h>

#include <array>
#include <functional>
#include <memory>

namespace maquillage
{

/** The components that a script's component objects stand for, each held by a weak reference, so that an
    object whose component the tree deleted reads undefined and ignores writes. A binding goes when V8
    collects its object, the rest when the engine goes. It also keeps the object templates that the script
    functions make their objects from, one of each kind per context. Script thread. */
class ComponentObjectBindings
{
public:
    ComponentObjectBindings() = default;

    /** Frees every binding left. */
    ~ComponentObjectBindings();

    /** Binds the object (two internal fields) to the component: field 0 marks it as a component object,
        field 1 holds the binding, freed once V8 collects the object. */
    void bind (v8::Isolate* isolate, v8::Local<v8::Object> object,
               juce::Component::SafePointer<LayoutComponent> component);

    /** The component of the object, by weak reference; null for an object that is not a component
        object. Only the message thread (or a caller while it waits for the script) may look through it. */
    static const juce::Component::SafePointer<LayoutComponent>* componentOf (v8::Local<v8::Object> object);

    /** The kinds of object the script functions hand out. */
    enum class Shape
    {
        component,
        group,
        dataSource
    };

    /** The template of the kind: made by fill on an empty template with its first use, then kept until
        clear, so that a call makes no template of its own (V8 never frees one). */
    v8::Local<v8::ObjectTemplate> shape (v8::Isolate* isolate, Shape kind,
                                         const std::function<void (v8::Local<v8::ObjectTemplate>)>& fill);

    /** Frees every binding and template; the objects left read undefined from then on. */
    void clear();

    /** How many bindings are alive. */
    int size() const noexcept { return count; }

    /** The bindings of the isolate's engine, or null. */
    static ComponentObjectBindings* of (v8::Isolate* isolate);

    /** Makes these the bindings of the isolate (null: none). */
    void attachTo (v8::Isolate* isolate);

private:
    struct Binding;
    static void collected (const v8::WeakCallbackInfo<Binding>& info);

    Binding* first = nullptr; // a list through the bindings alive
    int count = 0;
    std::array<v8::Global<v8::ObjectTemplate>, 3> shapes;

    JUCE_DECLARE_NON_COPYABLE (ComponentObjectBindings)
};

/** The script functions "getComponent" (a component object with its 47 accessors) and "getComponents" (a
    group object with "visible" and "ids"). Script thread. */
void getComponentFunction (const v8::FunctionCallbackInfo<v8::Value>& call);
void getComponentsFunction (const v8::FunctionCallbackInfo<v8::Value>& call);

} // namespace maquillage
