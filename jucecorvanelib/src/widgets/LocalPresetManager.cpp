// The local preset manager: creation from the GUI XML, its targets, the
// working list of a load or save, loading a file into a target as one undo
// step, and the preset names mirrored in data parameters.
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Samples/SamplesFolder.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::SShared;

namespace
{
// The flag is on when the attribute reads as exactly 1. A missing attribute falls back to 0, and a
// value such as 2 counts as off.
bool IntFlag(const XmlNode& node, std::string_view name, const SShared& context)
{
    return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, context.GetDoubleConstants(), INT_MAX) == 1;
}

std::vector<int> ViewParamIds(const IViewControlled& view)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < view.GetParamCount(); ++i)
        ids.push_back(view.GetParam(i).paramId);
    return ids;
}

/** What the creator collects while it reads the targets. */
struct TargetReader
{
    SShared& context;
    const std::string& title;
    // targets and nameIds grow together, one element per "controlled-block", so the same position
    // in both belongs to the same target.
    std::vector<LocalPresetManager::Target> targets;
    // Ids of every block in reading order, including the −1 of names that did not resolve; Create
    // filters those out before it builds the manager.
    std::vector<int> allIds;
    std::vector<int> nameIds;

    // Gives −1 when the context has no resolver. The resolver also reports whether the parameter
    // is writable, which is not used here.
    int Resolve(const std::string& name) const
    {
        bool writable = false;
        return context.paramIdResolver ? context.paramIdResolver(title, name, writable) : -1;
    }

    // Needs an open target, since it appends to targets.back(); ReadControlledBlock adds one
    // first. The entry holds a plain pointer to the view and no ownership. The ids are copied once
    // for the manager's registration, whereas AppendEntryParams asks the view again for each
    // working list.
    void AddView(IViewControlled& view)
    {
        targets.back().push_back({&view, -1});
        const std::vector<int> ids = ViewParamIds(view);
        allIds.insert(allIds.end(), ids.begin(), ids.end());
    }

    // Walks depth first, a parent before its children and the children in their component order.
    // That order carries over to the working list, so moving components in the tree changes which
    // parameter an index in an existing preset file points to.
    void AddViewTree(juce::Component& component)
    {
        if (auto* view = dynamic_cast<IViewControlled*>(&component))
            AddView(*view);
        for (int i = 0; i < component.getNumChildComponents(); ++i)
            AddViewTree(*component.getChildComponent(i));
    }

    // Takes exactly one of the two attributes: "param" adds a single parameter, "name" adds a view
    // or a tree of views.
    void ReadControlled(XmlNode& node)
    {
        const XmlAttribute* name = node.first_attribute("name");
        const XmlAttribute* param = node.first_attribute("param");
        if (name != nullptr && param != nullptr)
            CORVANE_THROW(title + ": controlled can't have both 'name' and 'param' attribute.");
        if (name == nullptr && param == nullptr)
            CORVANE_THROW(title + ": controlled requires either 'name' or 'param' attribute.");
        if (param != nullptr)
        {
            // A name that does not resolve still adds an entry, with id −1. InitParamIdsFromTarget
            // drops it later, because ControllerOf gives null for −1.
            const int id = Resolve(context.ExpandConstants(XMLUtils::ValueOf(*param)));
            allIds.push_back(id);
            targets.back().push_back({nullptr, id});
            return;
        }
        const std::string text = context.ExpandConstants(XMLUtils::ValueOf(*name));
        // Components are looked up before actions, so a component hides an action of the same
        // name. The return below applies even when the component found is not a controlled view:
        // the actions are then not tried.
        const auto component = context.components.find(text);
        if (component != context.components.end() && component->second != nullptr)
        {
            if (IntFlag(node, "recursive", context))
                AddViewTree(*component->second);
            else if (auto* view = dynamic_cast<IViewControlled*>(component->second))
                AddView(*view);
            return;
        }
        const auto action = context.actions.find(text);
        if (action != context.actions.end())
            if (auto* view = dynamic_cast<IViewControlled*>(action->second))
                AddView(*view);
    }

