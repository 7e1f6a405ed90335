/*
 * Solves the skin's layout, turning described styles (fixed, percentage, text, children or auto
 * sizes) into displayed bounds, and files nodes by address and alias. layoutComponent works from
 * the parent down: it resolves a node's size and position, records them in the displayed style,
 * then visits the children, which read the parent's recorded size. Sizes needed out of turn come
 * from computeWidth and computeHeight, which call each other and the survey helpers under a
 * per-thread cycle guard. A pass number stamped on displayed values tells sizes of the present
 * pass from older ones. A resize of the body starts a new pass.
 */
#include "skin/layout/LayoutManager.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/tools/DebugBodyProxyComponent.h"
#include "skin/tools/DeveloperWindow.h"
#include "skin/tools/LayoutDebugWindow.h"

#include "skin/layout/SkinManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "control/ControlAddress.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace maquillage
{
namespace
{
    constexpr int kFadeMs = 300;
    constexpr int kDefaultDesktopFlags = 137;

    // The values index the axes table below, so both must keep the same order.
    enum Axis
    {
        horizontal,
        vertical
    };

    // The sizes being computed on this thread: a size asked for again while it is being computed is a cycle
    // (a width in H units of a height in W units, say), which gives 0 for that pass.
    thread_local std::vector<std::pair<const LayoutComponent*, Axis>> sizesInProgress;

    // Marks one size as being computed for as long as the guard lives. Guards are local variables
    // and so end in reverse order, which is why removing the last entry takes off this guard's
    // own; a guard that met a cycle added nothing and must remove nothing.
    class CycleGuard
    {
    public:
        CycleGuard (const LayoutComponent* component, Axis axis) : entry (component, axis)
        {
            cycle =
                std::find (sizesInProgress.begin(), sizesInProgress.end(), entry) != sizesInProgress.end();

            if (!cycle)
                sizesInProgress.push_back (entry);
        }

        ~CycleGuard()
        {
            if (!cycle)
                sizesInProgress.pop_back();
        }

        bool isCycle() const noexcept { return cycle; }

    private:
        std::pair<const LayoutComponent*, Axis> entry;
        bool cycle = false;
    };

    // Cuts the fraction off toward zero, 33.9 to 33 and -33.9 to -33. A division by zero or other
    // non-finite value becomes 0, since converting it to int has no defined result.
    int truncated (float value)
    {
        if (!std::isfinite (value))
            return 0;

        return (int)juce::jlimit ((float)std::numeric_limits<int>::min(),
                                  (float)std::numeric_limits<int>::max(), std::trunc (value));
    }

    // The product is taken in 64 bits, as a percentage times a large reference can pass the range
    // of int. 50 percent of 333 is 16650 / 100 = 166.5, cut to 166.
    int percentOf (int value, int reference)
    {
        return truncated ((float)((juce::int64)value * reference) / 100.0f);
    }

    // Tells whether a child uses space in its parent: a hidden one, or one with a desktop window
    // of its own, does not. The children's sum and the auto share both start from this test, so
    // they agree on which nodes count.
    bool takesPart (const LayoutComponent& child)
    {
        const auto& style = child.describedStyle;
        return style.visible.getValue() && (!style.isOnDesktop.isSet() || style.isOnDesktop.getValue() == 0);
    }

    // A size already displayed is preferred, whichever pass it comes from; computing is the
    // fallback for a node that has not been laid out yet.
    int displayedOrComputedWidth (int pass, LayoutComponent* component)
    {
        if (component == nullptr)
            return 0;

        return component->displayedStyle.width.isSet() ? component->displayedStyle.width.getValue()
                                                       : LayoutManager::computeWidth (pass, component);
    }

    int displayedOrComputedHeight (int pass, LayoutComponent* component)
    {
        if (component == nullptr)
            return 0;

        return component->displayedStyle.height.isSet() ? component->displayedStyle.height.getValue()
                                                        : LayoutManager::computeHeight (pass, component);
    }

    // A relative font height refers to the number in the described height, so 50 percent with a
    // height of 20 measures at 10.
    int textWidthOf (const LayoutComponent& component, const juce::String& text)
    {
        const auto& style = component.describedStyle;
        return LayoutManager::getTextWidth (
            text, LayoutManager::resolvePosition (style.fontHeight, style.height.getValue()),
            style.fontStyle.getValue());
    }

    void notifyLaidOut (LayoutComponent& component)
    {
        if (auto* behaviour = component.getBehaviour())
            behaviour->layoutUpdated();
    }

    // Writes the value and then its pass, by which computeWidth and computeHeight decide whether
    // the size of the other side can be reused.
    void stamp (LayoutPosition& position, int value, int pass)
    {
        position = value;
        position.setLayoutPass (pass);
    }

    // The share of a parent's free space that one auto-sized child gets; both axes share the arithmetic.
    struct AutoSurvey
    {
        int count = 0;
        juce::int64 fixed = 0; // sums of sizes and clamps are kept wide: two maxima of 2e9 pass int's range
        // Limits of those auto-sized children that have one. The lists may be shorter than the
        // count and do not say whose limit an entry is; the arithmetic needs the numbers alone.
        juce::Array<int> maxima;
        juce::Array<int> minima;
    };

    // Finds the one share handed to the auto-sized children, whose own clamps then cut or raise
    // it. Three children in 300 with one maximum of 50: the first share of 100 passes it, so 50
    // becomes fixed and the result is 250 / 2 = 125, which fills 50 + 125 + 125. The survey comes
    // by value because its lists are used up on the way.
    int distribute (AutoSurvey survey, int available)
    {
        auto n = survey.count;
        auto f = survey.fixed;

        if (n == 0)
            return 0;

        juce::int64 reserved = 0;
        int reservedCount = 0, divisor = n, lastShare = 0;

        // A round that continues either takes a limit off a list or sets up a reservation, and
        // with a reservation and no further maximum passed the next round stops. That is what ends
        // the loop.
        for (;;)
        {
            const auto rest = available - f;
            // This trial share leaves out what the minima have reserved and is held against the
            // maxima; s2 below, with the capped children taken out, is held against the minima.
            const auto s1 = truncated ((float)(rest - reserved) / (float)divisor);
            lastShare = s1;

            juce::Array<int> capped;
            juce::int64 cappedSum = 0;

            for (auto m : survey.maxima)
                if (m < s1)
                {
                    capped.add (m);
                    cappedSum += m;
                }

            // No maximum is passed with the minima reserved, so the reservation becomes fixed.
            // With 300 for three children and one minimum of 150, the first round reserves 150,
            // the second tries 150 / 2 = 75, and the other two get 75 each.
            if (capped.isEmpty() && reservedCount > 0)
            {
                f += reserved;
                n -= reservedCount;
                break;
            }

            const auto remaining = n - capped.size();

            // The remaining children are all at their maximum. n stays as it was, and the clamps
            // cut the too large share: two maxima of 30 in 100 give a share of 50, shown as 30.
            if (remaining <= 0)
                break;

            const auto s2 = truncated ((float)(rest - cappedSum) / (float)remaining);
            lastShare = s2;

            juce::Array<int> over;
            juce::int64 overSum = 0, minimaSum = 0;

            for (auto m : survey.minima)
            {
                minimaSum += m;

                if (m > s2)
                {
                    over.add (m);
                    overSum += m;
                }
            }

            const auto newReservedCount = reservedCount + over.size();
            auto removeCapped = [&survey, &capped]
            {
                for (auto m : capped)
                    survey.maxima.removeFirstMatchingValue (m);
            };

            if (over.isEmpty())
            {
                if (capped.isEmpty())
                    break;

                removeCapped();
                f += cappedSum;
                n = remaining;
                reserved = 0;
            }
            else if (available >= f + cappedSum + minimaSum)
            {
                // The minima fit together, so those above the share are held as a reservation and
                // not yet fixed; the smaller share of the next round may pass fewer maxima.
                removeCapped();
                f += cappedSum;
                n = remaining;
                reserved = overSum;
                reservedCount = newReservedCount;
            }
            else
            {
                // The minima do not all fit, so those above the share become fixed at once and
                // leave the survey. Two children with minima of 80 and 90 in 100 fix 170, no child
                // is left, and the share is 0, which the clamps raise to the minima.
                for (auto m : over)
                    survey.minima.removeFirstMatchingValue (m);

                f += overSum;
                n -= newReservedCount;
                reserved = 0;
                reservedCount = 0;
            }

            divisor = n - reservedCount;

            if (divisor <= 0)
                break;
        }

        // With no child left to share, the last trial share stands if the fixed sizes fit, else 0.
        if (n <= 0)
            return available >= f ? lastShare : 0;

        // Cutting the fraction leaves the remainder unused: 100 among three is 33 each, and 1
        // stays free.
        return available - f < 0 ? 0 : truncated ((float)(available - f) / (float)n);
    }

    // What the solver reads of one axis, so that both axes share one body of arithmetic.
    struct AxisMembers
    {
        LayoutPosition LayoutComponentStyle::*size;
        LayoutPosition LayoutComponentStyle::*minimum;
        LayoutPosition LayoutComponentStyle::*maximum;
        LayoutRelativeTo LayoutComponentStyle::*mode;
        LayoutInt LayoutComponentStyle::*marginStart;
        LayoutInt LayoutComponentStyle::*marginEnd;
        LayoutInt LayoutComponentStyle::*paddingStart;
        LayoutInt LayoutComponentStyle::*paddingEnd;
        // Where the solved size of this axis is recorded, and beside it that of the other axis,
        // needed for a size given in units of the node's own other side.
        LayoutPosition LayoutComponentDisplayedStyle::*shownSize;
        LayoutPosition LayoutComponentDisplayedStyle::*shownOther;
        // The solver's functions for this axis, through which the shared helpers call back into it
        // without knowing the direction.
        int (*compute) (int, LayoutComponent*);
        int (*children) (int, LayoutComponent*);
        int (*autoSize) (int, LayoutComponent*);
        int (*clamp) (int, const LayoutComponentStyle&, int);
        int (*componentSize) (const juce::Component&);
        bool isWidth;
    };

    // Entry 0 is horizontal and entry 1 vertical, as the Axis values say. The members follow the
    // order of AxisMembers, and many have the same type, so two swapped ones would still compile.
    const AxisMembers axes[] = {
        {&LayoutComponentStyle::width, &LayoutComponentStyle::minWidth, &LayoutComponentStyle::maxWidth,
         &LayoutComponentStyle::xPositionning, &LayoutComponentStyle::marginLeft,
         &LayoutComponentStyle::marginRight, &LayoutComponentStyle::paddingLeft,
         &LayoutComponentStyle::paddingRight, &LayoutComponentDisplayedStyle::width,
         &LayoutComponentDisplayedStyle::height, &LayoutManager::computeWidth,
         &LayoutManager::getChildrenWidth, &LayoutManager::getAutoWidth, &LayoutManager::clampWidth,
         [] (const juce::Component& c) { return c.getWidth(); }, true},
        {&LayoutComponentStyle::height, &LayoutComponentStyle::minHeight, &LayoutComponentStyle::maxHeight,
         &LayoutComponentStyle::yPositionning, &LayoutComponentStyle::marginTop,
         &LayoutComponentStyle::marginBottom, &LayoutComponentStyle::paddingTop,
         &LayoutComponentStyle::paddingBottom, &LayoutComponentDisplayedStyle::height,
         &LayoutComponentDisplayedStyle::width, &LayoutManager::computeHeight,
         &LayoutManager::getChildrenHeight, &LayoutManager::getAutoHeight, &LayoutManager::clampHeight,
         [] (const juce::Component& c) { return c.getHeight(); }, false},
    };

    int shownOrComputed (int pass, LayoutComponent* component, const AxisMembers& axis)
    {
        if (component == nullptr)
            return 0;

        const auto& shown = component->displayedStyle.*axis.shownSize;
        return shown.isSet() ? shown.getValue() : axis.compute (pass, component);
    }

    // The window's extent along an axis unit: VW the width, VH the height.
    int windowExtent (const LayoutComponent* component, int unit)
    {
        const auto area = LayoutManager::getWindowArea (component);
        return unit == LayoutPosition::unitWindowWidth ? area.getWidth() : area.getHeight();
    }

    // A text measured along the axis: its width, or the resolved font height (0 for an empty text).
    int textExtent (const LayoutComponent& component, const juce::String& text, const AxisMembers& axis)
    {
        const auto& style = component.describedStyle;
        const auto fontHeight = LayoutManager::resolvePosition (style.fontHeight, style.height.getValue());
        return axis.isWidth ? LayoutManager::getTextWidth (text, fontHeight, style.fontStyle.getValue())
                            : LayoutManager::getTextHeight (text, fontHeight);
    }

    int childrenSum (int pass, LayoutComponent* component, const AxisMembers& axis)
    {
        if (component == nullptr)
            return 0;

        int sum = 0;

        for (int i = component->getNumLayoutChildren(); --i >= 0;)
        {
            auto* child = dynamic_cast<LayoutComponent*> (component->getLayoutChild (i));

            if (child == nullptr || !takesPart (*child))
                continue;

            const auto& style = child->describedStyle;

            // A relative child counts by its computed size with no margins added, because
            // layoutComponent takes the margins out of that size.
            if ((style.*axis.size).isRelative())
            {
                sum += axis.compute (pass, child);
                continue;
            }

            // A shown size has already lost its margins, so they are added back: a child 100 wide
            // with margins of 5 and 5 is shown as 90 and counts as 100.
            sum += shownOrComputed (pass, child, axis);
            const auto& start = style.*axis.marginStart;
            const auto& end = style.*axis.marginEnd;
            sum += (start.isSet() ? start.getValue() : 0) + (end.isSet() ? end.getValue() : 0);
        }

        return sum;
    }

    // Surveys the parent's children, then divides what the padding and the children of known size
    // leave. In a parent 400 wide with paddings of 10 and 10, one fixed child of 80 and two auto
    // ones, the share is (380 - 80) / 2 = 150.
    int autoShare (int pass, LayoutComponent* parent, const AxisMembers& axis)
    {
        if (parent == nullptr)
            return 0;

        AutoSurvey survey;

        for (int i = 0; i < parent->getNumLayoutChildren(); ++i)
        {
            auto* child = dynamic_cast<LayoutComponent*> (parent->getLayoutChild (i));

            if (child == nullptr || !takesPart (*child))
                continue;

            const auto& style = child->describedStyle;
            const auto& mode = style.*axis.mode;

            // Children whose mode is unset or 0 do not queue along the axis, so they take nothing
            // from the shared space.
            if (!mode.isSet() || mode.getValue() == 0)
                continue;

            const auto& size = style.*axis.size;

            // An auto child is counted but not computed: computing it would ask for this very
            // share again.
            if (size.isRelative() && size.getValue() == LayoutPosition::kAuto)
            {
                ++survey.count;

                if ((style.*axis.maximum).isSet())
                    survey.maxima.add ((style.*axis.maximum).getValue());

                if ((style.*axis.minimum).isSet())
                    survey.minima.add ((style.*axis.minimum).getValue());
            }
            else
            {
                survey.fixed += size.isRelative() ? axis.compute (pass, child) : size.getValue();
            }
        }

        const auto& own = parent->describedStyle;
        const auto& ownSize = own.*axis.size;
        const auto v = ownSize.getValue();
        int extent = 0;

        // The parent's shown size is taken when there is one. Otherwise a positive relative size
        // is resolved here by its unit, and the rest, fixed sizes and special values, goes through
        // compute, whose cycle guard stops a parent sized by its children from asking round in a
        // circle.
        if ((parent->displayedStyle.*axis.shownSize).isSet())
            extent = (parent->displayedStyle.*axis.shownSize).getValue();
        else if (ownSize.isRelative() && v >= 1)
        {
            switch (ownSize.getUnit())
            {
            case LayoutPosition::unitText:
                extent = axis.isWidth ? textExtent (*parent, parent->getText(), axis) : 0;
                break;
            case LayoutPosition::unitOwnOther:
                extent = percentOf (v, (parent->displayedStyle.*axis.shownOther).getValue());
                break;
            case LayoutPosition::unitWindowWidth:
            case LayoutPosition::unitWindowHeight:
                extent = percentOf (v, windowExtent (parent, ownSize.getUnit()));
                break;
            default:
            {
                // A plain percentage refers to the grandparent's size inside its padding, as it
                // does in layoutComponent.
                auto* grand = LayoutManager::findParentLayoutComponent (parent);
                const auto reference = grand == nullptr
                                           ? 0
                                           : shownOrComputed (pass, grand, axis) -
                                                 (grand->describedStyle.*axis.paddingStart).getValue() -
                                                 (grand->describedStyle.*axis.paddingEnd).getValue();
                extent = percentOf (v, reference);
                break;
            }
            }
        }
        else
        {
            extent = axis.compute (pass, parent);
        }

        return distribute (survey,
                           extent - (own.*axis.paddingStart).getValue() - (own.*axis.paddingEnd).getValue());
    }

    // Adds up the sizes of the earlier visible siblings with the same positioning mode, so that
    // nodes of one mode queue one after another: behind siblings of 100 and 40 the offset is 140.
    // Margins are not added, since a described size includes them. The order is that of the child
    // components, so reordering them moves nodes.
    int flowOffset (int pass, LayoutComponent* component, const AxisMembers& axis)
    {
        auto* parentComponent = component != nullptr ? component->getParentComponent() : nullptr;

        if (parentComponent == nullptr)
            return 0;

        auto* parent = dynamic_cast<LayoutComponent*> (parentComponent);
        const auto mode = (component->describedStyle.*axis.mode).getValue();
        const auto own = parentComponent->getIndexOfChildComponent (component);
        // Percentages in a sibling's limits refer to the parent's recorded size, which
        // layoutComponent stamps before it descends to the children.
        const auto limit = parent != nullptr ? (parent->displayedStyle.*axis.shownSize).getValue() : -1;
        juce::int64 sum = 0; // wide, like the shares: huge siblings' sizes pass int's range

        for (int i = 0; i < own; ++i)
        {
            auto* sibling = dynamic_cast<LayoutComponent*> (parentComponent->getChildComponent (i));

            if (sibling == nullptr || sibling == component)
                continue;

            const auto& style = sibling->describedStyle;

            if (!style.visible.getValue() || (style.*axis.mode).getValue() != mode)
                continue;

            const auto& size = style.*axis.size;
            int term = 0;

            if (!size.isRelative())
                term = size.getValue();
            else if (size.getUnit() == LayoutPosition::unitText)
                term = textExtent (*sibling, sibling->getText(), axis);
            else
            {
                // The reference starts as the parent component's actual size and is replaced for
                // units of the sibling's own other side or of the window.
                int reference = axis.componentSize (*parentComponent);

                if (size.getUnit() == LayoutPosition::unitOwnOther)
                    reference = (sibling->displayedStyle.*axis.shownOther).getValue();
                else if (size.getUnit() >= LayoutPosition::unitWindowWidth)
                    reference = windowExtent (sibling, size.getUnit());

                // A negative result is a special value still to be measured; added as it is, it
                // would pull the later nodes back over the earlier ones.
                term = LayoutManager::resolvePosition (size, reference);

                if (term == LayoutPosition::kChildren)
                    term = axis.children (pass, sibling);
                else if (term == LayoutPosition::kText)
                    term = textExtent (*sibling, sibling->getOwnText(), axis);
                else if (term == LayoutPosition::kAuto)
                    term = parent != nullptr ? axis.autoSize (pass, parent) : -1;
                else if (term < 0)
                    term = 0;
            }

            sum += axis.clamp (term, style, limit);
        }

        return (int)juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max(), sum);
    }
} // namespace

