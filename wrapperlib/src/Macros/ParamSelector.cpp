/*
 * Builds a clickable text widget from an XML element, draws its arrow, and turns clicks into
 * mapping changes made through the shared mapping manager. A click may open the macro panel, end
 * assign mode or show a popup of destinations. The popup's answer arrives later in a callback,
 * which updates the text and asks the manager to map by name. In the other direction, the manager
 * pushes text and state in, and the widget re-emits that state as integer signals. The manager is
 * held by reference and must outlive the widget, whose destructor calls it.
 */
#include "wrapperlib/src/Macros/ParamSelector.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Macros/IMacroPanel.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::WrapperLib
{

namespace XMLUtils = JuceCorvaneLib::XMLUtils;
using JuceCorvaneLib::DeclarativeUI::SShared;

std::unique_ptr<ParamSelector> ParamSelector::CreateParamSelector(XmlNode& element, const std::string& name,
                                                                  ParamMappingMgr& mappingManager,
                                                                  SShared& context)
{
    // The cast also yields null when there is no root component, so that case throws too.
    if (dynamic_cast<JucedViewComp*>(context.rootComponent) == nullptr)
        CORVANE_THROW("[ParamSelector] RootComponent should be a JucedViewComp");
    const XmlNode* style = context.GetStyledNode(&element);
    const auto& constants = context.GetDoubleConstants();
    Settings settings;
    settings.mParamName = XMLUtils::GetRequiredAttribute("param", &element, style, "param-selector");
    settings.mShowPopup = XMLUtils::GetBoolAttributeOr("show-popup", &element, style, true, constants);
    // The default of -1 matters beyond mapping: mouseDown tries the macro panel only for a
    // negative index, so a selector with an explicit index of 0 or more goes straight on to the
    // assign and popup steps.
    settings.mMappingIndex = XMLUtils::GetAttribute<int>("mapping-index", &element, style, -1, constants,
                                                         std::numeric_limits<int>::max());
    settings.mIndirection = XMLUtils::GetAttribute<int>("indirection", &element, style, 0, constants,
                                                        std::numeric_limits<int>::max());
    // Without the attribute the labels stay as the manager builds them.
    settings.mShowPrefix = XMLUtils::GetBoolAttributeOr("show-prefix", &element, style, false, constants);
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("arrow-color", &element, style))
        settings.mArrowColour = JuceCorvaneLib::ZColour::GetColourFromAttribute(colour, context);
    return std::make_unique<ParamSelector>(name, mappingManager, std::move(settings));
}

ParamSelector::ParamSelector(const std::string& name, ParamMappingMgr& mappingManager, Settings settings)
    : SmartComponent(name), mMappingMgr(mappingManager), mSettings(std::move(settings))
{
    RegisterSignal<void(int)>("SetParamDefined", &mSetParamDefined);
    RegisterSignal<void(int)>("SetAssociatedMacroDefined", &mSetAssociatedMacroDefined);
    RegisterSignal<void(int)>("SetNbDiscretizationSteps", &mSetNbDiscretizationSteps);
    RegisterSignal<void(int)>("SetBipolar", &mSetBipolar);
    RegisterSignal<void(int)>("EnableClick", &mEnableClick);
    RegisterSlot<void()>("Reset", [this] { Reset(); });
    // Registering comes last, once the signals and the slot exist. The name is read from mSettings
    // because the settings argument has already been moved from. The destructor unregisters with
    // the same name and pointer, so mParamName must not change in between.
    mMappingMgr.RecordParamSelector(mSettings.mParamName, this);
}

ParamSelector::~ParamSelector()
{
    mMappingMgr.UnregisterParamSelector(mSettings.mParamName, this);
}

void ParamSelector::ShowMappingText(const std::string& text)
{
    SetText(text);
    repaint();
}

void ParamSelector::UpdateAfterChildrenLoading()
{
    // Records the click state as it stands after loading. EnableClicks doesn't update mClickable,
    // so IsClickable keeps reporting this state while DrawBorder asks for the live one.
    bool clicksAllowed = true;
    bool clicksOnChildren = true;
    getInterceptsMouseClicks(clicksAllowed, clicksOnChildren);
    mClickable = clicksAllowed;
}

