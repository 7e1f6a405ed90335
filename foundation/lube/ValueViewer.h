#pragma once

#include "foundation/lube/Surface.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/ValueListener.h"

#include "foundation/core/Empty.h"
#include "foundation/core/Ref.h"
#include "foundation/core/Viewer.h"

namespace lube
{

/** The base of the read-only components that show one lube::Value and follow its changes. While it views
    a value it holds a reference to it and listens to it; a change of the value's type views it again, so
    a viewer that cannot show the new type lets go of it. Message thread only (a viewed value is changed
    on the message thread). */
class ValueViewer : public core::Viewer<Value, ValueListener, core::Empty>, public virtual Surface
{
public:
    /** Views nothing. Message thread only. */
    ValueViewer() = default;

    /** Stops listening to the viewed value and releases it; the hooks are not called. Message thread
        only. */
    ~ValueViewer() override;

    /** Views the value again (through a copy of the reference, which view releases first). Message thread
        only. */
    void valueTypeChanged (const Value* value) override;

    /** Lets go of the value viewed so far (valueHidden), then views the given one when it is not empty and
        canView accepts it: keeps it, listens to it, calls valueShown and answers true. Message thread
        only. */
    bool view (const core::Ref<Value>& value) override;

    /** Whether the viewer can show the value; false in the base. Message thread only. */
    virtual bool canView (const Value* value) const;

    /** Called after a value was attached; nothing in the base. Message thread only. */
    virtual void valueShown() {}
    /** Called after the value was let go; nothing in the base. Message thread only. */
    virtual void valueHidden() {}

    /** The viewed value; empty while nothing is viewed. Message thread only. */
    const core::Ref<Value>& getViewedValue() const noexcept { return viewed; }

private:
    core::Ref<Value> viewed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueViewer)
};

} // namespace lube
