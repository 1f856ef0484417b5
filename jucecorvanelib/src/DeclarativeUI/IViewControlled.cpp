// Binding: the entries, their controllers and learn state, and the look-ups
// by index and id.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Ties one component to a list of parameters by asking the generator for a controller per bound id
// and keeping each in its own entry. Init appends entries, SetParamIds replaces the list, and
// SetParamIdForIndex rebinds one entry in place. Once SwitchToParam has set mCurrentIndex, that
// index decides which controller GetParameterController returns, and the look-ups share this
// state. MIDI learn state lives in the same entries but is bound separately by
// InitMidiAssignables, which needs the controllers to exist first.
IViewControlled::IViewControlled(IParameterControllerGenerator* generator, const std::vector<int>& paramIds,
                                 SmartComponent* component)
    : mGenerator(generator), mComponent(component)
{
    // An empty list is allowed here and leaves the object unbound; Init itself throws on one.
    if (!paramIds.empty())
        Init(paramIds);
    // Registered last because the destructor does not run when Init throws, so the component would
    // be left with a pointer to a dead listener.
    if (mComponent != nullptr)
        mComponent->SetSignalSlotListener(this);
}

// An id of -1 still makes a list of one, so index 0 exists without a controller, and the generator
// must not be null.
IViewControlled::IViewControlled(IParameterControllerGenerator* generator, int paramId, SmartComponent* component)
    : IViewControlled(generator, std::vector<int>{paramId}, component)
{
}

IViewControlled::~IViewControlled()
{
    // A component that is still set is called here, so it must be alive at this point.
    if (mComponent != nullptr)
        mComponent->SetSignalSlotListener(nullptr);
}

std::string IViewControlled::ComponentName() const
{
    return mComponent != nullptr ? mComponent->getName().toStdString() : std::string();
}

void IViewControlled::RecomputeHasController()
{
    mHasController = std::any_of(mParams.begin(), mParams.end(),
                                 [](const std::unique_ptr<ControlledParam>& p) { return p->controller != nullptr; });
}

// Appends to the existing entries. Each id of -1 gets an entry without a controller, which keeps
// indices in step with the caller's list. Only the first real id is set active: with {-1, 12, 15},
// entry 1 is active and entry 2 is not.
void IViewControlled::Init(const std::vector<int>& paramIds)
{
    if (mGenerator == nullptr)
        CORVANE_THROW("Init failed, ParameterController Generator is null for component " + ComponentName());
    if (paramIds.empty())
        CORVANE_THROW("Init failed, no param id defined for component" + ComponentName());
    mParams.reserve(mParams.size() + paramIds.size());
    bool first = true;
    for (const int id : paramIds)
    {
        // Entries are allocated one by one, so pointers and references to them survive growth of
        // the vector.
        auto entry = std::make_unique<ControlledParam>();
        if (id != -1)
        {
            entry->paramId = id;
            entry->active = first;
            first = false;
            entry->controller = mGenerator->CreateParameterController(id, mComponent, this);
        }
        mParams.push_back(std::move(entry));
    }
    RecomputeHasController();
}

// The list must hold at least one id: Init throws on an empty one, and the old entries are gone by
// then. Learn state goes with the old entries, so the new ones need InitMidiAssignables again.
void IViewControlled::SetParamIds(const std::vector<int>& paramIds)
{
    const bool hadEntries = !mParams.empty();
    const int oldFirstId = hadEntries ? mParams.front()->paramId : -1;
    for (auto& entry : mParams)
        if (entry->controller != nullptr)
            mGenerator->ChangeControllerParamId(*entry->controller, -1, this);
    mParams.clear();
    mHasController = false;
    Init(paramIds);
    int start = 0;
    // Stays on the parameter that was first before, wherever it now sits: old {7, 8} and new {5,
    // 7} start at 1. If it is gone, the look-up logs an error and max turns its -1 into 0.
    if (hadEntries)
        start = std::max(GetParamIdxFromId(oldFirstId), 0);
    SwitchToParam(start);
}

int IViewControlled::GetParamIdFromIdx(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mParams.size())
    {
        CLOG_LOCATED("gui", CLog::kError, "Cannot find index ", index, " on the parameter controller list (size:",
                     mParams.size(), ")");
        // An entry detached with SetParamIdForIndex also yields -1, so only the log tells the two
        // cases apart.
        return -1;
    }
    return mParams[static_cast<std::size_t>(index)]->paramId;
}

int IViewControlled::GetParamIdFromIdx(unsigned index) const
{
    if (index >= mParams.size())
    {
        CLOG_LOCATED("gui", CLog::kError, "Cannot find index ", index, " on the parameter controller list (size:",
                     mParams.size(), ")");
        return -1;
    }
    return mParams[index]->paramId;
}

int IViewControlled::GetParamIdxFromId(int paramId) const
{
    for (std::size_t i = 0; i < mParams.size(); ++i)
        if (mParams[i]->paramId == paramId)
            return static_cast<int>(i);
    // The cast makes negative ids print as large numbers, -2 as 4294967294.
    CLOG_LOCATED("gui", CLog::kError, "Cannot find param id ", static_cast<std::uint32_t>(paramId),
                 " on the parameter controller list (size:", mParams.size(), ")");
    return -1;
}

// With a current index set, the caller's id is ignored and the current entry's id is used instead.
int IViewControlled::ResolveParamId(int paramId) const
{
    return mCurrentIndex != -1 ? GetParamIdFromIdx(mCurrentIndex) : paramId;
}