void ParamSelector::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // With a fully transparent colour, the default, no triangle is built and the text keeps the
    // bounds the base class gave it. DrawBorder then finds an empty path and draws no arrow.
    if (mSettings.mArrowColour.getAlpha() == 0)
        return;
    const int w = getWidth();
    const int h = getHeight();
    JuceCorvaneLib::TextDrawable& text = GetTextDrawable();
    const juce::Rectangle<float> area = text.GetDrawingBounds();
    // The text gets 90 % of the width so that the arrow has room at the right edge.
    text.SetBounds(area.withWidth(std::max(0.9f * static_cast<float>(w), 0.0f)));

    // For a 210 x 30 widget, margin is 4 / 2 = 2, half is 16 / 2 = 8, tall is 5, top is 15 - 2 =
    // 13 and x is 200. The triangle points down, from 192 to 208 at y 13 to its tip at (200, 18),
    // clear of text that is 189 wide.
    const int margin = static_cast<int>(std::trunc(0.02 * w)) / 2;
    const int half = static_cast<int>(std::trunc(0.08 * w)) / 2;
    const int tall = h / 6;
    const int top = h / 2 - tall / 2;
    const int x = w - margin - half;
    mArrowPath.clear();
    mArrowPath.addTriangle(static_cast<float>(x - half), static_cast<float>(top), static_cast<float>(x + half),
                           static_cast<float>(top), static_cast<float>(x), static_cast<float>(top + tall));
}

void ParamSelector::ShowDestinationDefined(bool defined)
{
    // The same flag drives the arrow and the signal, so a selector without a defined destination
    // also loses its arrow at the next paint.
    mShowArrow = defined;
    repaint();
    mSetParamDefined(defined ? 1 : 0);
}

void ParamSelector::ShowIndicators(int discretizationSteps, bool bipolar)
{
    mSetNbDiscretizationSteps(discretizationSteps);
    mSetBipolar(bipolar ? 1 : 0);
}

void ParamSelector::EnableClicks(bool enable)
{
    setInterceptsMouseClicks(enable, enable);
    mEnableClick(enable ? 1 : 0);
}

void ParamSelector::DrawBorder(juce::Graphics& g)
{
    SmartComponent::DrawBorder(g);
    bool clicksAllowed = true;
    bool clicksOnChildren = true;
    getInterceptsMouseClicks(clicksAllowed, clicksOnChildren);
    // The arrow shows only while a click would be received, so switching clicks off hides it
    // without touching mShowArrow.
    if (clicksAllowed && mShowArrow && !mArrowPath.isEmpty())
    {
        g.setColour(mSettings.mArrowColour);
        g.fillPath(mArrowPath);
    }
}

bool ParamSelector::OpenMacroPanel()
{
    const auto id = GetParamIdFromName(mMappingMgr.GetController().GetSlotInstrument(0), 0, mSettings.mParamName);
    if (!id)
        return false;
    // Holds a number counted from 1: a parameter found at position 2 of its slot's macro list
    // gives 3, and the edited index set at the end is 2 again.
    std::optional<std::int32_t> macro;
    const std::uint32_t slot = GetSlotFromParamId(*id);
    if (slot < ParamMappingMgr::kSlots)
    {
        const auto& macros = mMappingMgr.GetSlot(slot).mMacroParams;
        if (const auto it = std::find(macros.begin(), macros.end(), *id); it != macros.end())
            macro = static_cast<std::int32_t>(it - macros.begin()) + 1;
    }
    // The parameter isn't a macro itself, so try the one it is mapped to, provided the manager
    // reports a single mapped parameter.
    if (!macro)
        if (const auto destination = mMappingMgr.GetSingleMappedParam(*id))
            macro = mMappingMgr.GetMacroNumber(*destination);
    if (!macro)
        return false;
    // Each return of false comes before this point, so the caller can carry on with the mapping
    // mode and the panels as they were.
    mMappingMgr.SetMappingMode(false);
    if (IMacroPanel* panel = mMappingMgr.GetMacroPanel())
    {
        panel->EmitOpenEditViewPanel(mMappingMgr.GetCurrentSlot());
        panel->EmitOpenMacroPanel();
    }
    mMappingMgr.SetEditedMacroIndex(*macro - 1);
    return true;
}

void ParamSelector::mouseDown(const juce::MouseEvent& e)
{
    if (IsDisabled())
        return;
    if (mSettings.mMappingIndex < 0 && OpenMacroPanel())
    {
        SmartComponent::mouseDown(e);
        return;
    }
    // A missing value counts as mode off.
    if (mMappingMgr.GetWellKnownValue("MapAssignModeOn").value_or(0.0f) > 0.0f)
    {
        const std::uint32_t source = mMappingMgr.GetMapAssignSource();
        // A source with fewer than two mappings, and not mapped to multiple parameters, uses up
        // this click: it just ends the mode. Otherwise the macro panel closes, the mode ends and
        // the click goes on to the popup.
        if (source != kNoParamId && mMappingMgr.GetController().GetParameterDescriptor(source).mNbMapping < 2 &&
            !mMappingMgr.IsParamMappedToMultiple(source))
        {
            mMappingMgr.SetMappingMode(false);
            return;
        }
        if (IMacroPanel* panel = mMappingMgr.GetMacroPanel())
            panel->EmitCloseMacroPanel();
        mMappingMgr.SetMappingMode(false);
    }
    if (!mSettings.mShowPopup)
    {
        CLOG("gui", CLog::kNotice, "[param selector] do not show popup");
        return;
    }
    ShowPopup();
}

