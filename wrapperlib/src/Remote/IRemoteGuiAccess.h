#pragma once

#include <string>

namespace Corvane::WrapperLib
{

class IRemoteComponent;

/** The remote console's way into the open editor: the UI builder's component
    table and the root view's repaint-zone display. The plug-in controller
    hands one out while an editor's component tree exists. Message thread. */
class IRemoteGuiAccess
{
public:
    virtual ~IRemoteGuiAccess() = default;
    /** Whether the UI builder exists. */
    virtual bool HasUIBuilder() const = 0;
    /** The first component registered under the name in the builder's
        table; null without builder or component. */
    virtual IRemoteComponent* FindComponent(const std::string& name) = 0;
    /** The builder's second finder, the one signals use; may throw
        CException. Null when nothing has the name. */
    virtual IRemoteComponent* FindComponentForSignal(const std::string& name) = 0;
    /** Whether the root view component exists. */
    virtual bool HasRootView() const = 0;
    virtual bool IsShowingRepaintZones() const = 0;
    virtual void SetShowRepaintZones(bool show) = 0;
    /** Repaints the whole root view. */
    virtual void RepaintRootView() = 0;
};

} // namespace Corvane::WrapperLib
