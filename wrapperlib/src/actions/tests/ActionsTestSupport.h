#pragma once

// A controller over a fixture instrument whose actions files live in a
// temporary resources folder, with recording stand-ins for the action kinds
// this library does not build yet.

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/tests/DescriptorTestSupport.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"
#include "wrapperlib/src/actions/ActionCreators.h"
#include "wrapperlib/src/actions/EngineCache.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/PolyLimiter.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** The fixture instrument of every slot. Host-visible "H1" and "H2";
    internal "A", "B", "C", "Target", the selectors "Sel3" (3 value texts)
    and "Sel2" (2), and the proxies "P0", "P1", "P2". */
inline constexpr std::int32_t kActionsInstrument = 50;

inline void ActionsInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kActionsInstrument))
        return;
    registry.CreateInstrumentDesc(kActionsInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kActionsInstrument);
    // Every parameter starts at 0.
    const auto add = [&](const char* name, bool internal) -> ParamDescriptor& {
        ParamDescriptor& descriptor = desc.GetDescriptor(AddParam(desc, name, internal));
        descriptor.mDefaultValue = ParamValue(0.0f);
        return descriptor;
    };
    add("H1", false);
    add("H2", false);
    for (const char* name : {"A", "B", "C", "Target", "P0", "P1", "P2"})
        add(name, true);
    const auto selector = [&](const char* name, std::vector<std::string> items) {
        ParamDescriptor& descriptor = add(name, true);
        ItemList& list = desc.AppendEntry();
        list.mItems = std::move(items);
        descriptor.mIsList = true;
        descriptor.mItemList = &list;
    };
    selector("Sel3", {"one", "two", "three"});
    selector("Sel2", {"one", "two"});
}

/** The id of a fixture parameter in a slot. */
inline std::uint32_t IdOf(const std::string& name, std::uint32_t slot = 0)
{
    return GetParamIdFromName(kActionsInstrument, static_cast<int>(slot), name).value();
}

/** What the stand-in actions saw: "+kind:tag" when made, "-kind:tag" when
    destroyed, in order. */
using Journal = std::vector<std::string>;

template <typename Base>
class Dummy : public Base
{
public:
    /** The journal is shared: the controller's destructor destroys the
        actions after its derived parts are gone. */
    template <typename... Args>
    Dummy(std::shared_ptr<Journal> journal, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), mJournal(std::move(journal)), mName(std::move(name))
    {
        mJournal->push_back("+" + mName);
    }
    ~Dummy() override { mJournal->push_back("-" + mName); }
    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override {}

private:
    std::shared_ptr<Journal> mJournal;
    std::string mName;
};

/** The stand-in's name: its kind and the "tag" attribute with its constants
    expanded, and "=<n>" for a "num" attribute evaluated over the numbers. */
inline std::string DummyName(const char* kind, const ActionElement& e)
{
    std::string name = std::string(kind) + ":" + e.mContext.GetRequiredAttribute("tag", &e.mElement, nullptr, {});
    if (e.mElement.first_attribute("num") != nullptr)
        name += "=" + std::to_string(JuceCorvaneLib::XMLUtils::GetComputedAttribute(
                          "num", &e.mElement, nullptr, e.mContext.GetDoubleConstants(), {}, 1e300));
    return name;
}

/** The controller with the stand-in creators and a switch for the set a
    load works on. */
class ActionsController : public TestController, public ILoadingSetSelector
{
public:
    ActionsController()
    {
        mCreators = ActionCreators::Default();
        mCreators.mParamReseter = [this](const ActionElement& e) -> std::unique_ptr<IParamAction> {
            return std::make_unique<Dummy<IParamAction>>(mJournalHolder, DummyName("reseter", e));
        };
        mCreators.mParamLinked = [this](const ActionElement& e) -> std::unique_ptr<ParamLinked> {
            if (e.mElement.first_attribute("none") != nullptr)
                return nullptr;
            return std::make_unique<Dummy<ParamLinked>>(mJournalHolder, DummyName("linked", e), e.mController,
                                                        kNoParamId, std::vector<ParamLinked::Member>{}, false);
        };
        mCreators.mPresetParametersLock = [this](const ActionElement& e) -> std::unique_ptr<PresetParametersLock> {
            return std::make_unique<Dummy<PresetParametersLock>>(mJournalHolder, DummyName("lock", e), e.mController,
                                                                 kNoParamId, PresetParametersLock::FloatRecall{},
                                                                 PresetParametersLock::DataRecall{});
        };
        mCreators.mSamplesManager = [this](const ActionElement& e) -> std::unique_ptr<SamplesManager> {
            // A manager of no sample parameters, of a type that plays samples.
            return std::make_unique<Dummy<SamplesManager>>(mJournalHolder, DummyName("samples", e),
                                                           std::vector<std::uint32_t>{},
                                                           std::vector<std::uint32_t>{}, std::string(), *this, 0);
        };
        mCreators.mPolyLimiter = [this](const ActionElement& e) -> std::unique_ptr<PolyLimiter> {
            const auto slot = JuceCorvaneLib::XMLUtils::GetAttribute<unsigned>("slot_id", &e.mElement, nullptr,
                                                                                e.mSlot.mSlotId, 2u);
            return std::make_unique<Dummy<PolyLimiter>>(mJournalHolder, DummyName("limiter", e), slot,
                                                        PolyLimiter::Configs{}, e.mController, std::string());
        };
        mCreators.mEngineCache = [this](const ActionElement& e) -> std::unique_ptr<EngineCache> {
            return std::make_unique<Dummy<EngineCache>>(mJournalHolder, DummyName("cache", e));
        };
        SetLoadingSetSelector(this);
    }
    ~ActionsController() override { SetLoadingSetSelector(nullptr); }