void ParamSelector::ShowPopup()
{
    const std::vector<ParamMappingMgr::SelectableDestination> rows =
        mMappingMgr.ListSelectableDestinations(mSettings.mParamName, mSettings.mShowPrefix);
    if (rows.empty())
        return;
    const std::string current = GetText();
    juce::PopupMenu submenus[3];
    // (parameter name, label) of every item, by item id − 1.
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t k = 0; k < rows.size(); ++k)
    {
        const ParamMappingMgr::SelectableDestination& row = rows[k];
        // Added before the submenu check so that skipped rows still take a place. Row 4 therefore
        // always has item id 5 and is found again at entries[4].
        entries.emplace_back(row.mName, row.mLabel);
        if (row.mSubmenu < 0 || row.mSubmenu > 2)
        {
            CLOG("gui", CLog::kError, "Slot id = ", std::to_string(row.mSubmenu), ", should never happened");
            continue;
        }
        // Ids start at 1 because JUCE reports 0 when a menu is dismissed. The tick compares
        // labels, so rows sharing the current label are all ticked.
        submenus[row.mSubmenu].addItem(static_cast<int>(k) + 1, row.mLabel, true, row.mLabel == current);
    }
    const std::int32_t slot = mMappingMgr.GetCurrentSlot();
    juce::PopupMenu menu;
    menu.addSubMenu("Main", submenus[0]);
    if (slot == 0 || slot == 1)
        menu.addSubMenu("Part 1", submenus[1]);
    if (slot == 0 || slot == 2)
        menu.addSubMenu("Part 2", submenus[2]);
    menu.addItem(-1, "-", true, current == "-");
    // "Assign" is left out when the current slot is 1 or 2 and that part has no destinations to
    // offer. Slot 0 always gets it.
    const bool noAssign = (slot == 1 && submenus[1].getNumItems() == 0) || (slot == 2 && submenus[2].getNumItems() == 0);
    if (!noAssign)
        menu.addItem(-2, "Assign");

    // The widget may be deleted while the menu is open, hence the safe pointer. The entries are
    // captured by copy because the local vector is gone by the time the callback runs.
    juce::Component::SafePointer<ParamSelector> self(this);
    JuceCorvaneLib::MenuRunner::Show(menu, *this, [self, entries](int result) {
        if (self != nullptr)
            self->ApplyChoice(result, entries);
    });
}

void ParamSelector::ApplyChoice(int result, const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (result == -2)
    {
        // Read afresh, since the current slot may have changed while the menu was open.
        const std::int32_t slot = mMappingMgr.GetCurrentSlot();
        if (GetText().empty() && slot == 0)
        {
            mMappingMgr.MapByNames(mSettings.mParamName, "Empty", mSettings.mMappingIndex, mSettings.mIndirection);
            ShowMappingText("");
        }
        if (JuceCorvaneLib::IPresetManager* presets = mMappingMgr.GetPresetManager())
            presets->SelectPart(slot);
        if (IMacroPanel* panel = mMappingMgr.GetMacroPanel())
            panel->EmitOpenEditViewPanel(slot);
        mMappingMgr.NotifyMacroAssignedParamIdChanged(kNoParamId, false);
        mMappingMgr.SelectMapAssignSourceByName(mSettings.mParamName);
    }
    else if (result == -1)
        Reset();
    else if (result > 0 && static_cast<std::size_t>(result) <= entries.size())
    {
        const auto& [name, label] = entries[static_cast<std::size_t>(result) - 1];
        ShowMappingText(label);
        // The label is already showing when the mapping is attempted, so a refusal has to put "-"
        // back through Reset.
        if (!mMappingMgr.MapByNames(mSettings.mParamName, name, mSettings.mMappingIndex, mSettings.mIndirection))
            Reset();
        CLOG("gui", CLog::kNotice, "[param selector] update text to  ", GetText());
    }
}

void ParamSelector::Reset()
{
    CLOG("gui", CLog::kNotice, "[param selector] reset");
    ShowMappingText("-");
    // The result is ignored: Reset is itself the fallback for a failed mapping, and reacting to
    // another failure here could loop.
    mMappingMgr.MapByNames(mSettings.mParamName, "-", mSettings.mMappingIndex, mSettings.mIndirection);
}

} // namespace Corvane::WrapperLib