    void ReadControlledBlock(XmlNode& node)
    {
        // The target must exist before its children are read, because they append to the last one.
        // A block's position in the XML thereby becomes its target number.
        targets.emplace_back();
        const std::string nameParam =
            context.ExpandConstants(XMLUtils::GetAttributeOr("preset-name-param", &node, nullptr, ""));
        if (!nameParam.empty())
        {
            const int id = Resolve(nameParam);
            allIds.push_back(id);
            nameIds.push_back(id);
        }
        else
            nameIds.push_back(-1);
        // The children are read after the name parameter, whose id therefore comes ahead of theirs
        // in allIds. The name parameter is not made an entry of the target, so it is not part of
        // the values unless a child names it too.
        DeclarativeUI::ExpandChildNodes(
            node, context, "controlled", [this](XmlNode* child) { ReadControlled(*child); }, 0);
    }
};

/** Clears the preset manager's flag however a load ends. */
class LocalLoadingScope
{
public:
    // With a null preset manager both ends of the scope do nothing.
    explicit LocalLoadingScope(IPresetManager* presets) : mPresets(presets)
    {
        if (mPresets != nullptr)
            mPresets->SetLocalPresetLoading(true);
    }
    ~LocalLoadingScope()
    {
        if (mPresets != nullptr)
            mPresets->SetLocalPresetLoading(false);
    }
    // A copy would clear the flag a second time at its own end, possibly while the load is still
    // running.
    LocalLoadingScope(const LocalLoadingScope&) = delete;
    LocalLoadingScope& operator=(const LocalLoadingScope&) = delete;

private:
    IPresetManager* mPresets;
};
} // namespace

// Takes the handler out of the manager's list so that no dangling pointer stays there. The
// manager's destructor clears this pointer in turn, so either side may be destroyed first.
LocalPresetManager::GuiHandler::~GuiHandler()
{
    if (manager != nullptr)
        manager->RemoveHandler(*this);
}

// Reads the targets first, because the manager's constructor needs the complete list of parameter
// ids. Settings, folder, handlers and samples root are then filled in on the finished object.
std::unique_ptr<LocalPresetManager> LocalPresetManager::Create(XmlNode& node, const std::string& title,
                                                               SShared& context)
{
    TargetReader reader{context, title, {}, {}, {}};
    DeclarativeUI::ExpandChildNodes(
        node, context, "controlled-block", [&reader](XmlNode* child) { reader.ReadControlledBlock(*child); }, 0);

    IPresetManager* presets =
        context.controllerGenerator != nullptr ? context.controllerGenerator->GetPresetManager() : nullptr;
    std::vector<int> ids;
    // Unresolved names left −1 in the list; they are kept out of the ids the manager is bound to.
    // For example, 12, −1, 30 becomes 12, 30.
    std::copy_if(reader.allIds.begin(), reader.allIds.end(), std::back_inserter(ids), [](int id) { return id != -1; });
    auto manager = std::make_unique<LocalPresetManager>(title, context.controllerGenerator, ids, presets);
    manager->SetTargets(std::move(reader.targets), std::move(reader.nameIds));

    Settings settings;
    settings.extension = context.GetRequiredAttribute("extension", &node, nullptr, title);
    if (const XmlAttribute* attribute = node.first_attribute("show-subfolders"))
        settings.showSubfolders =
            xml_tools::ReadBoolAttribute(attribute, XMLUtils::NameOf(node), context.GetDoubleConstants());
    settings.saveOnlyShownTargets = IntFlag(node, "save-only-shown-targets", context);
    settings.saveAllTargets = IntFlag(node, "save-all-targets", context);
    settings.historyDescription =
        context.ExpandConstants(XMLUtils::GetAttributeOr("history-description", &node, nullptr, ""));
    settings.reverseUndo = IntFlag(node, "reverse-undo", context);
    settings.verboseSave = IntFlag(node, "verbose-save", context);
    settings.prioritaryIndex = XMLUtils::GetAttribute<int>("prioritary-param", &node, nullptr,
                                                           settings.prioritaryIndex, context.GetDoubleConstants(),
                                                           INT_MAX);
    // The settings go in before SetPresetFolder, which lists the presets and so needs the
    // extension and the subfolder setting.
    manager->SetSettings(settings);

    const bool shared = XMLUtils::GetXmlBoolAttributeOr("path_shared", &node, nullptr, false);
    const std::string path = context.GetRequiredAttribute("path", &node, nullptr, title);
    const std::string instrument = presets != nullptr ? presets->GetInstrumentFullName(context.slotIndex) : "";
    manager->SetPresetFolder(GetDirectoryOfPath(context.guiFilePath), path, shared, instrument);

    // The "handler" attribute may be repeated, and each one may name several components separated
    // by commas.
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(node, "handler"))
        for (const std::string& name :
             stlutils::Split(context.ExpandConstants(XMLUtils::ValueOf(*attribute)), ","))
            manager->AddHandler(
                *context.GetRequiredComponentAs<GuiHandler>(name, kLogCategory, "Must be a GuiHandler."));

    if (context.samplesManager != nullptr)
        manager->SetSamplesRoot(context.samplesManager->GetSamplesFolder());
    return manager;
}

