/*
 * Fills and places the pop-up list of destinations driven by one modulation source, and tells the
 * rest of the GUI which of them are being edited or hovered. The constructor reads names and
 * groups from the XML, UpdateAfterChildrenLoading then finds the row widgets by name, and
 * InitAfterAllGUILoaded looks up the source editor. After that, Refresh asks the subclass for the
 * rows of the current owner, rebinds the widgets and shows the editor. Entry i of mRows belongs to
 * entry i of mRowWidgets, and mRows is never the longer one. Visibility changes and mouse events
 * are turned into signals and into calls on the source editor, which may be absent.
 */
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorBase.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/modulation/IndicatorColour.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SoftBar;

namespace
{
// Runs in the constructor's initialiser list, before the editor's own members exist, so it works
// from the node and the context alone.
DestinationEditorAttributes ReadAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    DestinationEditorAttributes a;
    a.offsetXFromSource = XMLUtils::GetAttribute<int>("offset-x-from-source", &node, style, 0,
                                                      context.GetDoubleConstants(), INT_MAX);
    a.destNames = context.GetListAttribute("dest-names", &node, style, ",");
    a.sourceEditorName = context.ExpandConstants(XMLUtils::GetAttributeOr("source-editor-name", &node, style, ""));
    return a;
}

// Binds first and refreshes second. Without the refresh the widget would go on showing the value
// of the parameter it was bound to before.
void Rebind(IViewControlled& view, std::uint32_t paramId)
{
    view.SetParamIdForIndex(0, static_cast<int>(paramId));
    view.UpdateViewFromModel(static_cast<int>(paramId));
}

/** −1 leaves the widget without a parameter: shown empty, editing nothing. */
void RebindOrClear(IViewControlled& view, std::int32_t paramId)
{
    // The test comes before the cast because −1 is a marker and not an id. Sent through Rebind, it
    // would also ask the view to refresh from a parameter that does not exist.
    if (paramId != -1)
        Rebind(view, static_cast<std::uint32_t>(paramId));
    else
        view.SetParamIdForIndex(0, -1);
}

// Walks the tree depth first and also descends into the zoomables it finds, so nested ones are
// collected, outer before inner. The starting component itself is not tested.
void CollectZoomables(juce::Component& component, std::vector<ZoomableComponent*>& zoomables)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(child))
            zoomables.push_back(zoomable);
        CollectZoomables(*child, zoomables);
    }
}
} // namespace

DestinationEditorBase::DestinationEditorBase(XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder)
    : IModulationEditor(node, name, builder), ISmartComponentListener(name + "_Listener"),
      DestinationEditorAttributes(ReadAttributes(node, builder.GetContext())), mBuilder(builder)
{
    // Rejects a list that is present but too short. With 8 destinations, 5 names throw here, while
    // an empty list or one of 10 names passes and meets the exact check in
    // UpdateAfterChildrenLoading.
    if (!destNames.empty() && destNames.size() < nbDest)
        CORVANE_THROW("[DestinationEditorBase] dest-names: Must declare " + std::to_string(nbDest) +
                      " destination names. Only " + std::to_string(destNames.size()) +
                      " destination names are declared");
    // The hover, destination and group signals carry 1 or 0 first and then the destination index
    // or group id. DestSwitchModId carries the amount parameter id first and then the destination
    // index.
    RegisterSignal("AmountIsHovered", &mAmountIsHovered);
    RegisterSignal("DestIsEdited", &mDestIsEdited);
    RegisterSignal("GrouptIsEdited", &mGroupIsEdited);
    RegisterSignal("DestSwitchModId", &mDestSwitchModId);
    ReadGroups(node, builder.GetContext());
    RegisterSlot<void(const std::string&, int)>("SetDestName",
                                                [this](const std::string& text, int index) { SetDestName(text, index); });
}

DestinationEditorBase::~DestinationEditorBase() = default;