LayoutManager::~LayoutManager()
{
    // The program's manager takes the developer's tools with it: the window (which deletes the console it
    // shows), then the console, when no window held it.
    if (ownsDeveloperTools)
    {
        DeveloperWindow::deleteInstance();
        DeveloperConsole::deleteInstance();
    }

    // These nodes would otherwise report their own deletion to a manager that is going away.
    for (auto* component : desktopComponents)
        component->removeComponentListener (this);

    desktopComponents.clear();

    // The bars' nodes leave the maps while the maps are still whole.
    touchbarManager = nullptr;
    ownedTouchbarManager.reset();
    deleteTree();

    // The proxy goes before the window its overlay reports to.
    if (debugBodyProxy != nullptr)
        if (auto* window = dynamic_cast<juce::ResizableWindow*> (hostComponent))
            if (window->getContentComponent() == debugBodyProxy.get())
                window->clearContentComponent();

    debugBodyProxy.reset();
    debugWindow.reset();

    slot.forget (this);
}

void LayoutManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A move alone changes no size, so just a resize of the body is worth a pass.
    if (body == nullptr || &component != body.get() || !wasResized)
        return;

    const auto pass = nextLayoutPass();
    // The actual size is recorded before the children are laid out, because their percentages and
    // shares are taken from the parent's displayed style.
    stampValue (body->displayedStyle.width, body->getWidth(), pass);
    stampValue (body->displayedStyle.height, body->getHeight(), pass);
    updateLayoutOf (body.get(), false, false, false, pass);
    updateDebugTitle();
}