LocalPresetManager::LocalPresetManager(const std::string& title,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& paramIds, IPresetManager* presetManager)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(title), mPresetManager(presetManager)
{
    RegisterSignal("LocalPresetLoading", &mLoadingSignal);
    // The step wraps round: with 5 presets, going back from 0 loads 4. The test for an empty list
    // keeps total − 1 from wrapping to a huge index.
    RegisterSlot<void()>("LoadPrevious", [this] {
        const std::uint64_t total = GetTotalCount();
        if (total != 0)
            LoadPreset(mCurrentPreset == 0 ? total - 1 : mCurrentPreset - 1, mCurrentTarget);
    });
    // Wraps the other way, so with 5 presets the one after 4 is (4 + 1) % 5 = 0. The test for an
    // empty list also prevents a remainder by zero.
    RegisterSlot<void()>("LoadNext", [this] {
        const std::uint64_t total = GetTotalCount();
        if (total != 0)
            LoadPreset((mCurrentPreset + 1) % total, mCurrentTarget);
    });
    // An index outside the lists is ignored here without a load, so neither the loading signal nor
    // the last error changes.
    RegisterSlot<void(int)>("LoadIdx", [this](int index) {
        if (index >= 0 && static_cast<std::uint64_t>(index) < GetTotalCount())
            LoadPreset(static_cast<std::uint64_t>(index), mCurrentTarget);
    });
}

// The handlers are not owned and may live on, so their back pointers are cleared before this
// object goes.
LocalPresetManager::~LocalPresetManager()
{
    for (GuiHandler* handler : mHandlers)
        handler->manager = nullptr;
}

void LocalPresetManager::SetTargets(std::vector<Target> targets, std::vector<int> nameParamIds)
{
    mTargets = std::move(targets);
    mNameParamIds = std::move(nameParamIds);
    // Pads missing name parameters with −1 and cuts extra ones. Afterwards mTargets, mNameParamIds
    // and mCurrentNames have equal length, which SetPresetName relies on when it checks the target
    // against mTargets alone.
    mNameParamIds.resize(mTargets.size(), -1);
    mCurrentNames.assign(mTargets.size(), std::string());
}

void LocalPresetManager::AddHandler(GuiHandler& handler)
{
    // A handler belongs to one manager at a time. It leaves the old one before the pointer
    // changes, since the old manager clears that pointer while removing it.
    if (handler.manager != nullptr && handler.manager != this)
        handler.manager->RemoveHandler(handler);
    mHandlers.push_back(&handler);
    handler.manager = this;
}

void LocalPresetManager::RemoveHandler(GuiHandler& handler)
{
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), &handler), mHandlers.end());
    // The pointer is cleared only if it names this manager, so a call on the wrong manager does
    // not cut a valid link.
    if (handler.manager == this)
        handler.manager = nullptr;
}

// Searches the manager's own parameters one by one and skips those without a controller. The
// pointer is borrowed from the parameter, so callers must not delete it.
IParameterController* LocalPresetManager::ControllerOf(int paramId) const
{
    if (paramId == -1)
        return nullptr;
    for (std::size_t i = 0; i < GetParamCount(); ++i)
    {
        const DeclarativeUI::ControlledParam& param = GetParam(i);
        if (param.paramId == paramId && param.controller != nullptr)
            return param.controller.get();
    }
    return nullptr;
}

// Null when the generator, its preset manager or the undo system is missing; LoadPreset then
// applies the values without a transaction.
IUndoSystem* LocalPresetManager::FindUndo() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