// Fills mGroupNames with group id to name, and mDestGroups with destination to the ids of the
// groups it belongs to. A destination may be listed by several groups.
void DestinationEditorBase::ReadGroups(XmlNode& node, DeclarativeUI::SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    DeclarativeUI::ExpandChildNodes(
        node, context, "content",
        [&](XmlNode* content) {
            // Numbering of groups without an id starts again at 0 for each content node.
            int next = 0;
            DeclarativeUI::ExpandChildNodes(
                *content, context, "dest-group",
                [&](XmlNode* group) {
                    const auto id = XMLUtils::GetAttribute<std::uint8_t>("id", group, nullptr,
                                                                         static_cast<std::uint8_t>(next), constants, 255);
                    // A group without an id continues from the previous one: after id 4 the next
                    // default is 5.
                    next = id + 1;
                    // A second group of one id keeps the first one's name.
                    mGroupNames.emplace(id, context.ExpandConstants(XMLUtils::GetAttributeOr("name", group, nullptr, "")));
                    std::vector<std::uint32_t> dests;
                    // Entries are evaluated as arithmetic expressions with the GUI constants, so
                    // they need not be plain numbers.
                    for (const std::string& item : context.GetListAttribute("dests", group, nullptr, ","))
                        dests.push_back(static_cast<std::uint32_t>(ArithmeticExpression::Evaluate(item, constants)));
                    // Reads dest-from and dest-to, then dest-from2 and dest-to2, and so on. The
                    // first pair that is missing or whose end is not above its start finishes the
                    // loop, so the suffixes must have no gaps.
                    for (int range = 1;; ++range)
                    {
                        const std::string suffix = range == 1 ? std::string() : std::to_string(range);
                        const int from =
                            XMLUtils::GetAttribute<int>("dest-from" + suffix, group, nullptr, -1, constants, INT_MAX);
                        const int to =
                            XMLUtils::GetAttribute<int>("dest-to" + suffix, group, nullptr, -1, constants, INT_MAX);
                        if (from < 0 || to <= from)
                            break;
                        // Both ends are included: from 4 to 6 adds 4, 5 and 6. Repeats of a
                        // destination do no harm, because its groups are kept in a set.
                        for (int d = from; d <= to; ++d)
                            dests.push_back(static_cast<std::uint32_t>(d));
                    }
                    // Destinations also join the parent group, one level up; the parent's own
                    // parent is not followed. Without the attribute the value is −1 and nothing is
                    // added.
                    const int parent = XMLUtils::GetAttribute<int>("parent", group, nullptr, -1, constants, INT_MAX);
                    for (std::uint32_t d : dests)
                    {
                        mDestGroups[d].insert(id);
                        if (parent >= 0)
                            mDestGroups[d].insert(static_cast<std::uint8_t>(parent));
                    }
                },
                0);
        },
        0);
}

