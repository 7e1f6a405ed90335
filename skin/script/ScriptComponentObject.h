#pragma once

#include "skin/tree/LayoutComponent.h"

#include <v8.h>

#include <memory>

namespace maquillage
{

/** The components that a script's component objects stand for, each held by a weak reference, so that an
    object whose component the tree deleted reads undefined and ignores writes. A binding goes when V8
    collects its object, the rest when the engine goes. Script thread. */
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

    /** Frees every binding; the objects left read undefined from then on. */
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

    JUCE_DECLARE_NON_COPYABLE (ComponentObjectBindings)
};

/** The script functions "getComponent" (a component object with its 47 accessors) and "getComponents" (a
    group object with "visible" and "ids"). Script thread. */
void getComponentFunction (const v8::FunctionCallbackInfo<v8::Value>& call);
void getComponentsFunction (const v8::FunctionCallbackInfo<v8::Value>& call);

} // namespace maquillage
