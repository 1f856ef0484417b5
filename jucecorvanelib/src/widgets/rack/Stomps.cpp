/*
 * Turns slot parameter changes into visible panels while keeping an effect from showing in two
 * slots. Construction separates slot ids from marker ids, child loading sorts the panels by slot
 * and caches each slot's value, and only then do model updates take effect. When an update arrives
 * the parameter already holds its new value, so the cached mLastValues is the one source for what
 * a swap must hand to the other slot. Held effects are always looked up in the live parameters,
 * not in that cache.
 */
#include "jucecorvanelib/src/widgets/rack/Stomps.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The element's own integer attribute; throws when absent. */
int RequiredInt(const XmlNode& node, const char* name, const XMLUtils::DoubleConstants& constants)
{
    const XmlAttribute* found = node.first_attribute(name);
    if (found == nullptr)
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage(name, ""));
    return XMLUtils::ReadAttributeInRange<int>(*found, constants, INT_MIN, INT_MAX);
}

// Searching backwards from position 0 can match only at the start, so a mismatch doesn't scan the
// rest of the text.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
} // namespace

Stomps::Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& paramIds, const std::vector<std::string>& titles, int slotCount)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSlotCount(slotCount)
{
    // The negative test must come first: cast to size_t, -1 would become a huge count. Passing
    // both tests also makes the resize and the iterator range below valid.
    if (slotCount < 0 || paramIds.size() < static_cast<std::size_t>(slotCount))
        CORVANE_THROW("Stomps: nb-effects " + std::to_string(slotCount) + " but " +
                      std::to_string(paramIds.size()) + " parameters");
    mPanels.resize(static_cast<std::size_t>(slotCount));
    // The first slotCount ids are the slots, by position. With three slots and five parameters,
    // the last two are not slots and matter only if their titles name a marker.
    mSlotParamIds.assign(paramIds.begin(), paramIds.begin() + slotCount);
    for (std::size_t i = 0; i < paramIds.size() && i < titles.size(); ++i)
    {
        if (titles[i] == kStartMarkerTitle)
            mStartMarker = paramIds[i];
        else if (titles[i] == kStopMarkerTitle)
            mStopMarker = paramIds[i];
    }
}

Stomps::~Stomps() = default;

std::unique_ptr<Stomps> Stomps::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    const DeclarativeUI::ParametersAttributes params(node, name, builder.GetContext(), "param");
    const auto& constants = builder.GetContext().GetDoubleConstants();
    const int slotCount = RequiredInt(node, "nb-effects", constants);
    auto stomps = std::make_unique<Stomps>(name, &builder, ParamIdList(params), params.entries, slotCount);
    stomps->SetEmptyIndex(XMLUtils::GetAttribute<int>("empty-index", &node, nullptr, -1, constants, INT_MAX));
    return stomps;
}

int Stomps::EffectOf(int paramId) const { return GetParameterController(paramId).GetDiscreteIndex(); }

bool Stomps::IsHeld(int effect) const
{
    return std::any_of(mSlotParamIds.begin(), mSlotParamIds.end(),
                       [&](int id) { return EffectOf(id) == effect; });
}

void Stomps::UpdateAfterChildrenLoading()
{
    for (std::size_t i = 0; i < GetNamedChildCount(); ++i)
    {
        SmartComponent* child = GetNamedChildAt(i);
        if (child == nullptr || !StartsWith(child->getName().toStdString(), "Effect"))
            continue;
        const std::string name = child->getName().toStdString();
        // A panel's slot is the last character of its name.
        const std::optional<int> slot = ReadIntegerText(name.substr(name.size() - 1));
        // One character holds one digit, so slots above 9 can't be addressed. "Effect4S2" lands in
        // slot 2; a name ending in 9 is skipped when there are three slots.
        if (!slot || *slot < 1 || *slot > mSlotCount)
            continue;
        // The position in this list is the effect index, taken from child order; the number inside
        // the name plays no part.
        mPanels[static_cast<std::size_t>(*slot - 1)].push_back(child);
        child->setVisible(false);
        child->setAlwaysOnTop(true);
    }
    // Without these starting values the first swap after loading would have no previous value to
    // pass on.
    for (const int id : mSlotParamIds)
        mLastValues[id] = GetParameterController(id).GetValue();
    mLoaded = true;
    ShowPanels();
}