// Finds the widgets by names built from the editor's own name. For an editor called "Mod" the
// first row needs "Mod Dest 1 Container", and the rest of the row is searched for inside that
// container.
void DestinationEditorBase::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    for (int i = 1;; ++i)
    {
        const std::string prefix = name + " Dest " + std::to_string(i) + " ";
        RowWidgets row;
        row.container = FindChildRecursive(prefix + "Container", true);
        // The first missing container ends the search, so rows must be numbered from 1 without
        // gaps.
        if (row.container == nullptr)
            break;
        row.text = row.container->FindChildRecursive(prefix + "Text", true);
        row.amount = dynamic_cast<SoftBar*>(row.container->FindChildRecursive(prefix + "Amount", true));
        // Text and amount are mandatory because Refresh uses them without a null check. The switch
        // and the sidechain widgets may be missing and are tested wherever they are used.
        if (row.text == nullptr || row.amount == nullptr)
            CORVANE_THROW("[DestinationEditorBase] must define a Text component and an Amount Slider");
        row.offOn = dynamic_cast<IViewControlled*>(row.container->FindChildRecursive(prefix + "OffOn", true));
        row.sidechainSourceComponent = row.container->FindChildRecursive(prefix + "Sidechain Source", true);
        row.sidechainSource = dynamic_cast<IViewControlled*>(row.sidechainSourceComponent);
        row.sidechainAmount =
            dynamic_cast<SoftBar*>(row.container->FindChildRecursive(prefix + "Sidechain Amount", true));
        row.sidechainAmountBorder = row.container->FindChildRecursive(prefix + "Sidechain Amount Border", true);
        // Listening to the amount bar delivers the enter and exit events behind HoverRow. The
        // sidechain selector is listened to so that its amount bar follows the selected source.
        row.amount->AddListener(this);
        if (row.sidechainSource != nullptr)
            row.sidechainSourceComponent->AddListener(this);
        mRowWidgets.push_back(row);
    }
    // Here the count must match exactly, which also stops an empty or overlong list that the
    // constructor let through.
    if (destNames.size() != nbDest)
        CORVANE_THROW("[DestinationEditorBase] wrong number of destination names defined " +
                      std::to_string(destNames.size()) + " (param) vs " + std::to_string(nbDest) +
                      " (gui attribute)");
    mGlobalOffOn = dynamic_cast<IViewControlled*>(FindChildRecursive(name + " OffOn", true));
    CollectZoomables(*this, mZoomables);
}

void DestinationEditorBase::InitAfterAllGUILoaded()
{
    IModulationEditor::InitAfterAllGUILoaded();
    const auto& components = mBuilder.GetContext().components;
    // The lookup waits until the whole GUI is loaded, as the source editor may be built after this
    // one. If the name is unknown or belongs to another kind of component, mSourceEditor stays
    // null and the routing display is skipped.
    const auto found = components.find(sourceEditorName);
    if (found != components.end())
        mSourceEditor = dynamic_cast<SourceEditorBase*>(found->second);
}

// Replaces the stored name and nothing else; rows already on screen keep their text.
void DestinationEditorBase::SetDestName(const std::string& text, int index)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= destNames.size())
    {
        CLOG("gui", CLog::kError, "[DestinationEditorBase] Slot SetDestNameused with an invalid index ", index);
        return;
    }
    destNames[static_cast<std::size_t>(index)] = text;
}

void DestinationEditorBase::Refresh()
{
    if (mRowWidgets.empty())
        return;
    std::vector<DestinationRow> rows = BuildRows(mOwnerIndex);
    if (rows.empty())
    {
        // Rows shown for the previous source are taken down with the editor;
        // those of a closed editor are forgotten first (hiding signals each).
        if (!isVisible())
            mRows.clear();
        Hide();
        mRows.clear();
        return;
    }
    // Rows without a widget set are dropped: with 10 rows and 8 sets the last two are not shown.
    // This keeps an index into mRows valid for mRowWidgets, which HoverRow relies on.
    if (rows.size() > mRowWidgets.size())
        rows.resize(mRowWidgets.size());
    mRows = std::move(rows);
    for (std::size_t i = 0; i < mRows.size(); ++i)
    {
        const DestinationRow& row = mRows[i];
        RowWidgets& widgets = mRowWidgets[i];
        widgets.container->Show();
        widgets.text->SetText(row.name);
        widgets.text->Repaint();
        Rebind(*widgets.amount, row.amountId);
        if (widgets.offOn != nullptr && row.onOffId != -1)
            Rebind(*widgets.offOn, static_cast<std::uint32_t>(row.onOffId));
        if (widgets.sidechainSource != nullptr && widgets.sidechainAmount != nullptr)
        {
            RebindOrClear(*widgets.sidechainSource, row.sidechainSourceId);
            RebindOrClear(*widgets.sidechainAmount, row.sidechainAmountId);
            // Must follow the two rebinds, because it reads the selector's newly bound controller.
            UpdateSidechainDisplay(i);
        }
    }
    if (mGlobalOffOn != nullptr)
        if (const std::int32_t id = GetSourceOffOnId(mOwnerIndex); id != -1)
            Rebind(*mGlobalOffOn, static_cast<std::uint32_t>(id));
    // Hides the containers left over when the previous source had more rows than this one.
    for (std::size_t i = mRows.size(); i < mRowWidgets.size(); ++i)
        mRowWidgets[i].container->Hide();

    // The offset is scaled and then limited to the parent. With the owner at 100, scale 2 and
    // offset 15, x is 130; in a parent 400 wide an editor 300 wide is pulled back to 100.
    int x = mOwnerBounds.getX() + static_cast<int>(GetScale() * static_cast<float>(offsetXFromSource));
    if (x < 0)
        x = 0;
    else if (const juce::Component* parent = getParentComponent())
        x = std::min(x, parent->getWidth() - getWidth());
    setTopLeftPosition(x, mOwnerBounds.getBottom());
    for (ZoomableComponent* zoomable : mZoomables)
        zoomable->AdaptSizeToChildren();
    // Showing comes last, because setVisible announces whatever mRows holds and the widgets must
    // already match it.
    Show();
}

