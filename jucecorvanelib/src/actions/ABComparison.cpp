/*
 * Keeps a hidden second state of a set of parameters and exchanges it with the live one, or
 * overwrites it with a copy. Create works out which parameters take part and puts the view
 * parameter last in the list; the constructor sorts the rest into plain values and byte data.
 * UpdateViewFromModel keeps the current side in step with the model, and onAllGUILoaded fills it
 * once before making both sides equal. SwitchStates and DuplicateState are offered as slots and
 * add history entries when an undo system is at hand.
 */
#include "jucecorvanelib/src/actions/ABComparison.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Ids with the top bit set form the internal range, those below it the plug-in range. Stored in an
// int, internal ids are negative.
constexpr std::uint32_t kInternalBit = 0x80000000u;

std::vector<std::uint8_t> BytesOf(const IParameterController& controller)
{
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    // Null data counts as empty, whatever size is reported with it.
    if (bytes.data == nullptr)
        return {};
    return std::vector<std::uint8_t>(bytes.data, bytes.data + bytes.size);
}

// Makes a temporary controller just to ask about its parameter. Ids for which the generator gives
// none are left out, so gaps in a range do no harm.
bool IsCompared(DeclarativeUI::IParameterControllerGenerator& generator, std::uint32_t id)
{
    const auto probe = generator.CreateParameterController(static_cast<int>(id), nullptr, nullptr);
    return probe != nullptr && probe->IsSavedInPreset() && !probe->IsExcludedFromAB();
}
} // namespace

std::unique_ptr<ABComparison> ABComparison::Create(XmlNode& node, const std::string& title,
                                                   DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    std::vector<int> named = parameters.paramIndices;
    // The single index joins the list unless it is unset (-1) or already there.
    if (parameters.paramIndex != -1 &&
        std::find(named.begin(), named.end(), parameters.paramIndex) == named.end())
        named.push_back(parameters.paramIndex);
    int lastPlugin = -1;
    int lastInternal = -1;
    int view = -1;
    bool found[3] = {false, false, false};
    // Without a generator nothing is found, so the throw below also guards the later dereference
    // of the generator.
    if (context.controllerGenerator != nullptr)
        for (const int id : named)
        {
            if (id == -1)
                continue;
            // The three markers are recognised by their parameter name, so the order of the ids in
            // the XML does not matter.
            const auto controller = context.controllerGenerator->CreateParameterController(id, nullptr, nullptr);
            const std::string name = controller != nullptr ? controller->GetName() : std::string();
            if (name == "LastVSTParam")
                lastPlugin = id, found[0] = true;
            else if (name == "LastInternalParam")
                lastInternal = id, found[1] = true;
            else if (name == "ABView")
                view = id, found[2] = true;
        }
    if (!found[0] || !found[1] || !found[2])
        CORVANE_THROW("[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.");
    std::vector<int> ids = ComparedIds(*context.controllerGenerator, lastPlugin, lastInternal);
    // Has to come last: the constructor takes the final id as the view and does not compare it.
    ids.push_back(view);
    return std::make_unique<ABComparison>(title, context.controllerGenerator, ids);
}

// Walks both ranges with their last id included: 2 and 0x80000001 give the candidates 0, 1, 2,
// 0x80000000 and 0x80000001. The result ascends as unsigned numbers, which the binary search in
// IndexOf relies on.
std::vector<int> ABComparison::ComparedIds(DeclarativeUI::IParameterControllerGenerator& generator, int lastPlugin,
                                           int lastInternal)
{
    std::vector<int> ids;
    const auto plugin = static_cast<std::uint32_t>(lastPlugin);
    if (lastPlugin >= 0)
        for (std::uint32_t id = 0; id <= plugin && id < kInternalBit; ++id)
            if (IsCompared(generator, id))
                ids.push_back(static_cast<int>(id));
    const auto internal = static_cast<std::uint32_t>(lastInternal);
    // Leaving out -1 also keeps the loop finite: as unsigned it is 0xFFFFFFFF, and no 32-bit id
    // could ever exceed it.
    if (lastInternal != -1 && (internal & kInternalBit) != 0)
        for (std::uint32_t id = kInternalBit; id <= internal; ++id)
            if (IsCompared(generator, id))
                ids.push_back(static_cast<int>(id));
    return ids;
}