void LocalPresetManager::AppendEntryParams(const TargetEntry& entry)
{
    if (entry.view == nullptr)
    {
        // A single parameter counts as shown, whatever the setting for shown targets says.
        mWorkingList.push_back({entry.paramId, true});
        return;
    }
    const DeclarativeUI::SmartComponent* component = entry.view->GetComponent();
    // Hidden views still add their parameters, marked as not shown. Leaving them out would shift
    // the positions of those that follow.
    const bool shown = !mSettings.saveOnlyShownTargets || component == nullptr || component->isShowing();
    for (std::size_t i = 0; i < entry.view->GetParamCount(); ++i)
    {
        const ParamEntry param{entry.view->GetParam(i).paramId, shown};
        // The priority parameter goes to the front of the whole list, not of its view's part. With
        // index 1 and views (a0, a1) and (b0, b1), the list becomes b1, a1, a0, b0, so a later
        // view's priority parameter precedes an earlier one's.
        if (static_cast<int>(i) == mSettings.prioritaryIndex)
            mWorkingList.insert(mWorkingList.begin(), param);
        else
            mWorkingList.push_back(param);
    }
}

// Rebuilds the working list whose positions are the indexes used in preset files. An out-of-range
// target leaves the previous list untouched and sets the error code.
bool LocalPresetManager::InitParamIdsFromTarget(std::uint64_t target)
{
    if (target >= mTargets.size())
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Trying to set param ids from an out of bounds target");
        mLastError = kLoadSaveError;
        return false;
    }
    mWorkingList.clear();
    for (std::size_t t = 0; t < mTargets.size(); ++t)
        if (mSettings.saveAllTargets || t == target)
            for (const TargetEntry& entry : mTargets[t])
                AppendEntryParams(entry);
    // Filtering keeps the order but closes the gaps, so file indexes count the remaining entries.
    // If parameters 7, 9 and 4 are listed and 9 is not saved, index 1 means parameter 4.
    mWorkingList.erase(std::remove_if(mWorkingList.begin(), mWorkingList.end(),
                                      [this](const ParamEntry& entry) {
                                          const IParameterController* controller = ControllerOf(entry.paramId);
                                          return controller == nullptr ||
                                                 !(controller->IsSavedInPreset() || controller->IsFilePathData());
                                      }),
                       mWorkingList.end());
    return true;
}

// Gathers the values without touching a parameter, so a file refused halfway has changed nothing.
// It appends to the vector, which LoadPreset passes in empty.
bool LocalPresetManager::ReadValues(const std::string& path, std::vector<ReadValue>& values)
{
    XmlDocument document;
    XmlNode* root = OpenPreset(path, document);
    int count = 0;
    if (root == nullptr || !IsPresetValid(*root, count))
        return false;
    int position = 0;
    for (XmlNode* param = root->first_node("param"); param != nullptr; param = param->next_sibling("param"))
    {
        // More "param" elements than the count obtained from IsPresetValid refuse the file: with a
        // count of 3, the fourth one fails. Fewer are accepted, and ApplyValues deals with the
        // rest.
        if (position >= count)
        {
            CLOG_LOCATED(kLogCategory, CLog::kError, " Error while reading preset ", path);
            mLastError = kCannotRead;
            return false;
        }
        const XmlAttribute* value = param->first_attribute("value");
        if (value == nullptr)
            return false;
        const XmlAttribute* id = param->first_attribute("id");
        // Without an "id" the element's position is its index. The position advances for elements
        // with an id too, so an id of 4 followed by an element without one gives indexes 4 and 1.
        const std::optional<int> index =
            id != nullptr ? ReadIntegerText(std::string(XMLUtils::ValueOf(*id))) : std::optional<int>(position);
        if (!index)
        {
            CLOG_LOCATED(kLogCategory, CLog::kError, " Error while reading preset ", path, ": bad id ",
                         XMLUtils::ValueOf(*id));
            mLastError = kCannotRead;
            return false;
        }
        // The text is copied because the document it came from ends with this method. The index is
        // not checked against the working list yet; CheckValues and ApplyValues skip one that lies
        // outside.
        values.push_back({*index, std::string(XMLUtils::ValueOf(*value))});
        ++position;
    }
    return true;
}