void LayoutManager::updateDebugTitle()
{
    if (debugWindow == nullptr || body == nullptr)
        return;

    // The window shows the skin's size, whatever its own frame adds.
    if (auto* window = body->getTopLevelComponent(); window != nullptr && window != body.get())
        window->setName (juce::String (body->getWidth()) + "x" + juce::String (body->getHeight()));
}

void LayoutManager::componentBeingDeleted (juce::Component& component)
{
    // The body going is forgotten; outside a load, reload or quit the rest of the tree goes with it, and a
    // skin from a folder or archive is released.
    if (body != nullptr && static_cast<juce::Component*> (body.get()) == &component)
    {
        // The component is already being destroyed, so ownership is given up without deleting it a
        // second time.
        body.release();
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();

        if (!loading && !reloading && (messages == nullptr || !messages->hasStopMessageBeenSent()))
        {
            // The skin manager is asked only when isTheInstance holds; otherwise releaseSkin comes
            // out false.
            auto* skins = isTheInstance() ? SkinManager::getInstance() : nullptr;
            const auto releaseSkin =
                skins != nullptr && skins->getCurrentSkinSource() != nullptr && !skins->isBuiltInSkin();
            clear (false, false, true, releaseSkin);
        }

        return;
    }

    // Compared as components: by now the node's own part is already destroyed.
    for (int i = desktopComponents.size(); --i >= 0;)
    {
        if (static_cast<juce::Component*> (desktopComponents[i]) == &component)
        {
            // The arrays run in step, a node's parent at the same index as the node, so an entry
            // must leave both together.
            desktopComponents.remove (i);
            desktopComponentParents.remove (i);
        }
    }
}

