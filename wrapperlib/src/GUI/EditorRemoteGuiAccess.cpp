/*
 * Finds widgets of the editor GUI by name and drives them for a remote caller. Lookups ask the two
 * sources for the current builder or root, either of which may be null while no GUI exists. Found
 * widgets are handed out through the single mComponent wrapper, which Hand points at the latest
 * result, so an earlier returned pointer then refers to the new widget. The wrapper holds a
 * SafePointer that turns null when the widget is deleted, which is why its methods test it first.
 */
#include "wrapperlib/src/GUI/EditorRemoteGuiAccess.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistsMenu.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{
/** At (0, 0) of the component, no button, no modifier. */
juce::MouseEvent SyntheticEvent(SmartComponent& component)
{
    JuceCorvaneLib::DeclarativeUI::MouseState state;
    state.component = &component;
    return JuceCorvaneLib::DeclarativeUI::MakeMouseEvent(state);
}
} // namespace

EditorRemoteGuiAccess::EditorRemoteGuiAccess(BuilderSource builder, RootSource root)
    : mBuilder(std::move(builder)), mRoot(std::move(root))
{
}

// A failed lookup returns before touching the wrapper, so a component handed out earlier keeps its
// target.
IRemoteComponent* EditorRemoteGuiAccess::Hand(SmartComponent* component)
{
    if (component == nullptr)
        return nullptr;
    mComponent.Set(component);
    return &mComponent;
}

IRemoteComponent* EditorRemoteGuiAccess::FindComponent(const std::string& name)
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = mBuilder();
    return builder != nullptr ? Hand(builder->FindComponent(name)) : nullptr;
}

IRemoteComponent* EditorRemoteGuiAccess::FindComponentForSignal(const std::string& name)
{
    // Signals also reach named children the builder's table does not hold.
    if (IRemoteComponent* registered = FindComponent(name))
        return registered;
    // The builder's table is asked first, so its widget wins when the tree holds another child of
    // the same name.
    JucedViewComp* root = mRoot();
    return root != nullptr ? Hand(root->FindChildRecursive(name, true)) : nullptr;
}

// Null means no builder, an unknown name or a widget of another type; callers cannot tell these
// apart.
template <typename Widget>
Widget* EditorRemoteGuiAccess::Find(const std::string& name) const
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = mBuilder();
    return builder != nullptr ? dynamic_cast<Widget*>(builder->FindComponent(name)) : nullptr;
}

// True says that the menu was found; the index is passed on without a check here.
bool EditorRemoteGuiAccess::SelectPlaylist(const std::string& menu, int index)
{
    auto* playlists = Find<JuceCorvaneLib::PlaylistsMenu>(menu);
    if (playlists == nullptr)
        return false;
    playlists->OnItemClicked(index);
    return true;
}

// An empty optional means that there is no such list, while a list without items gives 0.
std::optional<std::size_t> EditorRemoteGuiAccess::CountListItems(const std::string& list)
{
    const auto* filled = Find<JuceCorvaneLib::SmartFilledComponent>(list);
    if (filled == nullptr)
        return std::nullopt;
    return filled->GetItems().size();
}

IRemoteComponent* EditorRemoteGuiAccess::FindListItem(const std::string& list, std::size_t index, bool firstChild)
{
    const auto* filled = Find<JuceCorvaneLib::SmartFilledComponent>(list);
    SmartComponent* item = filled != nullptr ? filled->GetItem(index) : nullptr;
    // With firstChild set, an item that has no named children yields null rather than the item
    // itself.
    if (item != nullptr && firstChild)
        item = item->GetNamedChildCount() > 0 ? item->GetNamedChildAt(0) : nullptr;
    return Hand(item);
}

bool EditorRemoteGuiAccess::SetTextBoxText(const std::string& name, const std::string& text)
{
    auto* box = Find<JuceCorvaneLib::TextBox>(name);
    if (box == nullptr)
        return false;
    box->SetTextBoxText(text);
    return true;
}

bool EditorRemoteGuiAccess::IsShowingRepaintZones() const
{
    const JucedViewComp* root = mRoot();
    return root != nullptr && root->IsShowingRepaints();
}

// Without a root the request is dropped; it is not remembered for a root created later.
void EditorRemoteGuiAccess::SetShowRepaintZones(bool show)
{
    if (JucedViewComp* root = mRoot())
        root->SetShowRepaints(show);
}

void EditorRemoteGuiAccess::RepaintRootView()
{
    if (JucedViewComp* root = mRoot())
        root->repaint();
}

// A deleted widget gives an empty name, just as an unnamed one does.
std::string EditorRemoteGuiAccess::Component::GetName() const
{
    return mComponent != nullptr ? mComponent->getName().toStdString() : std::string();
}

bool EditorRemoteGuiAccess::Component::IsVisible() const
{
    return mComponent != nullptr && mComponent->isVisible();
}

void EditorRemoteGuiAccess::Component::SetHovered(bool hovered)
{
    if (mComponent != nullptr)
        mComponent->SetSimulatedHover(hovered);
}

void EditorRemoteGuiAccess::Component::Repaint()
{
    if (mComponent != nullptr)
        mComponent->Repaint();
}

// Calls the widget's handler directly, so no real pointer is involved and a hidden widget reacts
// too, as visibility is not checked here.
void EditorRemoteGuiAccess::Component::SimulateMouseDown()
{
    if (mComponent != nullptr)
        mComponent->mouseDown(SyntheticEvent(*mComponent));
}

void EditorRemoteGuiAccess::Component::SimulateMouseUp()
{
    // The press may have replaced the component (a button rebuilding its panel).
    if (mComponent != nullptr)
        mComponent->mouseUp(SyntheticEvent(*mComponent));
}

// Converts the widget to its Slots base, or gives null once it is deleted. The returned raw
// pointer is no longer tracked, so it should not be kept beyond the widget's life.
JuceCorvaneLib::DeclarativeUI::Slots* EditorRemoteGuiAccess::Component::GetSlots()
{
    return mComponent.getComponent();
}

} // namespace Corvane::WrapperLib
