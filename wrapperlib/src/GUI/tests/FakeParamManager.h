/*
 * Stands in for the plug-in's parameter manager with in-memory maps, so that a controller can be
 * driven without a host. A test adds parameters first, since looking up an id that was not added
 * throws. Controllers then register as listeners, and their edits go into a text log and into the
 * stored value. Storing a value tells no listener: the test calls Notify itself, and so decides
 * when and with which origin a change comes back. Reserved and well-known parameters are reached
 * through index-to-id maps that lead into the same parameter and listener maps.
 */
#pragma once

// A parameter manager that records what the GUI side asks of it: edits,
// registrations of reserved parameters, and the listeners to notify.

#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/IParamManager.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

class FakeParam : public ParamInterface
{
public:
    const ParamValue& GetValue() const override { return value; }
    const std::string& GetName() const override { return name; }
    std::uint32_t GetId() const override { return id; }
    // Fixed for every parameter, whatever value it was added with.
    float GetDefaultNorm() const override { return 0.5f; }
    bool IsList() const override { return false; }
    std::size_t GetItemCount() const override { return 0; }

    ParamValue value{0.0f};
    std::string name;
    std::uint32_t id = 0;
};

class FakeParamManager : public IParamManager
{
public:
    // The token every RegisterListener call returns, so it can't tell one listener from another.
    static constexpr std::uint32_t kToken = 13;