std::string LocalPresetManager::FileValueToPath(const std::string& value) const
{
    return SamplePathUnderRoot(value, mSamplesRoot, kMaxPathBytes, kLogCategory);
}

std::vector<std::uint8_t> LocalPresetManager::DecodeData(const std::string& text, std::size_t size, bool& ok) const
{
    juce::MemoryOutputStream stream;
    ok = juce::Base64::convertFromBase64(stream, juce::StringRef(text.c_str()));
    const auto* begin = static_cast<const std::uint8_t*>(stream.getData());
    std::vector<std::uint8_t> bytes(begin, begin + stream.getDataSize());
    // The result has exactly the requested size: three decoded bytes for a size of 8 are followed
    // by five zeros, and longer data is cut.
    bytes.resize(size, 0);
    return bytes;
}

// Needs the working list from InitParamIdsFromTarget to find each value's parameter, and must run
// before ApplyValues, which relies on the numbers being readable.
bool LocalPresetManager::CheckValues(const std::string& path, const std::vector<ReadValue>& values)
{
    for (const ReadValue& value : values)
    {
        if (value.index < 0 || static_cast<std::size_t>(value.index) >= mWorkingList.size())
            continue;
        const int id = mWorkingList[static_cast<std::size_t>(value.index)].paramId;
        const IParameterController* controller = ControllerOf(id);
        // Data parameters are exempt because their text is a path or Base64, not a number.
        if (controller == nullptr || controller->IsData() || ReadNumberText(value.text, 0.0, 1.0))
            continue;
        CLOG_LOCATED(kLogCategory, CLog::kError, " Invalid preset ", path, " : value \"", value.text,
                     "\" of param ", controller->GetName(), " is not a number from 0 to 1");
        mLastError = kCorrupted;
        return false;
    }
    return true;
}

void LocalPresetManager::ApplyValues(const std::vector<ReadValue>& values)
{
    // One mark per working list entry, not per value read, so the second loop can tell which
    // entries the file left out.
    std::vector<bool> set(mWorkingList.size(), false);
    for (std::size_t j = 0; j < values.size(); ++j)
    {
        const int k = values[j].index;
        // The sign is tested before the cast, and indexes past the list are skipped, as in
        // CheckValues.
        if (k < 0 || static_cast<std::size_t>(k) >= mWorkingList.size())
            continue;
        const int id = mWorkingList[static_cast<std::size_t>(k)].paramId;
        IParameterController* controller = ControllerOf(id);
        if (controller == nullptr)
            continue;
        // If the file gives an index twice, both values are applied in file order and the later
        // one stays.
        set[static_cast<std::size_t>(k)] = true;
        const std::string& text = values[j].text;
        if (!controller->IsData())
        {
            // CheckValues has refused a file with another text.
            SetParamNormValue(id, ReadFloatText(text, 0.0f, 1.0f).value_or(controller->GetDefaultValue()), true);
            continue;
        }
        if (controller->IsFilePathData())
        {
            // File paths are tested before the Base64 branch because they are data too, but are
            // written as text relative to the samples root.
            const std::string path = FileValueToPath(text);
            SetParamData(id, std::vector<std::uint8_t>(path.begin(), path.end()), true);
            continue;
        }
        bool ok = true;
        // The parameter's present data size decides how many bytes are stored, whatever length the
        // file holds.
        std::vector<std::uint8_t> bytes = DecodeData(text, controller->GetDataValue().size, ok);
        if (!ok)
            CLOG_LOCATED(kLogCategory, CLog::kError, " Error while reading preset (bad data for param index ", j,
                         " - name ", controller->GetName(), ")");
        SetParamData(id, bytes, true);
    }
    // Entries the file did not set go back to their defaults; data keeps its bytes.
    for (std::size_t k = 0; k < mWorkingList.size(); ++k)
    {
        // With four entries and a file that sets 0 and 2, the loop handles 1 and 3.
        if (set[k])
            continue;
        IParameterController* controller = ControllerOf(mWorkingList[k].paramId);
        if (controller != nullptr && !controller->IsData())
            SetParamNormValue(mWorkingList[k].paramId, controller->GetDefaultValue(), true);
    }
    mWorkingList.clear();
}

