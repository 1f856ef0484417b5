// BaseController: reading a slot's actions file, dispatching its elements to
// the creators of the action classes and keeping what they create in the
// slot records.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "wrapperlib/src/actions/ActionCreators.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"
#include "wrapperlib/src/actions/ActionsParameterControllerGenerator.h"
#include "wrapperlib/src/actions/EngineCache.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/PolyLimiter.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include <limits>
#include <memory>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;

constexpr const char* kCategory = "description";

/** The build context's own resolver form: a name to an id of the slot. */
SShared::ParamIdResolver ContextResolver(ParamIdResolver resolver)
{
    // The first argument is ignored and each name is reported as writable. The slot's id is
    // unsigned and is cast because this form of resolver returns an int.
    return [resolver = std::move(resolver)](std::string_view, std::string_view name, bool& writable) {
        writable = true;
        return static_cast<int>(resolver(std::string(name)));
    };
}
} // namespace

// Slot 0 reads the path given by the product paths, while the other slots look up a file named
// after their instrument. A slot without a record or without a file returns quietly. A parse error
// is logged and thrown again, so the caller has to expect an exception, and actions made before
// the error stay in the slot's record.
void BaseController::ReadActionsFile(std::uint32_t slot, const std::string& instrumentName)
{
    const SlotData slotData = GetSlotView(slot);
    if (slotData.mSlot == nullptr)
        return;
    std::string path;
    if (slot == 0)
    {
        path = GetProductPaths().mActionsXML;
    }
    else
    {
        // Clearing comes before the lookup: when the new instrument has no actions file, the early
        // return below must not leave the previous instrument's actions in place. Slot 0 is not
        // cleared here.
        slotData.mSlot->ClearReloadedActions();
        // An instrument named "Organ" looks for "Organ_actions.xml". The folder found is joined to
        // the name without adding a separator.
        const std::string fileName = instrumentName + "_actions.xml";
        std::string folder;
        if (Resources::GetInstance().FindFile(fileName, folder))
            path = folder + fileName;
    }
    if (path.empty())
        return;

    try
    {
        const ActionFileParsingHelper::ReadingScope reading(path);
        // Documents live on the heap: their first parser block is large.
        const auto document = std::make_unique<XmlDocument>();
        XmlNode& root = ActionFileParsingHelper::ReadActionsRoot(path, *document);

        // The context keeps a bare pointer to this generator. Both are locals, and the generator
        // is declared first so that it outlives the context; nothing may hold on to either after
        // this function returns.
        ActionsParameterControllerGenerator generator(*this);
        SShared context;
        context.slotIndex = static_cast<int>(slot);
        context.resourcesFolder = Resources::GetInstance().GetResourcesFolder();
        context.controllerGenerator = &generator;
        context.paramIdResolver = ContextResolver(MakeSlotParamIdResolver(*this, slot));
        context.SetSyntaxVersion(JuceCorvaneLib::XMLUtils::GetAttribute<int>(
            "syntax_version", &root, nullptr, 1, std::numeric_limits<int>::max()));

        const std::string folder = GetDirectoryOfPath(path);
        // Constants are read before the actions, because the elements expanded in ParseActions may
        // use them. The dispatcher there skips the "constants" element for the same reason.
        ActionFileParsingHelper::ParseActionConstants(root, context, folder);
        ParseActions(slotData, root, context, folder);
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "[XML] Error on parse file ", path, " : ", e.what());
        throw;
    }
    catch (...)
    {
        CLOG(kCategory, CLog::kError, "[XML] Error on parse file ", path);
        throw;
    }
}