void DestinationEditorBase::UpdateSidechainDisplay(std::size_t row)
{
    if (row >= mRowWidgets.size())
        return;
    RowWidgets& widgets = mRowWidgets[row];
    if (widgets.sidechainSource == nullptr || widgets.sidechainAmount == nullptr)
        return;
    // A selector cleared by RebindOrClear has no controller to read, so the amount bar and its
    // border are hidden instead.
    const bool bound = widgets.sidechainSource->GetParamCount() != 0 &&
                       widgets.sidechainSource->GetParam(0).controller != nullptr;
    if (!bound)
    {
        widgets.sidechainAmount->setVisible(false);
        if (widgets.sidechainAmountBorder != nullptr)
            widgets.sidechainAmountBorder->setVisible(false);
        return;
    }
    const IParameterController& selector = widgets.sidechainSource->GetParameterControllerAt(0);
    const float v = selector.GetValue();
    // Visibility is settled before the source editor is checked, so it works without one; only the
    // colouring below needs it.
    widgets.sidechainAmount->setVisible(v > 0.0f);
    if (widgets.sidechainAmountBorder != nullptr)
        widgets.sidechainAmountBorder->setVisible(v > 0.0f);
    if (mSourceEditor == nullptr)
        return;
    const int n = selector.GetNbItems();
    // Maps the normalised value to an item index. With 5 items, 0.5 gives 2, and 1.0 gives 5,
    // which is clamped to 4. The separate case for n below 1 keeps std::clamp from getting an
    // upper bound under its lower one.
    const int k = n < 1 ? 0 : std::clamp(static_cast<int>(static_cast<float>(n) * v), 0, n - 1);
    const auto& colours = mSourceEditor->GetSourceColours();
    // Item 0 has no colour, so item k takes entry k − 1: item 2 uses colours[1]. For item 0 or an
    // index past the list, the previous colour stays.
    if (k - 1 < 0 || static_cast<std::size_t>(k - 1) >= colours.size())
        return;
    const juce::Colour colour = colours[static_cast<std::size_t>(k - 1)];
    SetIndicatorColour(*widgets.sidechainAmount, colour);
    if (widgets.sidechainAmountBorder != nullptr)
        widgets.sidechainAmountBorder->SetBorderColour(colour);
}

void DestinationEditorBase::FireGroups(int on, std::uint32_t destination)
{
    // Uses find because operator[] would add an empty entry for a destination without groups. Such
    // a destination sends no signal.
    const auto found = mDestGroups.find(destination);
    if (found != mDestGroups.end())
        for (std::uint8_t group : found->second)
            mGroupIsEdited(on, group);
}

void DestinationEditorBase::FireAllGroupsOff()
{
    for (const auto& [group, name] : mGroupNames)
        mGroupIsEdited(0, group);
}