int LayoutManager::nextLayoutPass() noexcept
{
    // One counter serves all managers of the process. Numbers start at 1 because layoutComponent
    // takes 0 or less as a request for a new pass.
    static std::atomic<int> counter{0};
    auto pass = counter.fetch_add (1, std::memory_order_relaxed) + 1;

    // Passes stay positive: a wrapped counter starts again at 1.
    if (pass <= 0)
    {
        counter.store (1, std::memory_order_relaxed);
        pass = 1;
    }

    return pass;
}

int LayoutManager::resolvePosition (const LayoutPosition& position, int reference)
{
    const auto value = position.getValue();

    // Fixed values come back as they are, and so do zero and negative relative ones, which lets
    // callers still recognise kAuto, kText and kChildren. 25 percent of 640 gives 160, while a
    // fixed -10 stays -10.
    if (!position.isRelative() || value <= 0)
        return value;

    return percentOf (value, reference);
}

int LayoutManager::getTextWidth (const juce::String& text, int fontHeight, int fontStyle)
{
    if (text.isEmpty())
        return 0;

    juce::Font font;
    font.setHeight ((float)fontHeight);
    font.setStyleFlags (fontStyle);
    return font.getStringWidth (text) + 1;
}

int LayoutManager::getTextHeight (const juce::String& text, int fontHeight)
{
    return text.isEmpty() ? 0 : fontHeight;
}

int LayoutManager::getChildrenWidth (int pass, LayoutComponent* component)
{
    return childrenSum (pass, component, axes[horizontal]);
}

int LayoutManager::getChildrenHeight (int pass, LayoutComponent* component)
{
    return childrenSum (pass, component, axes[vertical]);
}

int LayoutManager::getAutoWidth (int pass, LayoutComponent* parent)
{
    return autoShare (pass, parent, axes[horizontal]);
}

