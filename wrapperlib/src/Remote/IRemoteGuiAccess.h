#pragma once

#include <cstddef>
#include <optional>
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
    /** Selects the playlist at the index in the playlist menu of that
        name; false when no such menu exists. */
    virtual bool SelectPlaylist(const std::string& menu, int index) = 0;
    /** The number of items of the data-filled list of that name; none when
        there is no such list. */
    virtual std::optional<std::size_t> CountListItems(const std::string& list) = 0;
    /** An item of that list, or its first child; null when missing. */
    virtual IRemoteComponent* FindListItem(const std::string& list, std::size_t index, bool firstChild) = 0;
    /** Sets the text of the text box of that name; false when there is none. */
    virtual bool SetTextBoxText(const std::string& name, const std::string& text) = 0;
    /** Whether the root view component exists. */
    virtual bool HasRootView() const = 0;
    virtual bool IsShowingRepaintZones() const = 0;
    virtual void SetShowRepaintZones(bool show) = 0;
    /** Repaints the whole root view. */
    virtual void RepaintRootView() = 0;
};

} // namespace Corvane::WrapperLib