void DestinationEditorBase::HoverRow(const SmartComponent* bar, bool on)
{
    // All named groups go off first, so that the groups of the matching row are the ones left on
    // afterwards.
    FireAllGroupsOff();
    for (std::size_t i = 0; i < mRows.size(); ++i)
    {
        const DestinationRow& row = mRows[i];
        if (mRowWidgets[i].amount == bar)
        {
            mAmountIsHovered(on ? 1 : 0, static_cast<int>(row.destinationIndex));
            FireGroups(1, row.destinationIndex);
            // The signals above do not depend on the source editor; without one just the routing
            // display is skipped.
            if (mSourceEditor == nullptr)
                continue;
            if (on)
                mSourceEditor->ShowRoutingOnDestination(row.destinationIndex, static_cast<std::uint8_t>(mOwnerIndex),
                                                        row.amountId);
            else
                mSourceEditor->HideRoutingOnDestination(row.destinationIndex);
        }
        else if (mSourceEditor != nullptr)
            mSourceEditor->HideRoutingOnDestination(row.destinationIndex);
    }
}

void DestinationEditorBase::setVisible(bool visible)
{
    if (visible)
        for (const DestinationRow& row : mRows)
        {
            mDestIsEdited(1, static_cast<int>(row.destinationIndex));
            mDestSwitchModId(static_cast<int>(row.amountId), static_cast<int>(row.destinationIndex));
            FireGroups(1, row.destinationIndex);
        }
    else
    {
        // Goes through all destinations and not just mRows, since Refresh may already have emptied
        // mRows for a closed editor.
        for (std::uint32_t d = 0; d < nbDest; ++d)
            mDestIsEdited(0, static_cast<int>(d));
        FireAllGroupsOff();
    }
    // Hover marks are reset in both directions, so none survives from an earlier opening. There is
    // no test for an actual change, so calling this twice with the same value sends the signals
    // twice.
    for (const DestinationRow& row : mRows)
    {
        mAmountIsHovered(0, static_cast<int>(row.destinationIndex));
        if (mSourceEditor == nullptr)
            continue;
        if (visible)
            mSourceEditor->ShowRoutingOnDestination(row.destinationIndex, static_cast<std::uint8_t>(mOwnerIndex),
                                                    row.amountId);
        else
            mSourceEditor->HideRoutingOnDestination(row.destinationIndex);
    }
    IModulationEditor::setVisible(visible);
}

void DestinationEditorBase::SidechainChanged(const SmartComponent* control)
{
    // Matches by component pointer. Events from an amount bar arrive here as well, match no
    // selector and change nothing.
    for (std::size_t i = 0; i < mRowWidgets.size(); ++i)
        if (mRowWidgets[i].sidechainSourceComponent == control)
            UpdateSidechainDisplay(i);
}

void DestinationEditorBase::onSmartComponentMouseEnter(SmartComponent* child, const juce::MouseEvent&)
{
    // The sidechain selectors report to this listener too. Without the filter, entering one would
    // switch all groups off and hide the routing of the rows.
    if (std::any_of(mRowWidgets.begin(), mRowWidgets.end(), [child](const RowWidgets& w) { return w.amount == child; }))
        HoverRow(child, true);
}

void DestinationEditorBase::onSmartComponentMouseExit(SmartComponent* child, const juce::MouseEvent&)
{
    HoverRow(child, false);
}

void DestinationEditorBase::onSmartComponentDoubleClicked(SmartComponent* child, const juce::MouseEvent&)
{
    // Double clicks and drags on a selector are both handled, and the display is then updated from
    // the controller's current value.
    SidechainChanged(child);
}

void DestinationEditorBase::onSmartComponentMouseDrag(SmartComponent* child, const juce::MouseEvent&)
{
    SidechainChanged(child);
}

} // namespace Corvane::JuceCorvaneLib