    // Creates the parameter or reuses the one under this id, whose value is then overwritten while
    // its name stays. The returned reference remains valid as more are added, because std::map
    // doesn't move its elements.
    FakeParam& Add(std::uint32_t id, float value = 0.0f)
    {
        FakeParam& param = params[id];
        param.id = id;
        param.value = ParamValue(value);
        return param;
    }
    /** A reserved internal (true) or well-known parameter of part 0. */
    FakeParam& AddReserved(bool internal, std::size_t index, std::uint32_t id, float value = 0.0f)
    {
        (internal ? internalIds : wellKnownIds)[index] = id;
        return Add(id, value);
    }
    /** Tells every listener of the id, as the controller does. */
    void Notify(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
    {
        // Iterates over a copy, since a callback may register or remove listeners and so
        // invalidate the iterators of the stored vector. A listener removed during the pass is
        // still called from the copy, so it has to live until Notify returns.
        const auto listeners = this->listeners[id];
        for (IParamListener* listener : listeners)
            listener->OnParamChanged(id, value, origin);
    }

    // The return type is a reference, so there is no null to hand back; a test that gets here
    // fails with an exception.
    IMidiConfigManager& GetMidiConfigManager() override { throw std::logic_error("no MIDI configuration"); }
    std::uint32_t GetParamIdSelectedForMidiAssignment() override { return selectedForLearn; }
    // Only logged: selectedForLearn keeps the value the test gave it.
    void SetLastSelectedParameterId(std::uint32_t id, bool remove, bool changeLearnMode) override
    {
        Record("select", id, remove, changeLearnMode);
    }
    void ClearMidiLearnSelection() override { Record("clear"); }
    void BeginParamEdit(std::uint32_t origin, std::uint32_t id) override { Record("begin", origin, id); }
    void EndParamEdit(std::uint32_t origin, std::uint32_t id) override { Record("end", origin, id); }
    // Logs every request, also one for an id that was never added, and reports success either way.
    // A float 0.5 for id 7 from origin 13 is logged as "set 13 7 0.5"; other values log their size
    // instead of their content.
    bool SetParamValue(std::uint32_t origin, std::uint32_t id, const ParamValue& value) override
    {
        if (value.IsFloat())
            Record("set", origin, id, value.GetFloat());
        else
            Record("set", origin, id, "data", value.GetSize());
        // The check keeps operator[] from creating a parameter for an unknown id, which would make
        // later lookups succeed instead of throwing.
        if (params.count(id) != 0)
            params[id].value = value;
        return true;
    }
    void SetParamTitle(std::uint32_t, const std::string&) override {}
    void SetParamMapping(std::uint32_t, const ParamValueMapping&) override {}
    void SetParamUnits(std::uint32_t, const std::string&) override {}
    void SetParamDefault(std::uint32_t, float) override {}
    ParamInterface& GetParamInterface(std::uint32_t id) override { return Find(id); }
    const ParamInterface& GetParamInterface(std::uint32_t id) const override
    {
        return const_cast<FakeParamManager*>(this)->Find(id);
    }
    // An index without an id gives null, but an index mapped to an id that has no parameter throws
    // from Find. The part is ignored here, as in the other lookups.
    ParamInterface* GetWellKnownParamInterface(std::size_t index, std::size_t) override
    {
        const auto found = wellKnownIds.find(index);
        return found == wellKnownIds.end() ? nullptr : &Find(found->second);
    }
    const ParamInterface* GetWellKnownParamInterface(std::size_t index, std::size_t part) const override
    {
        // The cast selects the non-const overload; without it this method would call itself
        // forever.
        return const_cast<FakeParamManager*>(this)->GetWellKnownParamInterface(index, part);
    }
    // Throws unless a test has added a parameter under the id ~0u.
    ParamInterface& GetReservedVstParamInterface(std::size_t, std::size_t) override { return Find(~0u); }
    ParamInterface& GetReservedInternalParamInterface(std::size_t index, std::size_t) override
    {
        // Throws std::out_of_range for an unmapped index, where the id lookup below returns
        // nullopt.
        return Find(internalIds.at(index));
    }
    const ParamInterface& GetReservedVstParamInterface(std::size_t, std::size_t) const override
    {
        throw std::out_of_range("no reserved vst");
    }
    const ParamInterface& GetReservedInternalParamInterface(std::size_t index, std::size_t) const override
    {
        return const_cast<FakeParamManager*>(this)->Find(internalIds.at(index));
    }
    std::optional<std::uint32_t> GetWellKnownParamId(std::size_t index, std::size_t) const override
    {
        const auto found = wellKnownIds.find(index);
        return found == wellKnownIds.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    std::optional<std::uint32_t> GetReservedInternalParamId(std::size_t index, std::size_t) const override
    {
        const auto found = internalIds.find(index);
        return found == internalIds.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    std::optional<std::uint32_t> GetReservedVstParamId(std::size_t, std::size_t) const override
    {
        return std::nullopt;
    }
    bool HasReservedVstParam(std::size_t, std::size_t) const override { return false; }
    bool HasReservedInternalParam(std::size_t index, std::size_t) const override
    {
        return internalIds.count(index) != 0;
    }
    std::uint32_t RegisterListener(std::uint32_t id, IParamListener* listener) override
    {
        // ~0u means no parameter: the caller still gets its token, but no list is kept for it.
        if (id != ~0u)
            listeners[id].push_back(listener);
        return kToken;
    }
    // The id must have been added before, as Find throws otherwise.
    ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) override
    {
        listeners[id].push_back(listener);
        return Find(id);
    }
    void UnregisterController(std::uint32_t id, IParamListener* listener) override { Remove(id, listener); }
    void ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId) override
    {
        // Removal comes first so that a change to the same id leaves the listener registered; the
        // other way round, Remove would take out the new entry too.
        Remove(oldId, listener);
        listeners[newId].push_back(listener);
    }
    bool RegisterReservedInternalController(std::size_t index, std::size_t, IParamListener* listener) override
    {
        // Logged before the lookup, so a refused attempt shows up as well: index 2 without an id
        // gives "+internal 2" and returns false.
        registrations.push_back("+internal " + std::to_string(index));
        return ReservedRegistration(internalIds, index, listener, true);
    }
    bool UnregisterReservedInternalController(std::size_t index, std::size_t, IParamListener* listener) override
    {
        registrations.push_back("-internal " + std::to_string(index));
        return ReservedRegistration(internalIds, index, listener, false);
    }
    bool RegisterWellKnownController(std::size_t index, std::size_t, IParamListener* listener) override
    {
        registrations.push_back("+known " + std::to_string(index));
        return ReservedRegistration(wellKnownIds, index, listener, true);
    }
    bool UnregisterWellKnownController(std::size_t index, std::size_t, IParamListener* listener) override
    {
        registrations.push_back("-known " + std::to_string(index));
        return ReservedRegistration(wellKnownIds, index, listener, false);
    }
    void RemoveParamListener(std::uint32_t id, IParamListener* listener) override { Remove(id, listener); }

    std::map<std::uint32_t, FakeParam> params;
    std::map<std::size_t, std::uint32_t> internalIds;
    std::map<std::size_t, std::uint32_t> wellKnownIds;
    // By parameter id, in order of registration, which is also the order Notify calls them in. The
    // pointers are not owned.
    std::map<std::uint32_t, std::vector<IParamListener*>> listeners;
    // One line per logged call, oldest first, with the arguments separated by spaces.
    std::vector<std::string> calls;
    std::vector<std::string> registrations;
    std::uint32_t selectedForLearn = ~0u;

private:
    FakeParam& Find(std::uint32_t id)
    {
        const auto found = params.find(id);
        if (found == params.end())
            throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
        return found->second;
    }
    // Takes out every entry of the listener, so one call undoes repeated registrations under the
    // same id. A listener that isn't there is no error.
    void Remove(std::uint32_t id, IParamListener* listener)
    {
        auto& list = listeners[id];
        // erase returns the element after the removed one, so the iterator advances only when
        // nothing was erased.
        for (auto it = list.begin(); it != list.end();)
            it = *it == listener ? list.erase(it) : it + 1;
    }
    // Shared by the internal and well-known variants, which differ in the table they pass. The
    // result says whether the index has an id, not whether a listener was really removed.
    bool ReservedRegistration(const std::map<std::size_t, std::uint32_t>& table, std::size_t index,
                              IParamListener* listener, bool add)
    {
        const auto found = table.find(index);
        if (found == table.end())
            return false;
        if (add)
            listeners[found->second].push_back(listener);
        else
            Remove(found->second, listener);
        return true;
    }
    // Joins the name and arguments with default stream formatting, so bools appear as 0 or 1:
    // selecting id 7 with remove false and changeLearnMode true gives "select 7 0 1".
    template <typename... Args>
    void Record(const char* what, const Args&... args)
    {
        std::ostringstream line;
        line << what;
        ((line << ' ' << args), ...);
        calls.push_back(line.str());
    }
};

} // namespace Corvane::WrapperLib::Test