ControlledParam* IViewControlled::FindEntry(int paramId) const
{
    // Here -1 means the first entry, whatever its id. For other ids the first match wins when the
    // list has duplicates.
    if (paramId == -1)
        return mParams.empty() ? nullptr : mParams.front().get();
    for (const auto& entry : mParams)
        if (entry->paramId == paramId)
            return entry.get();
    return nullptr;
}

IParameterController& IViewControlled::GetParameterController(int paramId) const
{
    const int requested = ResolveParamId(paramId);
    const ControlledParam* entry = FindEntry(requested);
    if (entry == nullptr || entry->controller == nullptr)
        CORVANE_THROW("An IViewControlled does not have its IParameterController param_id " +
                      std::to_string(requested));
    return *entry->controller;
}

// Goes by position alone, so the current index plays no part, unlike in GetParameterController.
IParameterController& IViewControlled::GetParameterControllerAt(std::size_t index) const
{
    if (index >= mParams.size())
        CORVANE_THROW("IViewControlled: out of range ParameterController index " + std::to_string(index));
    if (mParams[index]->controller == nullptr)
        CORVANE_THROW("IViewControlled: does not have a IParameterController at index " + std::to_string(index));
    return *mParams[index]->controller;
}

MidiAssignable& IViewControlled::GetMidiAssignable(int paramId)
{
    if (mParams.empty())
        CORVANE_THROW("Calling GetMidiAssignable on IViewControlled \"" + ComponentName() + "\" with no parameters.");
    for (const auto& entry : mParams)
        if (entry->paramId == paramId)
            return entry->midiAssignable;
    // An unknown id falls back to the first entry instead of failing.
    return mParams.front()->midiAssignable;
}

int IViewControlled::CheckParamIsDiscrete(int paramId) const
{
    const IParameterController& controller = GetParameterController(paramId);
    const int count = controller.GetNbItems();
    if (count == 0)
        CORVANE_THROW("IViewControlled - The parameter " + controller.GetName() + "(attached to " +
                      (mComponent != nullptr ? ComponentName() : std::string("None")) +
                      ") should be discrete but isn't, maybe you forgot to assign an item list for this parameter.");
    return count;
}

// A parameter with 4 items and an expected count of 3 throws, as does one without items, through
// CheckParamIsDiscrete.
void IViewControlled::CheckParamNbValues(int paramId, int expected) const
{
    const int count = CheckParamIsDiscrete(paramId);
    if (count != expected)
        CORVANE_THROW("IViewControlled - The parameter " + GetParameterController(paramId).GetName() +
                      "(attached to " + (mComponent != nullptr ? ComponentName() : std::string("None")) + ") have " +
                      std::to_string(count) + " discrete values but this not match to the component nb values (" +
                      std::to_string(expected) + ")");
}

void IViewControlled::SetParamIdForIndex(int index, int paramId)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mParams.size())
        return;
    ControlledParam& entry = *mParams[static_cast<std::size_t>(index)];
    entry.paramId = paramId;
    if (paramId != -1)
    {
        if (entry.controller != nullptr)
            mGenerator->ChangeControllerParamId(*entry.controller, paramId, this);
        else
            entry.controller = mGenerator->CreateParameterController(paramId, mComponent, this);
        if (entry.controller != nullptr)
            entry.midiAssignable.SetController(entry.controller.get());
    }
    else
    {
        // The learn state lets go of the controller before the reset destroys it.
        entry.midiAssignable.SetController(nullptr);
        entry.controller.reset();
    }
}

void IViewControlled::SwitchToParam(int index)
{
    const int count = static_cast<int>(mParams.size());
    for (auto& entry : mParams)
        entry->active = false;
    if (index >= 0 && index < count)
        mParams[static_cast<std::size_t>(index)]->active = true;
    // The current index is clamped although an out-of-range request activates nothing: with 3
    // entries, 5 gives index 2 and -4 gives index 0.
    mCurrentIndex = index < 0 || count == 0 ? 0 : std::min(index, count - 1);
    UpdateViewFromModel(GetParamIdFromIdx(mCurrentIndex));
}

void IViewControlled::SetParamActive(int index, bool on)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mParams.size())
        mParams[static_cast<std::size_t>(index)]->active = on;
    // While no current index is set, only the flag changes and the view is not updated.
    if (mCurrentIndex == -1)
        return;
    const auto firstActive = std::find_if(mParams.begin(), mParams.end(),
                                          [](const std::unique_ptr<ControlledParam>& p) { return p->active; });
    if (firstActive == mParams.end())
        return;
    // The current index follows the first active entry: with 0 and 2 active, turning 0 off moves
    // it to 2. With none active it stays where it was.
    mCurrentIndex = GetParamIdxFromId((*firstActive)->paramId);
    UpdateViewFromModel(GetParamIdFromIdx(mCurrentIndex));
}

void IViewControlled::ReinitControllers()
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < mParams.size(); ++i)
        if (mParams[i]->paramId != -1)
        {
            SetParamIdAt(static_cast<int>(i), mParams[i]->paramId);
            ids.push_back(mParams[i]->paramId);
        }
    // Views are updated only after the loop has gone through all entries, in unsigned id order, so
    // negative ids come last.
    std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
    });
    for (const int id : ids)
        UpdateViewFromModel(id);
}

void IViewControlled::InitMidiAssignables(IMidiConfigManager* midiConfigManager, SmartComponent* parent)
{
    for (auto& entry : mParams)
    {
        if (entry->controller == nullptr)
            continue;
        entry->midiAssignable.Init(midiConfigManager, parent);
        entry->midiAssignable.SetController(entry->controller.get());
    }
}

void IViewControlled::ReleaseMidiAssignables()
{
    for (auto& entry : mParams)
        entry->midiAssignable.Reset();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
