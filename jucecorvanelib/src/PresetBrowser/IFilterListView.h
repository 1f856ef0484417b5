#pragma once

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SmartFilledController;

/** A filter list or grid of the browser as its controller drives it. The
    views are GUI components owned by their parents; controllers keep plain
    pointers and never own one. Message thread. */
class IFilterListView
{
public:
    virtual ~IFilterListView() = default;

    /** Shows these names, in this order. */
    virtual void Fill(const std::vector<std::string>& items) = 0;
    virtual void HighlightItem(int index) = 0;
    virtual void ScrollToItem(int index) = 0;
    /** Redraws one item (its selected and matching look). */
    virtual void UpdateItem(int index) = 0;
    /** Shows only the selected names (a disabled filter that has a selection). */
    virtual void ShowOnlySelected(bool only) = 0;
    /** The image file of an item; "" when it has none. */
    virtual std::string GetItemImage(const std::string& name, bool hovered, bool defaultAllowed) = 0;
    /** Recolours the items after their selection changed (bank lists). */
    virtual void UpdateListenersColor() = 0;

    /** Shows or hides the component (its visibility listeners may veto). */
    virtual void SetShown(bool shown) = 0;
    /** The toolkit visibility alone. */
    virtual void SetVisible(bool visible) = 0;
    /** Whether the component and all its parents are enabled. */
    virtual bool IsEnabledWithParents() const = 0;
    /** "react-to-mouse-when-disabled": a disabled view still follows its filter. */
    virtual bool ReactsToMouseWhenDisabled() const = 0;

    /** The controller the view reports its clicks to; null unbinds. */
    virtual void SetController(SmartFilledController* controller) = 0;
    /** The layout that follows a bound controller's items. */
    virtual void SetControllerBoundLayout(bool on) = 0;
    /** The component's name in the GUI. */
    virtual std::string GetComponentName() const = 0;
    /** Takes the component out of its parent (a replaced type view). */
    virtual void RemoveFromParent() = 0;
    /** Whether the item of that name exists and is hidden. */
    virtual bool IsItemHidden(const std::string& /*name*/) const { return false; }
};

} // namespace Corvane::JuceCorvaneLib