int LayoutManager::getAutoHeight (int pass, LayoutComponent* parent)
{
    return autoShare (pass, parent, axes[vertical]);
}

// Finds the width from the style without laying the node out, before margins are taken off. It
// climbs through the parents for percentages, goes down through the children for their sum, and
// across to computeHeight for a width in units of the height.
int LayoutManager::computeWidth (int pass, LayoutComponent* component)
{
    ++sizeComputations;

    if (component == nullptr)
        return 0;

    // A node sized by its host keeps its actual width, whatever its style says.
    if (component->sizedByHost)
        return component->getWidth();

    const auto& style = component->describedStyle;

    if (!style.width.isRelative())
        return style.width.getValue();

    // With a width of 50 percent of the height and a height of 200 percent of the width, the
    // request comes back here through computeHeight. The second one gets 0, so without clamps both
    // sides end at 0 instead of recursing for ever.
    const CycleGuard guard (component, horizontal);

    if (guard.isCycle())
        return 0;

    int reference = 0;

    switch (style.width.getUnit())
    {
    case LayoutPosition::unitOwnOther:
        // A height stamped in this pass is reused, and an older one is computed afresh and
        // stamped. With a height of 200, a width of 50 percent of it is 100.
        if (component->displayedStyle.height.getLayoutPass() != pass)
            stamp (component->displayedStyle.height, computeHeight (pass, component), pass);

        reference = component->displayedStyle.height.getValue();
        break;
    case LayoutPosition::unitWindowWidth:
        reference = getWindowArea (component).getWidth();
        break;
    case LayoutPosition::unitWindowHeight:
        reference = getWindowArea (component).getHeight();
        break;
    case LayoutPosition::unitText:
        return textWidthOf (*component, component->getText());
    default:
        // The climb ends at the latest above the top node, where there is no parent and the
        // reference is 0.
        reference = computeWidth (pass, findParentLayoutComponent (component));
        break;
    }

    const auto resolved = resolvePosition (style.width, reference);

    // A "children" width is the children's sum, as the solver measures it when it lays the node out; the
    // parent's auto share would survey this node again.
    if (resolved == LayoutPosition::kChildren)
        return clampWidth (getChildrenWidth (pass, component), style, reference);

    auto width = clampWidth (resolved, style, reference);

    // Below zero the style gave no size of its own, so the node takes the auto share of its direct
    // parent. A parent that is no layout node has none to give, and the width is 0.
    if (width < 0)
    {
        auto* parent = dynamic_cast<LayoutComponent*> (component->getParentComponent());
        width = parent != nullptr ? getAutoWidth (pass, parent) : 0;
    }

    return width;
}

// The vertical twin of computeWidth. The two call each other and follow the same steps, so a
// change to one has to be weighed for the other. They part in the text unit, where the height is
// the font's and no string is measured.
int LayoutManager::computeHeight (int pass, LayoutComponent* component)
{
    ++sizeComputations;

    if (component == nullptr)
        return 0;

    if (component->sizedByHost)
        return component->getHeight();

    const auto& style = component->describedStyle;

    if (!style.height.isRelative())
        return style.height.getValue();

    const CycleGuard guard (component, vertical);

    if (guard.isCycle())
        return 0;

    int reference = 0;

    switch (style.height.getUnit())
    {
    case LayoutPosition::unitOwnOther:
        if (component->displayedStyle.width.getLayoutPass() != pass)
            stamp (component->displayedStyle.width, computeWidth (pass, component), pass);

        reference = component->displayedStyle.width.getValue();
        break;
    case LayoutPosition::unitWindowHeight:
        reference = getWindowArea (component).getHeight();
        break;
    case LayoutPosition::unitWindowWidth:
        reference = getWindowArea (component).getWidth();
        break;
    case LayoutPosition::unitText:
        // The text height, as the solver measures it; the parent's auto share would survey this node again.
        return getTextHeight (component->getText(),
                              resolvePosition (style.fontHeight, style.height.getValue()));
    default:
        reference = computeHeight (pass, findParentLayoutComponent (component));
        break;
    }

    const auto resolved = resolvePosition (style.height, reference);

    if (resolved == LayoutPosition::kChildren)
        return clampHeight (getChildrenHeight (pass, component), style, reference);

    auto height = clampHeight (resolved, style, reference);

    if (height < 0)
    {
        auto* parent = dynamic_cast<LayoutComponent*> (component->getParentComponent());
        height = parent != nullptr ? getAutoHeight (pass, parent) : 0;
    }

    return height;
}

int LayoutManager::getFlowOffsetX (int pass, LayoutComponent* component)
{
    return flowOffset (pass, component, axes[horizontal]);
}

int LayoutManager::getFlowOffsetY (int pass, LayoutComponent* component)
{
    return flowOffset (pass, component, axes[vertical]);
}

// The maximum is applied last and wins a conflict: 150 with a minimum of 200 and a maximum of 100
// first becomes 200, then 100. Percentage limits refer to the given reference, so a maximum of 50
// percent in 300 is 150.
int LayoutManager::clampWidth (int width, const LayoutComponentStyle& style, int reference)
{
    if (style.minWidth.isSet())
        width = juce::jmax (width, resolvePosition (style.minWidth, reference));

    if (style.maxWidth.isSet())
        width = juce::jmin (width, resolvePosition (style.maxWidth, reference));

    return width;
}

// Same order as in clampWidth, so here too the maximum wins.
int LayoutManager::clampHeight (int height, const LayoutComponentStyle& style, int reference)
{
    if (style.minHeight.isSet())
        height = juce::jmax (height, resolvePosition (style.minHeight, reference));

    if (style.maxHeight.isSet())
        height = juce::jmin (height, resolvePosition (style.maxHeight, reference));

    return height;
}

// Limits are compared as plain numbers, with no percentage resolved. The maximum comes second and
// wins: x = 4 with a minimum of 10 becomes 10, and a maximum of 8 would then bring it down to 8.
int LayoutManager::clampX (int x, const LayoutComponentStyle& style)
{
    if (style.minX.isSet() && style.minX.getValue() >= x)
        x = style.minX.getValue();

    if (style.maxX.isSet() && style.maxX.getValue() <= x)
        x = style.maxX.getValue();

    return x;
}

