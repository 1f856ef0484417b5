#pragma once

#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** What the UI builder sets up on a tabbed group after creating it: the
    controllers declared by the group's element and its default selection. */
class ITabbedGroup
{
public:
    virtual ~ITabbedGroup() = default;
    /** button may be null; off is the widget shown while the controller is off. */
    virtual void AddController(SmartComponent* button, std::vector<SmartComponent*> components, SmartComponent* off) = 0;
    virtual int GetControllerCount() const = 0;
    virtual const std::vector<SmartComponent*>& GetControllerComponents(int index) const = 0;
    virtual SmartComponent* GetOffComponent() const = 0;
    virtual void SwitchSingleController(bool on) = 0;
    /** Whether the group keeps a selected tab. */
    virtual bool KeepsSelection() const = 0;
    virtual void SelectTab(int index, bool notify) = 0;
    /** Selects the page holding the default component, leaving a bound
        parameter alone. */
    virtual void SelectPage(int index) { SelectTab(index, false); }
    /** Throws when a parameter-bound group's item count differs from its
        controller count. */
    virtual void CheckParamItemCount() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
