#pragma once

// The fixture of the engine-facing actions: an instrument with discrete
// polyphony, unison and display parameters, the reserved limits, and a small
// modulation matrix, in every slot, with the real creators of every element
// kind.

#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

namespace Corvane::WrapperLib::Test
{

/** All internal and kept in presets unless said otherwise.
    Limiter: the discrete "Poly" (Mono, Legato, 4 Voices, 8, 16), its
    host-visible twin "PolyHost", "Unison" (2 Voices, 4, 16), "UniZero"
    (0 Voices, 2), "Display" and "OutPoly" (1, 2, 4, 8, 16), the floats
    "PolyOn", "UnisonOn", "Cont" and "Fixed" (linear 0..100), the discrete
    "Choice" (a b c) and "NoLabels" (discrete without labels), and the
    reserved "PolyLimiter", "PolyBudget" and "PolyMaxAllowedCPU".
    Matrix: the selectors "Src0".."Src2" and "Dst0".."Dst3", the cell amounts
    "C0".."C11" (plain = normalised) and the engine amounts "E0".."E7", which
    presets do not keep. Names of consecutive parameters have consecutive ids. */
inline constexpr std::int32_t kEngineActionsInstrument = 53;

inline void EngineActionsInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kEngineActionsInstrument))
        return;
    registry.CreateInstrumentDesc(kEngineActionsInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kEngineActionsInstrument);
    const auto add = [&](const std::string& name, bool internal = true) -> ParamDescriptor& {
        ParamDescriptor& descriptor = desc.GetDescriptor(AddParam(desc, name, internal));
        descriptor.mDefaultValue = ParamValue(0.0f);
        descriptor.mTransmission = Transmission::kNotTransmitted;
        return descriptor;
    };
    const auto list = [&](const std::string& name, std::vector<std::string> items, bool internal = true) {
        ParamDescriptor& descriptor = add(name, internal);
        ItemList& entry = desc.AppendEntry();
        entry.mItems = std::move(items);
        descriptor.mIsList = true;
        descriptor.mItemList = &entry;
    };
    const std::vector<std::string> voices{"Mono", "Legato", "4 Voices", "8", "16"};
    list("Poly", voices);
    list("PolyHost", voices, false);
    list("Unison", {"2 Voices", "4", "16"});
    list("UniZero", {"0 Voices", "2"});
    list("Display", {"1", "2", "4", "8", "16"});
    list("OutPoly", {"1", "2", "4", "8", "16"});
    for (const char* name : {"PolyOn", "UnisonOn", "Cont", "PolyLimiter", "PolyBudget", "PolyMaxAllowedCPU"})
        add(name);
    ParamDescriptor& fixed = add("Fixed");
    fixed.mMapping = MakeValueMapping("linear");
    fixed.mMapping.SetRange(0.0f, 100.0f);
    list("Choice", {"a", "b", "c"});
    list("NoLabels", {});
    for (int i = 0; i < 3; ++i)
        add("Src" + std::to_string(i));
    for (int i = 0; i < 4; ++i)
        add("Dst" + std::to_string(i));
    for (int i = 0; i < 12; ++i)
        add("C" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
        add("E" + std::to_string(i)).mFlags &= ~ParamFlags::kSavedInPreset;
}

/** ActionsTest over the fixture instrument, with every creator real. */
class EngineActionsTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        EngineActionsInstrument();
        mController.mCreators = ActionCreators::Default();
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            mController.BuildLiveSlot(slot, kEngineActionsInstrument);
    }

    static std::string InstrumentName() { return JuceCorvaneLib::GetInstrumentFullName(kEngineActionsInstrument, true); }
    static std::uint32_t Id(const std::string& name, std::uint32_t slot = 1)
    {
        return GetParamIdFromName(kEngineActionsInstrument, static_cast<int>(slot), name).value();
    }
    float Get(const std::string& name, std::uint32_t slot = 1) { return mController.Value(Id(name, slot)); }
    /** Writes without telling the listeners. */
    void Preset(const std::string& name, float value, std::uint32_t slot = 1)
    {
        mController.SetParamValue(ParamOrigin::kSilent, Id(name, slot), ParamValue(value));
    }
    /** An edit every listener hears. */
    void Edit(const std::string& name, float value, std::uint32_t slot = 1)
    {
        mController.SetParamValue(ParamOrigin::kSystem, Id(name, slot), ParamValue(value));
    }
    /** The normalised value of item index among count. */
    static float Item(std::size_t index, std::size_t count)
    {
        return static_cast<float>(index) / static_cast<float>(count - 1);
    }
};

/** Records the changes of the parameters it listens to. */
class ChangeSpy : public IParamListener
{
public:
    struct Change
    {
        std::uint32_t mId;
        float mValue;
        std::uint32_t mOrigin;
    };
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override
    {
        mChanges.push_back({id, value.IsFloat() ? value.GetFloat() : 0.0f, origin});
    }
    std::size_t Count(std::uint32_t id, std::uint32_t origin) const
    {
        return static_cast<std::size_t>(std::count_if(mChanges.begin(), mChanges.end(), [&](const Change& c) {
            return c.mId == id && c.mOrigin == origin;
        }));
    }
    std::vector<Change> mChanges;
};

} // namespace Corvane::WrapperLib::Test