int LayoutManager::clampY (int y, const LayoutComponentStyle& style)
{
    if (style.minY.isSet() && style.minY.getValue() >= y)
        y = style.minY.getValue();

    if (style.maxY.isSet() && style.maxY.getValue() <= y)
        y = style.maxY.getValue();

    return y;
}

// Shows or hides through the desktop's animator or at once. While motion is prevented the
// component is left untouched, though layoutComponent goes on recording what the style asks for.
void LayoutManager::applyVisibility (LayoutManager& manager, juce::Component* component, bool visible,
                                     bool animate)
{
    if (component == nullptr || manager.componentMotionPrevented)
        return;

    if (animate && manager.animationsEnabled)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();

        if (visible)
            animator.fadeIn (component, kFadeMs);
        else
            animator.fadeOut (component, kFadeMs);

        return;
    }

    // The node may still be transparent from the first step of layoutComponent or from a fade that
    // was cut short, so showing it restores full opacity.
    if (visible)
        component->setAlpha (1.0f);

    component->setVisible (visible);
}

// Gives the area that window units refer to, with its origin at 0, 0. A component in no window yet
// falls back on the first window of the process, then on the primary display without its task bar,
// then on an empty area, in which such sizes come to 0.
juce::Rectangle<int> LayoutManager::getWindowArea (const juce::Component* component)
{
    if (component != nullptr)
        if (auto* peer = component->getPeer())
            return peer->getComponent().getLocalBounds();

    if (juce::ComponentPeer::getNumPeers() > 0)
        return juce::ComponentPeer::getPeer (0)->getComponent().getLocalBounds();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea.withZeroOrigin();

    return {};
}

void LayoutManager::layoutOnDesktop (LayoutManager& manager, LayoutComponent& component,
                                     LayoutComponent* parent)
{
    auto& style = component.describedStyle;

    // On the first visit the window is created and placed, and the node is entered with its parent
    // in the two parallel arrays. Listening to it lets componentBeingDeleted take it off them
    // again, and the contains test keeps it from being entered twice.
    if (!manager.desktopComponents.contains (&component))
    {
        const auto flags = style.desktopFlags.isSet() ? style.desktopFlags.getValue() : kDefaultDesktopFlags;
        component.addToDesktop (flags, nullptr);
        component.setLookAndFeel (manager.lookAndFeel);

        // A position counts when both coordinates are set; otherwise the window is centred with
        // the described size.
        if (style.x.isSet() && style.y.isSet())
            component.setBounds (style.x.getValue(), style.y.getValue(), style.width.getValue(),
                                 style.height.getValue());
        else
            component.centreWithSize (style.width.getValue(), style.height.getValue());

        manager.desktopComponents.add (&component);
        manager.desktopComponentParents.add (parent);
        component.addComponentListener (&manager);
    }

    auto& shown = component.displayedStyle.isOnDesktop;

    if (shown != style.isOnDesktop)
    {
        component.setOnDesktop (style.isOnDesktop.getValue(), true);
        // The set mark is copied along with the value, so that the comparison above finds no
        // difference on the next pass and the window is not set up again.
        shown = style.isOnDesktop.getValue();
        shown.setIsSet (style.isOnDesktop.isSet());
    }

    // From 2 upward the window leads and the style follows: a window dragged to 120, 80 writes
    // those numbers into the style, so later layouts do not pull it back. Below that the style
    // leads and its bounds are applied, unless motion is prevented.
    if (style.isOnDesktop.getValue() >= 2)
    {
        const auto bounds = component.getBounds();
        style.x = bounds.getX();
        style.y = bounds.getY();
        style.width = bounds.getWidth();
        style.height = bounds.getHeight();
    }
    else if (!manager.componentMotionPrevented)
    {
        component.setBounds (style.x.getValue(), style.y.getValue(), style.width.getValue(),
                             style.height.getValue());
    }
}