    const ActionCreators& GetActionCreators() const override { return mCreators; }
    bool IsLoadingSetCurrent() const override { return mLoading; }

    /** Remembers every registration, so a test can ask the notifier about
        objects that are gone. */
    ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) override
    {
        mRegistered.emplace_back(id, listener);
        return BaseController::RegisterController(id, listener);
    }

    /** Builds a slot of the loading set, as a background load does. */
    void BuildLoadingSlot(std::uint32_t slot, std::int32_t instrumentId)
    {
        ParameterSet& set = GetLoadingSet();
        const auto lock = set.WriteLock();
        const SlotBuildContext context{set.GetSlot(slot), set.GetVstParameters(), GetParameterNotifier(), slot, true};
        BuildSlotParameters(context, set.GetReservedIds(), instrumentId);
    }

    InstrumentSlot& Live(std::uint32_t slot) { return GetLiveSet().GetSlot(slot); }
    void SetSettingState(bool settingState) { mState.SetSettingState(settingState); }
    using IParametersModifier::mInitialised;

    /** Records the edit gestures the actions open and close. */
    struct Gesture
    {
        bool mBegin;
        std::uint32_t mOrigin;
        std::uint32_t mId;
        bool operator==(const Gesture& other) const
        {
            return mBegin == other.mBegin && mOrigin == other.mOrigin && mId == other.mId;
        }
    };
    void BeginParamEdit(std::uint32_t origin, std::uint32_t id) override
    {
        mGestures.push_back({true, origin, id});
        BaseController::BeginParamEdit(origin, id);
    }
    void EndParamEdit(std::uint32_t origin, std::uint32_t id) override
    {
        mGestures.push_back({false, origin, id});
        BaseController::EndParamEdit(origin, id);
    }
    std::vector<Gesture> mGestures;

    ActionCreators mCreators;
    std::shared_ptr<Journal> mJournalHolder = std::make_shared<Journal>();
    Journal& mJournal = *mJournalHolder;
    bool mLoading = false;
    std::vector<std::pair<std::uint32_t, const IParamListener*>> mRegistered;
};

/** A controller playing the fixture instrument in every slot, whose actions
    files are "<name>_actions.xml" files of a temporary resources folder. */
/** Points the user's folders into a temporary folder while it lives; made
    before any controller, whose constructor gives the preferences their
    files there. */
class TemporaryUserFolders
{
public:
    TemporaryUserFolders()
    {
        ::setenv("XDG_DATA_HOME", (mFolder / "user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
    }

private:
    Corvane::Test::TempFolder mFolder;
};

class ActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ActionsInstrument();
        mController.MakeCollaborators();
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            mController.BuildLiveSlot(slot, kActionsInstrument);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path());
    }
    void TearDown() override { Resources::GetInstance().SetResourcesFolder(""); }

    /** Gives the product files slot 0's actions file and loads it as
        initialisation does; the failure's message, or "". */
    std::string LoadMain(const std::string& body)
    {
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        mFolder.WriteFile(base + ".xml", "<rootnode/>");
        mFolder.WriteFile(base + "_gui.xml", "<rootnode/>");
        WriteActions(base, body);
        mController.LocateProductFiles(base);
        return Load(0, "");
    }

    /** Writes an actions file for the instrument name; returns its path. */
    std::string WriteActions(const std::string& instrument, const std::string& body,
                             const std::string& rootAttributes = "syntax_version=\"2\"")
    {
        return mFolder.WriteFile(instrument + "_actions.xml",
                                 "<?xml version=\"1.0\"?>\n<rootnode " + rootAttributes + ">\n" + body + "\n</rootnode>\n");
    }
    /** Loads the part's actions file; the failure's message, or "". */
    std::string Load(std::uint32_t slot, const std::string& instrument)
    {
        try
        {
            mController.ReadActionsFile(slot, instrument);
            return {};
        }
        catch (const CException& e)
        {
            return e.Message();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
    }
    /** Writes and loads a part file in slot 1. */
    std::string LoadPart(const std::string& body)
    {
        WriteActions("Part", body);
        return Load(1, "Part");
    }

    /** Whether a line of the category carries exactly this message. */
    bool Logged(const std::string& category, const std::string& message) const
    {
        const auto lines = mLog.Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("| " + category + " |") != std::string::npos &&
                   line.find("| " + message + "\n") != std::string::npos;
        });
    }

    std::uint32_t Slot1(const std::string& name) const { return IdOf(name, 1); }
    float Value(const std::string& name, std::uint32_t slot = 1) { return mController.Value(IdOf(name, slot)); }
    void Set(const std::string& name, float value, std::uint32_t slot = 1,
             std::uint32_t origin = ParamOrigin::kSystem)
    {
        mController.SetParamValue(origin, IdOf(name, slot), ParamValue(value));
    }

    TemporaryUserFolders mUserFolders;
    Corvane::Test::TempFolder mFolder;
    Corvane::Test::CapturingLogSink mLog;
    ActionsController mController;
};

} // namespace Corvane::WrapperLib::Test