void Stomps::ShowPanels()
{
    // Hiding everything first means a slot whose index has no panel ends up blank instead of
    // keeping its old panel.
    for (const auto& panels : mPanels)
        for (SmartComponent* panel : panels)
            panel->setVisible(false);
    for (std::size_t slot = 0; slot < mPanels.size(); ++slot)
    {
        const int effect = EffectOf(mSlotParamIds[slot]);
        if (effect >= 0 && effect < static_cast<int>(mPanels[slot].size()))
            mPanels[slot][static_cast<std::size_t>(effect)]->setVisible(true);
    }
}

// Reaches an effect's parameters through its slot 1 panel, whichever slot shows it, and looks only
// at that panel's direct named children.
void Stomps::ResetEffect(int effect)
{
    if (mPanels.empty() || effect < 0 || effect >= static_cast<int>(mPanels[0].size()))
        return;
    SmartComponent* panel = mPanels[0][static_cast<std::size_t>(effect)];
    for (std::size_t i = 0; i < panel->GetNamedChildCount(); ++i)
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(panel->GetNamedChildAt(i)))
            bound->ResetAllParams(true);
}

// Runs in two passes: fill the empty slots, then reset what is still unplaced. The order matters,
// because effects placed by the first pass count as held in the second and are not reset again.
void Stomps::FinishLoading()
{
    mLoading = false;
    for (const int id : mSlotParamIds)
    {
        if (EffectOf(id) != mEmptyIndex)
            continue;
        const int n = GetParameterController(id).GetNbItems();
        for (int effect = 0; effect < n; ++effect)
        {
            if (effect == mEmptyIndex || IsHeld(effect))
                continue;
            // Maps an index to the normalised range: effect 2 of 6 gives 2 / 5 = 0.4. A single
            // item would divide by zero, hence the 0.
            const float value = n > 1 ? static_cast<float>(effect) / static_cast<float>(n - 1) : 0.0f;
            mLastValues[id] = value;
            SetParamNormValue(id, value, false);
            ResetEffect(effect);
            // The lowest free effect is enough; if none is free, the slot stays empty.
            break;
        }
    }
    if (!mSlotParamIds.empty())
    {
        const int n = GetParameterController(mSlotParamIds[0]).GetNbItems();
        for (int effect = 0; effect < n; ++effect)
            if (effect != mEmptyIndex && !IsHeld(effect))
                ResetEffect(effect);
    }
    ShowPanels();
}

void Stomps::UpdateViewFromModel(int paramId)
{
    if (!mLoaded || paramId < 0)
        return;
    if (paramId == mStartMarker)
        mLoading = true;
    else if (paramId == mStopMarker)
    {
        FinishLoading();
        return;
    }
    const auto found = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), paramId);
    if (found == mSlotParamIds.end())
        return;
    const std::size_t slot = static_cast<std::size_t>(found - mSlotParamIds.begin());
    const int effect = EffectOf(paramId);
    // The panel's button is switched on only for a change made outside a load, so a preset keeps
    // its own on and off states.
    if (!GetParameterController(paramId).IsPresetLoading() && !mLoading && effect >= 0 &&
        effect < static_cast<int>(mPanels[slot].size()))
    {
        SmartComponent* panel = mPanels[slot][static_cast<std::size_t>(effect)];
        if (auto* button = dynamic_cast<Button*>(panel->FindChildRecursive(panel->GetLastChildName(), false)))
            button->SetToggleState(true);
    }
    // Must be read before the cache is overwritten below. With slots 2, 5, 0 and slot 1 changed to
    // 5, this is 0.4; slot 2 receives it, giving 5, 2, 0.
    const float previous = mLastValues[paramId];
    // Several slots may be empty at once, so choosing the empty effect never swaps.
    if (effect != mEmptyIndex)
        for (auto& [id, last] : mLastValues)
            if (id != paramId && EffectOf(id) == effect)
            {
                last = previous;
                SetParamNormValue(id, previous, false);
            }
    mLastValues[paramId] = GetParameterController(paramId).GetValue();
    ShowPanels();
}

StompCable::StompCable(const std::string& name, int fromSlot, int toSlot)
    : SmartComponent(name), mFromSlot(fromSlot), mToSlot(toSlot)
{
}

StompCable::~StompCable() = default;

std::unique_ptr<StompCable> StompCable::Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    const auto& constants = builder.GetContext().GetDoubleConstants();
    // Read before "to-slot", so an element lacking both reports "from-slot".
    const int from = RequiredInt(node, "from-slot", constants);
    const int to = RequiredInt(node, "to-slot", constants);
    return std::make_unique<StompCable>(name, from, to);
}

} // namespace Corvane::JuceCorvaneLib
