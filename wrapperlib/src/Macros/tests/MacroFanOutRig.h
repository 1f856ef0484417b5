#pragma once

// A macro whose family is shaped by hand over the fixture instrument: its
// fan-out as the process-data manager asks for it at a block, for the
// benchmarks and the audio thread's tests.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

namespace Corvane::WrapperLib::Test
{

/** The controller and its mapping manager over the fixture instrument, with
    macro 1's family shaped by hand. */
class FanOutRig
{
public:
    enum class Shape
    {
        kEightDestinations,
        kThirtySixOnOne,
    };

    explicit FanOutRig(Shape shape)
    {
        ReadMacroInstruments();
        mController = std::make_unique<MacroController>();
        mController->MakeCollaborators();
        mController->BuildLiveSlot(0, kMacroInstrument);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path());
        mFolder.WriteFile("mapping.pref.xml", std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>") +
                                                  kLiveDefinitions + "</rootnode>\n");
        ParamMappingMgr& manager = Manager();
        manager.Init(&mController->Presets(), kMacroInstrument);
        manager.InitializeSlot(0, kMacroInstrument, kMacroInstrument);
        manager.SwapSlot(0);

        const auto id = [](const std::string& name) { return *GetParamIdFromName(kMacroInstrument, 0, name); };
        // A bent 4-point curve (3 segments) for every mapping.
        const std::vector<std::pair<std::string, float>> curve{
            {"Steps", 0.75f}, {"X0", 0.0f}, {"X1", 0.3f}, {"X2", 0.6f}, {"X3", 1.0f},
            {"Y0", 0.1f},     {"Y1", 0.7f}, {"Y2", 0.2f}, {"Y3", 0.9f}};
        for (const auto& [name, value] : curve)
            mController->SetParamValue(8, id("Macro1_Env1_" + name), ParamValue(value));
        mController->SetParamValue(8, id("Macro1_Amount1"), ParamValue(0.8f));

        MappingSlot& slot = ParamMappingMgrTestAccess::Slot(manager, 0);
        MappingFamily& family = slot.mFamilies["Macro1_Mapped"];
        const MappingCurveRef bent = family.mCurves.at(0);
        mSource = id("__Macro1");
        std::vector<std::uint32_t> destinations;
        std::vector<std::uint32_t> sources;
        if (shape == Shape::kEightDestinations)
        {
            for (const char* name : {"Cutoff", "Resonance", "Drive", "GateA", "GateB", "Mode", "MacroShape",
                                     "SplitPointMode"})
                destinations.push_back(id(name));
            sources.assign(destinations.size(), mSource);
            slot.mSources.at(mSource).mNbMapping = destinations.size();
        }
        else
        {
            destinations.assign(MappingCollection::kMaxMappings, id("Cutoff"));
            sources.assign(destinations.size(), id("__Macro2"));
            sources.front() = mSource;
            slot.mSources.at(mSource).mNbMapping = 1;
        }
        family.mHolders.assign(destinations.size(), id("Macro1_Mapped1"));
        family.mSources = sources;
        family.mDestinations = destinations;
        family.mAmounts.assign(destinations.size(), id("Macro1_Amount1"));
        family.mMinParams.assign(destinations.size(), id("Macro1_Min1"));
        family.mMaxParams.assign(destinations.size(), id("Macro1_Max1"));
        family.mBaseValueParams.assign(destinations.size(), kNoParamId);
        family.mTotalValueParams.assign(destinations.size(), kNoParamId);
        family.mCurves.assign(destinations.size(), bent);
        for (const std::uint32_t destination : destinations)
            manager.SetBaseValue(destination, 0.2f);

        Republish();
        FillMirrors(mBlock.Mirrors(), *mController, 1);
    }
    ~FanOutRig() { Resources::GetInstance().SetResourcesFolder(""); }

    FanOutRig(const FanOutRig&) = delete;
    FanOutRig& operator=(const FanOutRig&) = delete;

    ParamMappingMgr& Manager() { return mController->Manager(); }
    /** The changes of the last propagation. */
    const MappedChangeList& Changes() const { return mBlock.Changes(); }
    /** A mapping change as the message thread publishes it. */
    void Republish()
    {
        ParamMappingMgrTestAccess::MarkSnapshotDirty(Manager());
        Manager().PublishSnapshot();
    }
    /** One block's work for a change of the macro. */
    std::size_t Propagate(float value) { return mBlock.Run(Manager(), mSource, value).size(); }

private:
    Corvane::Test::TempFolder mFolder;
    UserFoldersInTemp mUserFolders{mFolder};
    std::unique_ptr<MacroController> mController;
    std::uint32_t mSource = kNoParamId;
    BlockPropagation mBlock;
};

} // namespace Corvane::WrapperLib::Test