ABComparison::ABComparison(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(title)
{
    mViewParamId = paramIds.empty() ? -1 : paramIds.back();
    const std::size_t compared = paramIds.empty() ? 0 : paramIds.size() - 1;
    mIds.reserve(compared);
    mSlots.reserve(compared);
    for (std::size_t i = 0; i < compared; ++i)
    {
        mIds.push_back(static_cast<std::uint32_t>(paramIds[i]));
        const IParameterController& controller = GetParameterControllerAt(i);
        if (controller.IsData())
        {
            // A slot tells both kind and position: zero or more is an index into mValues, a
            // negative one is -1 minus the index into mData. The first data entry gets -1 and the
            // second -2, and the same formula turns them back.
            mSlots.push_back(-1 - static_cast<int>(mData.size()));
            mData.push_back(Data{i, {}, {}, {}});
        }
        else
        {
            mSlots.push_back(static_cast<int>(mValues.size()));
            mValues.push_back(Value{i, 0.0f, controller.GetDefaultValue()});
        }
    }
    // History entries hold weak pointers to this, so they can tell whether the object still
    // exists.
    mAlive = std::make_shared<ABComparison*>(this);
    RegisterSignal("StartSwitchingStates", &mStartSwitchingStates);
    RegisterSlot<void()>("SwitchStates", [this] { SwitchStates(); });
    RegisterSlot<void()>("DuplicateState", [this] { DuplicateState(); });
}

ABComparison::~ABComparison()
{
    // History entries outlive the editor; theirs must find nothing to call.
    *mAlive = nullptr;
}

int ABComparison::IndexOf(int paramId) const
{
    // Compared as unsigned, so that internal ids, negative as int, sort after the plug-in ones as
    // they do in mIds.
    const auto id = static_cast<std::uint32_t>(paramId);
    const auto found = std::lower_bound(mIds.begin(), mIds.end(), id);
    return found != mIds.end() && *found == id ? static_cast<int>(found - mIds.begin()) : -1;
}

void ABComparison::UpdateViewFromModel(int paramId)
{
    // An update taken in during a switch could replace the current value before the exchange, and
    // the state being left would then be lost from the hidden side.
    if (mSwitching)
        return;
    const int index = IndexOf(paramId);
    if (index == -1)
        return;
    const int slot = mSlots[static_cast<std::size_t>(index)];
    const IParameterController& controller = GetParameterControllerAt(static_cast<std::size_t>(index));
    if (slot >= 0)
        mValues[static_cast<std::size_t>(slot)].current = controller.GetValue();
    else
    {
        Data& data = mData[static_cast<std::size_t>(-1 - slot)];
        data.current = BytesOf(controller);
        // Both are kept equal, because SwitchStates overwrites current before it needs the old
        // bytes.
        data.currentCopy = data.current;
    }
}

void ABComparison::onAllGUILoaded()
{
    for (const Value& value : mValues)
        UpdateViewFromModel(static_cast<int>(mIds[value.index]));
    for (const Data& data : mData)
        UpdateViewFromModel(static_cast<int>(mIds[data.index]));
    // Runs after the loops so that the hidden side starts as a copy of the loaded values.
    DuplicateState();
}

IUndoSystem* ABComparison::FindUndo() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

// Moves the view parameter between 0 and 1. Only the history step calls this; a direct
// SwitchStates leaves that parameter alone.
void ABComparison::FlipView()
{
    if (mViewParamId == -1)
        return;
    IParameterController& view = GetParameterControllerAt(GetParamCount() - 1);
    view.OnGuiValueChanged(1.0f - view.GetValue(), false);
}

void ABComparison::SwitchStates()
{
    IUndoSystem* undo = FindUndo();
    bool resume = false;
    if (undo != nullptr && undo->IsEnabled() && !undo->IsBusy())
    {
        // Switching twice restores the start, so one function serves as both undo and redo. It
        // returns false when the comparison no longer exists.
        const auto step = [alive = std::weak_ptr<ABComparison*>(mAlive)] {
            const auto owner = alive.lock();
            if (owner == nullptr || *owner == nullptr)
                return false;
            (*owner)->SwitchStates();
            (*owner)->FlipView();
            return true;
        };
        undo->AddLambdaChange(step, step, "Switch A / B");
        // Recording is off while the parameters are set, so the switch stands as the single entry
        // just added. It is turned on again at the end only if it was on before.
        undo->SetEnabled(false);
        resume = true;
    }

    mStartSwitchingStates(1);
    mSwitching = true;
    for (Value& value : mValues)
    {
        // Equal values are not sent. With current 0.2 and hidden 0.7, the controller gets 0.7 and
        // the swap leaves 0.7 current and 0.2 hidden.
        if (value.hidden != value.current)
            GetParameterControllerAt(value.index).OnGuiValueChanged(value.hidden, false);
        std::swap(value.current, value.hidden);
    }
    for (Data& data : mData)
    {
        GetParameterControllerAt(data.index).SetData(data.hidden.data(), data.hidden.size(), false);
        data.current = data.hidden;
        // The order matters: current already holds the new bytes, so the old ones come from
        // currentCopy, which is refreshed only afterwards.
        data.hidden = data.currentCopy;
        data.currentCopy = data.current;
    }
    mSwitching = false;
    mStartSwitchingStates(0);
    if (resume)
        undo->SetEnabled(true);
}

void ABComparison::DuplicateState()
{
    IUndoSystem* undo = FindUndo();
    if (undo != nullptr && !undo->IsBusy())
    {
        // Taken before Duplicate overwrites the hidden side, since undoing needs the former
        // content.
        Snapshot snapshot;
        snapshot.values.reserve(mValues.size());
        for (const Value& value : mValues)
            snapshot.values.push_back(value.hidden);
        for (const Data& data : mData)
            snapshot.data.push_back(data.hidden);
        const std::weak_ptr<ABComparison*> alive = mAlive;
        // Running the first function again copies whatever is current at that moment; the second
        // puts back the snapshot it owns.
        undo->AddLambdaChange(
            [alive] {
                const auto owner = alive.lock();
                if (owner == nullptr || *owner == nullptr)
                    return false;
                (*owner)->Duplicate();
                return true;
            },
            [alive, snapshot = std::move(snapshot)] {
                const auto owner = alive.lock();
                if (owner == nullptr || *owner == nullptr)
                    return false;
                (*owner)->RestoreHidden(snapshot);
                return true;
            },
            "Duplicate A / B");
    }
    Duplicate();
}

void ABComparison::Duplicate()
{
    for (Value& value : mValues)
        value.hidden = value.current;
    for (Data& data : mData)
        data.hidden = data.currentCopy;
}

// Touches the hidden side only and sends nothing to the controllers. Each loop stops at the
// shorter of the two lists.
void ABComparison::RestoreHidden(const Snapshot& snapshot)
{
    for (std::size_t i = 0; i < mValues.size() && i < snapshot.values.size(); ++i)
        mValues[i].hidden = snapshot.values[i];
    for (std::size_t i = 0; i < mData.size() && i < snapshot.data.size(); ++i)
        mData[i].hidden = snapshot.data[i];
}

} // namespace Corvane::JuceCorvaneLib