// Lays out one node within its parent and, when recurse is 1, its visible subtree under the same
// pass number. The order matters: the parent's displayed size must be recorded before a child is
// reached, and a node's own size must be final before its position is worked out, since the right
// and centre modes subtract it.
void LayoutManager::layoutComponent (LayoutManager& manager, int pass, LayoutComponent* component,
                                     bool animate, LayoutComponent* parent, int recurse)
{
    if (component == nullptr)
        return;

    if (pass <= 0)
        pass = nextLayoutPass();

    auto& style = component->describedStyle;
    auto& shown = component->displayedStyle;
    const bool visible = style.visible.getValue();

    // 1. A node that reappears with animation starts transparent and fades in once its children are placed.
    const bool reappearing = animate && visible && !shown.visible.getValue();
    bool animateBounds = animate;

    if (reappearing)
    {
        if (!manager.componentMotionPrevented)
            component->setAlpha (0.0f);

        // While transparent the node goes straight to its place. The children are given this flag
        // as well, so a single fade is seen rather than many movements.
        animateBounds = false;
    }
    else
    {
        applyVisibility (manager, component, visible, animate);
    }

    // 2. Hidden: bounds kept, children not visited.
    if (!visible)
    {
        // This record makes the next visible pass with animation count as a reappearance.
        shown.visible = false;
        return;
    }

    const auto& desktop = style.isOnDesktop;

    if (!desktop.isSet() && desktop.getValue() == 0)
    {
        // 4. The space the percentages refer to.
        int parentWidth = 0, parentHeight = 0, availableWidth = 0, availableHeight = 0;

        if (parent != nullptr)
        {
            const auto& parentStyle = parent->describedStyle;
            // With a parent 400 wide and paddings of 10 and 10, 380 is available and 50 percent is
            // 190. Without a parent the references stay 0, and so do percentages of them.
            parentWidth = displayedOrComputedWidth (pass, parent);
            parentHeight = displayedOrComputedHeight (pass, parent);
            availableWidth =
                parentWidth - parentStyle.paddingLeft.getValue() - parentStyle.paddingRight.getValue();
            availableHeight =
                parentHeight - parentStyle.paddingTop.getValue() - parentStyle.paddingBottom.getValue();
        }

        // 5 to 7. The sizes, with the ones measured from elsewhere.
        auto x = resolvePosition (style.x, availableWidth);
        auto y = resolvePosition (style.y, availableHeight);
        auto w = resolvePosition (style.width, availableWidth);
        auto h = resolvePosition (style.height, availableHeight);

        if (w == LayoutPosition::kAuto && parent != nullptr)
            w = getAutoWidth (pass, parent);
        else if (w == LayoutPosition::kText)
            w = textWidthOf (*component, component->getText());
        else if (w == LayoutPosition::kChildren)
            w = getChildrenWidth (pass, component);

        if (h == LayoutPosition::kAuto && parent != nullptr)
            h = getAutoHeight (pass, parent);
        else if (h == LayoutPosition::kText)
            h = getTextHeight (component->getText(),
                               resolvePosition (style.fontHeight, style.height.getValue()));
        else if (h == LayoutPosition::kChildren)
            h = getChildrenHeight (pass, component);

        // The inverse percentage turns a clamped size back into the other side; p <= 0 gives 0.
        auto inverse = [] (const LayoutPosition& position, int size)
        {
            const auto p = position.getValue();

            if (p <= 0)
                return 0;

            // The factor 10000 / p swaps the roles of the two sides: 50 percent becomes 200
            // percent, so a size of 80 turns back into 160.
            auto copy = position;
            copy = truncated ((1.0f / (float)p) * 100.0f * 100.0f);
            return resolvePosition (copy, size);
        };

        // 8 and 9. Units that depend on the other axis or the window.
        const auto windowArea = getWindowArea (component);
        const auto widthUnit = style.width.getUnit();

        if (widthUnit >= LayoutPosition::unitOwnOther)
        {
            // The height found above serves as the reference here, and the height's own turn below
            // then uses the width found here.
            const auto reference = widthUnit == LayoutPosition::unitOwnOther      ? h
                                   : widthUnit == LayoutPosition::unitWindowWidth ? windowArea.getWidth()
                                                                                  : windowArea.getHeight();
            w = resolvePosition (style.width, reference);

            // Too wide for the parent: the width is cut and the height follows in proportion. For
            // a width of 50 percent of the height, 100 by 200 with 80 available becomes 80 by 160.
            if (w > availableWidth)
            {
                w = availableWidth;
                h = inverse (style.width, w);
            }
        }

        const auto heightUnit = style.height.getUnit();

        if (heightUnit >= LayoutPosition::unitOwnOther)
        {
            const auto reference = heightUnit == LayoutPosition::unitOwnOther       ? w
                                   : heightUnit == LayoutPosition::unitWindowHeight ? windowArea.getHeight()
                                                                                    : windowArea.getWidth();
            h = resolvePosition (style.height, reference);

            if (h > availableHeight)
            {
                h = availableHeight;
                w = inverse (style.height, h);
            }
        }

        // 10 and 11. Clamps, then the margins inside the outer size.
        w = clampWidth (w, style, availableWidth);
        h = clampHeight (h, style, availableHeight);
        // The box shrinks by its margins while its outer size stays the resolved one: 100 with
        // margins of 5 and 5 is 90, and margins larger than the size leave 0.
        w = juce::jmax (0, w - style.marginLeft.getValue() - style.marginRight.getValue());
        h = juce::jmax (0, h - style.marginTop.getValue() - style.marginBottom.getValue());

        // 12 and 13. Positions by mode.
        const auto xMode = style.xPositionning.getValue();
        const auto yMode = style.yPositionning.getValue();

        // Left adds what the earlier left siblings occupy. Right counts from the far edge: in a
        // parent of 400, x = 10, w = 50 and 60 taken by earlier siblings give 400 - 10 - 50 - 60 =
        // 280.
        if (xMode == LayoutRelativeTo::left)
            x += getFlowOffsetX (pass, component);
        else if (xMode == LayoutRelativeTo::right && parent != nullptr)
            x = parentWidth - x - w - getFlowOffsetX (pass, component);
        else if (xMode == LayoutRelativeTo::center && parent != nullptr)
            x = parent->displayedStyle.width.isSet()
                    ? truncated ((float)x + 0.5f * (float)parentWidth - 0.5f * (float)w -
                                 (float)style.marginLeft.getValue())
                    : truncated ((float)x + 0.5f * (float)parentWidth - 0.5f * (float)w);

        // The vertical rules mirror the horizontal ones. For a centred node whose parent has a
        // shown size, the leading margin is subtracted because it is added again further down: in
        // 400, a box of 100 with a margin of 10 gets 150 - 10 = 140, then 140 + 10 = 150.
        if (yMode == LayoutRelativeTo::top)
            y += getFlowOffsetY (pass, component);
        else if (yMode == LayoutRelativeTo::bottom && parent != nullptr)
            y = parentHeight - y - h - getFlowOffsetY (pass, component);
        else if (yMode == LayoutRelativeTo::center && parent != nullptr)
            y = parent->displayedStyle.height.isSet()
                    ? truncated ((float)y + 0.5f * (float)parentHeight - 0.5f * (float)h -
                                 (float)style.marginTop.getValue())
                    : truncated ((float)y + 0.5f * (float)parentHeight - 0.5f * (float)h);

        // 14. The box: padding, margins, clamps, then record and apply.
        if (parent != nullptr)
        {
            x += parent->describedStyle.paddingLeft.getValue();
            y += parent->describedStyle.paddingTop.getValue();
        }

        x += xMode == LayoutRelativeTo::right ? -style.marginRight.getValue() : style.marginLeft.getValue();
        y += yMode == LayoutRelativeTo::bottom ? -style.marginBottom.getValue() : style.marginTop.getValue();
        // The limits apply to the finished position, with padding and margins already in it.
        x = clampX (x, style);
        y = clampY (y, style);

        // Recorded even while motion is prevented, because the children take their available space
        // from these values.
        shown.visible = true;
        stamp (shown.x, x, pass);
        stamp (shown.y, y, pass);
        stamp (shown.width, w, pass);
        stamp (shown.height, h, pass);

        if (!manager.componentMotionPrevented)
        {
            // A script may write any 32-bit position: the window system gets bounds whose far edges are
            // still ints.
            constexpr int kFarthest = 1 << 28;
            // Limits of 268435456 keep a position plus a size at 536870912 or less, well inside
            // int. The recorded values above are not limited this way.
            const juce::Rectangle<int> bounds (
                juce::jlimit (-kFarthest, kFarthest, x), juce::jlimit (-kFarthest, kFarthest, y),
                juce::jlimit (-kFarthest, kFarthest, w), juce::jlimit (-kFarthest, kFarthest, h));

            // The animator moves the component itself rather than a snapshot of it, at even speed,
            // and brings it to full opacity.
            if (animateBounds && manager.animationsEnabled)
                juce::Desktop::getInstance().getAnimator().animateComponent (component, bounds, 1.0f, kFadeMs,
                                                                             false, 1.0, 1.0);
            else
                component->setBounds (bounds);
        }
    }
    else if (desktop.isSet() && desktop.getValue() >= 1)
    {
        layoutOnDesktop (manager, *component, parent);
    }

    // 15. The widget hears it, then the children follow.
    notifyLaidOut (*component);

    // The children share the pass, so sizes already stamped in it can be reused. Any other value
    // of recurse places this node alone.
    if (recurse == 1)
        for (int i = 0; i < component->getNumLayoutChildren(); ++i)
            layoutComponent (manager, pass, dynamic_cast<LayoutComponent*> (component->getLayoutChild (i)),
                             animateBounds, component, 1);

    // 16. The deferred fade-in, once the children are in place.
    if (reappearing)
        applyVisibility (manager, component, visible, animate);
}

