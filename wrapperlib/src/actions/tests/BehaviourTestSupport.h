#pragma once

// The fixture of the declared parameter behaviours: an instrument with float,
// discrete and data parameters in every slot, and the real creators of every
// element kind.

#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <cstring>

namespace Corvane::WrapperLib::Test
{

/** Host-visible: "H1" (automated, sent to the engine), "HNT" (neither),
    "HAuto" (automated, not sent). Internal, never sent: the floats "A",
    "B", "C", "D" (consecutive ids), "Link", "Lock", "Bypass", "Dflt"
    (default 0.25) and "Mapped" (linear 0..100); the discrete "Src4" (w x y
    z), "Src2" (one two), "Sel3", "Sel4", "Sel5", "Sel8" (that many values),
    "One" (one value) and "Empty" (discrete without values); the data
    parameters "Data3" (3 zero bytes), "Data4" (01 02 03 04) and "Data8" (8
    zero bytes). Every parameter is kept in presets. */
inline constexpr std::int32_t kBehaviourInstrument = 51;

inline void BehaviourInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kBehaviourInstrument))
        return;
    registry.CreateInstrumentDesc(kBehaviourInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kBehaviourInstrument);
    const auto add = [&](const char* name, bool internal, ParamValue defaultValue = ParamValue(0.0f)) -> ParamDescriptor& {
        ParamDescriptor& descriptor = desc.GetDescriptor(AddParam(desc, name, internal));
        descriptor.mDefaultValue = std::move(defaultValue);
        if (internal)
            descriptor.mTransmission = Transmission::kNotTransmitted;
        return descriptor;
    };
    add("H1", false);
    ParamDescriptor& hidden = add("HNT", false);
    hidden.mTransmission = Transmission::kNotTransmitted;
    hidden.mVstFlags = 0;
    add("HAuto", false).mTransmission = Transmission::kNotTransmitted;
    for (const char* name : {"A", "B", "C", "D", "Link", "Lock", "Bypass"})
        add(name, true);
    add("Dflt", true, ParamValue(0.25f));
    ParamDescriptor& mapped = add("Mapped", true);
    mapped.mMapping = MakeValueMapping("linear");
    mapped.mMapping.SetRange(0.0f, 100.0f);
    const auto list = [&](const char* name, std::vector<std::string> items) {
        ParamDescriptor& descriptor = add(name, true);
        ItemList& entry = desc.AppendEntry();
        entry.mItems = std::move(items);
        descriptor.mIsList = true;
        descriptor.mItemList = &entry;
    };
    list("Src4", {"w", "x", "y", "z"});
    list("Src2", {"one", "two"});
    list("Sel3", {"a", "b", "c"});
    list("Sel4", {"a", "b", "c", "d"});
    list("Sel5", {"a", "b", "c", "d", "e"});
    list("Sel8", {"0", "1", "2", "3", "4", "5", "6", "7"});
    list("One", {"only"});
    list("Empty", {});
    const auto data = [&](const char* name, std::vector<std::uint8_t> bytes) {
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        add(name, true, value);
    };
    data("Data3", {0, 0, 0});
    data("Data4", {1, 2, 3, 4});
    data("Data8", std::vector<std::uint8_t>(8, 0));
}

/** ActionsTest over the fixture instrument, with every creator real. */
class BehaviourTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        BehaviourInstrument();
        mController.mCreators = ActionCreators::Default();
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            mController.BuildLiveSlot(slot, kBehaviourInstrument);
    }

    static std::uint32_t Id(const std::string& name, std::uint32_t slot = 1)
    {
        return GetParamIdFromName(kBehaviourInstrument, static_cast<int>(slot), name).value();
    }
    float Get(const std::string& name, std::uint32_t slot = 1) { return mController.Value(Id(name, slot)); }
    void Put(const std::string& name, float value, std::uint32_t slot = 1,
             std::uint32_t origin = ParamOrigin::kSystem)
    {
        mController.SetParamValue(origin, Id(name, slot), ParamValue(value));
    }
    std::vector<std::uint8_t> Bytes(const std::string& name, std::uint32_t slot = 1)
    {
        const auto data = mController.GetParamData(Id(name, slot));
        if (!data)
            return {};
        const auto* bytes = static_cast<const std::uint8_t*>(data->first);
        return {bytes, bytes + data->second};
    }
    void PutBytes(const std::string& name, const std::vector<std::uint8_t>& bytes, std::uint32_t slot = 1)
    {
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        mController.SetParamValue(ParamOrigin::kSystem, Id(name, slot), value);
    }
    /** The action the part file made at that place of the slot's list. */
    template <typename T>
    T& Action(std::size_t index = 0, std::uint32_t slot = 1)
    {
        return dynamic_cast<T&>(*mController.Live(slot).mActions.at(index));
    }
    /** The normalised value of item index among count. */
    static float Item(std::size_t index, std::size_t count)
    {
        return static_cast<float>(index) / static_cast<float>(count - 1);
    }
};

} // namespace Corvane::WrapperLib::Test