// Runs once for the slot's own file and again for the root of each included file, so everything
// lands in the same record. An element goes to the list creators first, then to the creators of
// single kinds, and last to CreateCustomAction. A name that none of them takes throws.
void BaseController::ParseActions(const SlotData& slotData, XmlNode& root, SShared& context,
                                  const std::string& folder)
{
    InstrumentSlot& record = *slotData.mSlot;
    const ActionCreators& creators = GetActionCreators();
    const auto dispatch = [&](XmlNode* node) {
        XmlNode& element = *node;
        const std::string name(JuceCorvaneLib::XMLUtils::NameOf(element));
        if (name == "constants")
            return;
        if (name == "xmlfile_actions")
        {
            IncludeActionsFile(slotData, element, context, folder);
            return;
        }
        const ActionElement made{element, name, MakeSlotParamIdResolver(*this, slotData.mSlotId), *this, context,
                                 slotData};
        // A name can be listed with an empty function; it then falls through to the cases below.
        // Once a creator has run, the element counts as handled even if it returned null, so it is
        // not reported as unknown.
        if (const auto* creator = creators.FindListCreator(name); creator != nullptr && *creator)
        {
            if (auto action = (*creator)(made))
                record.mActions.push_back(std::move(action));
            return;
        }
        // With no creator set, the condition fails and the element ends up at CreateCustomAction.
        // The same holds for the single kinds that follow.
        if (name == "param_linked" && creators.mParamLinked)
        {
            // The only creator that may decline.
            if (auto linked = creators.mParamLinked(made))
                record.mLinked.push_back(std::move(linked));
            return;
        }
        if (name == "preset_parameters_lock" && creators.mPresetParametersLock)
        {
            // RecallLockedValues walks this list during a preset load, in the order of the file.
            if (auto lock = creators.mPresetParametersLock(made))
                record.mLocks.push_back(std::move(lock));
            return;
        }
        if (name == "samplesmanager" && creators.mSamplesManager)
        {
            // The last one wins; the one it replaces is destroyed. An open
            // editor lists what the new one misses.
            if (auto manager = creators.mSamplesManager(made))
            {
                record.mSamplesManager = std::move(manager);
                if (JuceCorvaneLib::SampleMissingPopup* popup = GetSampleMissingPopup())
                {
                    // The popup gets to know the manager before the statuses are reported. It
                    // receives a reference to an object owned by the record.
                    popup->RegisterSamplesManager(*record.mSamplesManager);
                    record.mSamplesManager->ReportSampleStatuses();
                }
            }
            return;
        }
        if (name == "poly_limiter" && creators.mPolyLimiter)
        {
            // Kept by the live record of the slot it serves; the first one wins.
            if (auto limiter = creators.mPolyLimiter(made))
            {
                // The limiter names the slot it serves, which may differ from the slot being read,
                // and it goes to the live set even if this read fills the loading set. A later
                // limiter for the same slot is destroyed at the end of this block.
                InstrumentSlot& served = mLiveSet.GetSlot(limiter->GetSlot());
                if (served.mPolyLimiter == nullptr)
                    served.mPolyLimiter = std::move(limiter);
            }
            return;
        }
        if (name == "engine_cache" && creators.mEngineCache)
        {
            // Unlike the limiter, a later cache replaces an earlier one. A null result leaves the
            // earlier one in place.
            if (auto cache = creators.mEngineCache(made))
                record.mEngineCache = std::move(cache);
            return;
        }
        auto custom = CreateCustomAction(slotData, element, context, made.mResolver);
        if (custom == nullptr)
            CORVANE_THROW("Unknown action: " + name);
        record.mActions.push_back(std::move(custom));
    };
    using namespace JuceCorvaneLib::DeclarativeUI;
    ForEachChildNode(root, context, dispatch, ExpandFlags::RefuseLegacyArrays | ExpandFlags::NumericLoopConstants);
}

// The folder is that of the slot's own file and is handed down unchanged, so nested includes are
// resolved against it too. With folder "a/b", the name "sub\x.xml" gives "a/b/sub/x.xml", and an
// include of "y.xml" inside that file gives "a/b/y.xml".
void BaseController::IncludeActionsFile(const SlotData& slotData, XmlNode& element, SShared& context,
                                        const std::string& folder)
{
    const std::string fileName = GetRequiredXmlAttribute(&element, "filename");
    // Files written on Windows may separate folders with "\".
    const std::string path = ToForwardSlashes(folder + "/" + fileName);
    // A missing include is logged and skipped, and the remaining elements of the including file
    // are still read.
    if (GetPathStatus(path) == PathStatus::kMissing)
    {
        CLOG(kCategory, CLog::kError, "[XML] Could not get file: ", fileName);
        return;
    }
    ActionFileParsingHelper::ReadIncludedFile(path, fileName, context, folder,
                                              [&](XmlNode& root) { ParseActions(slotData, root, context, folder); });
}

// Null means that the element is not known, which makes ParseActions throw. An implementation that
// accepts a name has to return an action for it.
std::unique_ptr<IParamAction> BaseController::CreateCustomAction(const SlotData&, XmlNode&, SShared&,
                                                                 const ParamIdResolver&)
{
    return nullptr;
}

const ActionCreators& BaseController::GetActionCreators() const
{
    return ActionCreators::Default();
}

// Both sets are walked because a read fills the record of the view it was given, while a limiter
// is put into the live set.
void BaseController::DestroySlotActions()
{
    for (ParameterSet* set : {&mLiveSet, &mLoadingSet})
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        {
            InstrumentSlot& record = set->GetSlot(slot);
            record.ClearReloadedActions();
            record.mPolyLimiter.reset();
            record.mEngineCache.reset();
        }
}

} // namespace Corvane::WrapperLib