bool LocalPresetManager::LoadPreset(std::uint64_t index, std::uint64_t target)
{
    // Returns before the scope is built. Otherwise a refused nested call would clear the preset
    // manager's flag on leaving, while the outer load is still running.
    if (mLoading)
        return false;
    LocalLoadingScope scope(mPresetManager);
    mLoading = true;
    bool result = false;
    try
    {
        mLoadingSignal(1);
        mLastError = kNoError;
        std::vector<ReadValue> values;
        const std::string path = GetPresetPathFromIdx(index);
        // The order matters: the working list must exist before CheckValues looks indexes up in
        // it, and the first failure stops the chain with no parameter written.
        if (InitParamIdsFromTarget(target) && ReadValues(path, values) && CheckValues(path, values))
        {
            // The transaction opens after the checks have passed, so a refused file adds no undo
            // step.
            IUndoSystem* undo = FindUndo();
            if (undo != nullptr)
                undo->BeginTransaction((mSettings.historyDescription.empty() ? std::string("Load")
                                                                             : mSettings.historyDescription) +
                                           " " + GetPresetNameFromIdx(index),
                                       mSettings.reverseUndo);
            // ApplyValues also empties the working list, so the list cannot serve a later load
            // without being rebuilt.
            ApplyValues(values);
            SetPresetName(target, GetPresetNameFromIdx(index));
            // Remembered on success alone, so LoadPrevious and LoadNext continue from the last
            // preset that loaded.
            mCurrentTarget = target;
            mCurrentPreset = index;
            if (undo != nullptr)
                undo->EndTransaction(false);
            result = true;
        }
        else
            mWorkingList.clear();
    }
    catch (const std::exception& e)
    {
        // An exception becomes a plain false result, and the working list is emptied as on the
        // other failure path.
        CLOG_LOCATED(kLogCategory, CLog::kError, " Preset load failed: ", e.what());
        mWorkingList.clear();
        result = false;
    }
    // After a success the signal goes first, so a load it starts is still refused.
    if (result)
    {
        mLoadingSignal(0);
        mLoading = false;
    }
    else
    {
        // After a failure the flag drops first, so a slot answering this signal may start another
        // load.
        mLoading = false;
        mLoadingSignal(0);
    }
    return result;
}

void LocalPresetManager::SetPresetName(std::uint64_t target, const std::string& name)
{
    if (target >= mTargets.size())
        return;
    mCurrentNames[target] = name;
    const int id = mNameParamIds[target];
    IParameterController* controller = ControllerOf(id);
    if (controller == nullptr)
        return;
    std::vector<std::uint8_t> bytes(name.begin(), name.end());
    // The parameter has a fixed size: with 8 bytes, "Pad" gets five zeros, while "Warm Pad 2" is
    // cut to "Warm Pad". mCurrentNames keeps the uncut name.
    bytes.resize(controller->GetDataValue().size, 0);
    SetParamData(id, bytes, false);
}

void LocalPresetManager::UpdateViewFromModel(int paramId)
{
    // The test for −1 is needed because mNameParamIds holds −1 for targets without a name
    // parameter, and the search below would match the first of them.
    if (mHandlers.empty() || paramId == -1)
        return;
    const auto found = std::find(mNameParamIds.begin(), mNameParamIds.end(), paramId);
    if (found == mNameParamIds.end())
        return;
    // The position in mNameParamIds is the target number, as SetTargets keeps the lists aligned.
    const auto target = static_cast<std::size_t>(found - mNameParamIds.begin());
    const IParameterController* controller = ControllerOf(paramId);
    if (controller == nullptr)
        return;
    const IParameterController::DataBytes bytes = controller->GetDataValue();
    std::string name = bytes.data != nullptr ? std::string(reinterpret_cast<const char*>(bytes.data), bytes.size)
                                             : std::string();
    // Drops the zero padding, so "Pad" followed by five zeros reads as "Pad". A name that fills
    // the parameter has no zero; find then gives npos and the whole text stays.
    name = name.substr(0, name.find('\0'));
    mCurrentNames[target] = name;
    // A handler may leave while it is told: walk a copy.
    const std::vector<GuiHandler*> handlers = mHandlers;
    // Every handler is told about every target, so each has to compare the number with its own.
    for (GuiHandler* handler : handlers)
        handler->OnPresetNameChanged(target, name);
}

} // namespace Corvane::JuceCorvaneLib