void LayoutManager::addToAddressMaps (LayoutComponent* node, const juce::String& key,
                                      LookupMap<LayoutComponent>& addressMap,
                                      LookupMap<LayoutComponent>& aliasMap)
{
    // An address begins with '@'. Anything else is taken as an alias and stays in its own map
    // until reResolveAliases finds an address for it.
    if (key.startsWithChar ('@'))
        addToLookupMap (node, key, addressMap);
    else
        addToLookupMap (node, key, aliasMap);
}

void LayoutManager::addListToAddressMaps (LayoutComponent* node, const juce::StringArray& keys,
                                          LookupMap<LayoutComponent>& addressMap,
                                          LookupMap<LayoutComponent>& aliasMap)
{
    for (auto& key : keys)
        if (!key.contains ("{{"))
            addToAddressMaps (node, key, addressMap, aliasMap);
}

// Lists the texts under which a node may be filed. After reResolveAliases it can sit under the
// address although it was entered with the alias, so the alias and address forms are tried along
// with the key itself.
juce::StringArray LayoutManager::keysToRemove (const control::AliasTranslator* translator,
                                               const juce::String& key, bool withTranslations)
{
    juce::StringArray texts;

    if (withTranslations && translator != nullptr)
    {
        control::ControlAddress address;
        translator->findAddress (key, address);
        texts.add (translator->getAlias (address));
        texts.add (address.toString());
    }

    texts.add (key);
    texts.removeEmptyStrings();
    // "@nil" is the text of an address that was not found, so it must not be used as a key for
    // removal.
    texts.removeString ("@nil");
    return texts;
}

void LayoutManager::removeListFromLookupMap (const control::AliasTranslator* translator,
                                             LayoutComponent* node, const juce::StringArray& keys,
                                             LookupMap<LayoutComponent>& map)
{
    for (auto& key : keys)
        removeFromLookupMap (translator, node, key, map, true);
}

// Moves the nodes of each alias that now has an address into the address map and leaves the others
// waiting. The waiting ones are gathered in a new map that replaces the old one at the end, so
// nothing is erased while iterating. The two maps must be different objects, since one is written
// while the other is walked.
void LayoutManager::reResolveAliases (const control::AliasTranslator& translator,
                                      LookupMap<LayoutComponent>& aliasMap,
                                      LookupMap<LayoutComponent>& addressMap, const RewriteRule& rewrite)
{
    LookupMap<LayoutComponent> unresolved;

    for (auto& [key, nodes] : aliasMap)
    {
        const auto alias = key.trim();
        control::ControlAddress address;
        translator.findAddress (alias, address);
        const auto addressText = address.toString();

        if (addressText == "@nil")
        {
            // Keys that differ just in surrounding blanks are one alias after trimming, so their
            // nodes are joined.
            unresolved[alias].addArray (nodes);
            continue;
        }

        // Nodes already under the address are kept, behind the new ones. The rewrite below
        // therefore runs for them too and may meet a node that does not mention the alias.
        auto list = nodes;
        auto existing = addressMap.find (addressText);

        if (existing != addressMap.end())
            list.addArray (existing->second);

        addressMap[addressText] = list;

        if (rewrite)
            for (auto* node : list)
                if (node != nullptr)
                    rewrite (*node, alias, addressText);
    }

    aliasMap = std::move (unresolved);
}

// Replaces the alias where it stands, so the list keeps its order: gain, pan with the alias pan
// and the address @7 becomes gain, @7. A list without the alias gets the address at its end,
// unless it is already there.
void LayoutManager::rewriteAddressList (juce::StringArray& list, const juce::String& alias,
                                        const juce::String& address)
{
    bool replaced = false;

    for (auto& entry : list)
    {
        if (entry == alias)
        {
            entry = address;
            replaced = true;
        }
    }

    if (!replaced)
        list.addIfNotAlreadyThere (address);
}

// Plain components between two layout nodes are passed over. The search begins above the given
// component, so it does not return that component itself; null gives null.
LayoutComponent* LayoutManager::findParentLayoutComponent (const juce::Component* component)
{
    for (auto* up = component != nullptr ? component->getParentComponent() : nullptr; up != nullptr;
         up = up->getParentComponent())
        if (auto* node = dynamic_cast<LayoutComponent*> (up))
            return node;

    return nullptr;
}

// Follows one child name per segment, taking the first child of that name at each step. A leading
// or doubled slash makes an empty segment and gives null, as does a name that is not found.
juce::XmlElement* LayoutManager::getChildByPath (juce::XmlElement* element, const juce::String& path)
{
    if (element == nullptr || path.isEmpty())
        return nullptr;

    juce::StringArray segments;
    segments.addTokens (path, "/", "");

    for (auto& segment : segments)
    {
        if (segment.isEmpty())
            return nullptr;

        element = element->getChildByName (segment);

        if (element == nullptr)
            return nullptr;
    }

    return element;
}

// Blanks and line ends inside the text stay; just the two ends are trimmed.
juce::String LayoutManager::trimLayoutText (const juce::String& text)
{
    return text.trimCharactersAtStart (" \t\n\r").trimCharactersAtEnd (" \t\n\r");
}

} // namespace maquillage
