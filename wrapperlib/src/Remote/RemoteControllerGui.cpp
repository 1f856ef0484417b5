// Interface commands of the console: simulated mouse events and clicks on
// widgets, firing a widget's slot through the console's own signal, and the
// repaint-zone display.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "wrapperlib/src/Remote/IRemoteComponent.h"
#include "wrapperlib/src/Remote/IRemoteGuiAccess.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <climits>
#include <iostream>
#include <optional>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kPlaylistMenuName = "Playlist Titles";

/** Sets the hovered state; a visible widget shows it at once. */
void Hover(IRemoteComponent& component, bool hovered)
{
    component.SetHovered(hovered);
    if (component.IsVisible())
        component.Repaint();
}
} // namespace

std::string RemoteController::CommandMouse(const Tokens& tokens)
{
    if (tokens.size() != 4)
        return "Error: incorrect number of arguments in command 'mouse'.\n";
    const std::string& action = tokens[1];
    IRemoteGuiAccess* gui = mController->GetRemoteGuiAccess();
    IRemoteComponent* component = gui != nullptr && gui->HasUIBuilder() ? gui->FindComponent(tokens[3]) : nullptr;
    if (component == nullptr)
        return "Error: Component doesn't exist " + tokens[3];
    if (action == "down")
        component->SimulateMouseDown();
    else if (action == "up")
        component->SimulateMouseUp();
    else if (action == "hover")
        Hover(*component, tokens[2] == "true");
    else
        return "Error:  Action not found " + action;
    return "Simulated " + action;
}

std::string RemoteController::SimulateClick(IRemoteComponent* component)
{
    if (component == nullptr)
        return "Error: Component doesn't exists ";
    Hover(*component, true);
    component->SimulateMouseDown();
    component->SimulateMouseUp();
    Hover(*component, false);
    return "MouseClick " + component->GetName();
}

std::string RemoteController::CommandClick(const Tokens& tokens)
{
    IRemoteGuiAccess* gui = mController->GetRemoteGuiAccess();
    if (gui == nullptr || !gui->HasUIBuilder())
        return "Error: UIBuilder not ready yet";
    const std::string& form = tokens[1];
    if (form == "playlist")
    {
        if (tokens.size() != 3)
            return "Error: incorrect number of arguments in command 'playlist'";
        if (tokens[2].size() > 1)
            return "Error, should be a number between 0-9";
        const std::optional<long long> read = ReadIntegerText(tokens[2], 0, 9);
        if (!read)
            return "Error: Wrong index";
        const int index = static_cast<int>(*read);
        if (!gui->SelectPlaylist(kPlaylistMenuName, index))
            return "Error: Couldn't get [Playlist Titles] (playlistsmenu) component ";
        return "Selected playlist " + std::to_string(index);
    }
    if (form == "smartfilled" || form == "smartfilledchild")
    {
        if (tokens.size() != 4)
            return "Error: incorrect number of arguments in command '" + form + "'.\n";
        const std::optional<std::size_t> count = gui->CountListItems(tokens[2]);
        if (!count)
            return "Error: Component " + tokens[2] + " doesn't exists";
        const bool child = form == "smartfilledchild";
        const std::optional<long long> read = ReadIntegerText(tokens[3], INT_MIN, INT_MAX);
        if (!read)
            return child ? "Error: Wrong index " + tokens[3] : "Error: Wrong index" + tokens[3];
        const int index = static_cast<int>(*read);
        const bool inList = index >= 0 && static_cast<std::size_t>(index) < *count;
        if (child && (!inList || gui->FindListItem(tokens[2], static_cast<std::size_t>(index), false) == nullptr))
            return "Error: Component not found";
        return SimulateClick(inList ? gui->FindListItem(tokens[2], static_cast<std::size_t>(index), child) : nullptr);
    }
    if (form == "textbox")
    {
        if (tokens.size() != 4)
            return "Error: incorrect number of arguments in command 'textbox'.\n";
        if (!gui->SetTextBoxText(tokens[2], tokens[3]))
            return "Error: Component " + tokens[2] + " doesn't exists";
        return tokens[2];
    }
    if (tokens.size() != 2)
        return "Error: incorrect number of arguments in command 'click'.\n";
    return SimulateClick(gui->FindComponent(form));
}

std::string RemoteController::CommandSignal(const Tokens& tokens)
{
    if (tokens.size() != 3)
        return "Error: incorrect number of arguments in command 'signal'.\n";
    IRemoteGuiAccess* gui = mController->GetRemoteGuiAccess();
    if (gui == nullptr || !gui->HasUIBuilder())
        return "Error: BaseController or UIBuilder not ready yet";
    const std::string& slotText = tokens[1];
    const std::string& componentName = tokens[2];
    const std::string failure = "Error while sending signal : " + componentName;
    IRemoteComponent* component = nullptr;
    try
    {
        component = gui->FindComponentForSignal(componentName);
    }
    catch (const CException& e)
    {
        std::cout << failure << " - " << e.what() << std::endl;
        return failure;
    }
    if (component == nullptr)
        return failure;

    JuceCorvaneLib::DeclarativeUI::SignalConnector connector(this, component->GetSlots());
    if (component->GetSlots() == nullptr || !connector.Connect(kPreActionSignalName, slotText))
    {
        CLOG("gui", CLog::kError, "RemoteController - Couldn't connect signal ", kPreActionSignalName);
        CLOG("gui", CLog::kError, "RemoteController - Couldn't send signal to : ", componentName);
        return "Error";
    }
    (*mOwnSignal)();
    connector.Disconnect(kPreActionSignalName, slotText);
    return slotText + componentName;
}

std::string RemoteController::CommandDebugRepaint(const Tokens& tokens)
{
    const bool show = tokens[1] == "1";
    IRemoteGuiAccess* gui = mController->GetRemoteGuiAccess();
    if (gui == nullptr || !gui->HasRootView())
        return {};
    if (gui->IsShowingRepaintZones() && !show)
        gui->RepaintRootView();
    gui->SetShowRepaintZones(show);
    return {};
}

std::string RemoteController::CompleteDebugRepaint(const Tokens& tokens, std::uint64_t index)
{
    return index == 1 ? CompleteFromList(tokens[1], {"0", "1"}, true) : std::string();
}

} // namespace Corvane::WrapperLib
