/*
 * Saves a declared set of parameters to a small XML file and loads them back, with an optional
 * undo step for a load. Create reads the declaration into keys, parameter ids and save conditions;
 * the slots and the load parameter then lead to LoadPresetFrom, and saving goes through
 * SaveInternal. A load is decoded completely into a list before the parameters are reset and
 * written, so a refused file has no effect on them. ValueToText and DecodeValue are the two
 * directions of one text format, shared by the files and the undo step, and have to be changed
 * together.
 */
#include "jucecorvanelib/src/actions/MiniPresetManager.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Samples/SamplesFolder.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/version/Version.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using DeclarativeUI::SShared;

namespace
{
// Compares whole path segments, so "a/../b" is caught while a file called "a..b" is not.
bool HasParentSegment(const std::string& path)
{
    for (const fs::path& part : fs::path(path))
        if (part == "..")
            return true;
    return false;
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Cuts the text at the first zero byte, since the data may be a buffer longer than its text.
// Without a zero byte find gives npos and the whole buffer is kept.
std::string DataAsText(const IParameterController& controller)
{
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    if (bytes.data == nullptr)
        return {};
    const std::string text(reinterpret_cast<const char*>(bytes.data), bytes.size);
    return text.substr(0, text.find('\0'));
}

/** Reads the children of a mini preset declaration under a stack of conditions. */
struct DeclarationReader
{
    SShared& context;
    const std::string& title;
    std::vector<MiniPresetManager::MiniPresetParam> params;
    // The conditions around the node being read, outermost first. Each "param" takes a copy, so
    // later pushes and pops do not touch it.
    std::vector<MiniPresetManager::SaveCondition> stack;

    int Resolve(const std::string& name) const
    {
        bool writable = false;
        return context.paramIdResolver ? context.paramIdResolver(title, name, writable) : -1;
    }

    // Collects the accepted values up to the first gap. With "value" present the numbering goes on
    // at 2 and "value1" is not read; otherwise it starts at 1. "value1" and "value3" without
    // "value2" therefore give one value.
    std::vector<std::string> ConditionValues(const XmlNode& node) const
    {
        std::vector<std::string> values;
        int next = 1;
        const std::string first = context.ExpandConstants(XMLUtils::GetAttributeOr("value", &node, nullptr, ""));
        if (!first.empty())
        {
            values.push_back(first);
            next = 2;
        }
        for (;; ++next)
        {
            const std::string value = context.ExpandConstants(
                XMLUtils::GetAttributeOr("value" + std::to_string(next), &node, nullptr, ""));
            if (value.empty())
                break;
            values.push_back(value);
        }
        return values;
    }

    void ReadCondition(XmlNode& node)
    {
        const std::string name = context.GetRequiredAttribute("param", &node, nullptr, title);
        const int id = Resolve(name);
        // A temporary controller, created just to check the type and the item names; the manager
        // gets its own controllers from the id list built in Create.
        std::unique_ptr<IParameterController> controller =
            context.controllerGenerator != nullptr && id != -1
                ? context.controllerGenerator->CreateParameterController(id, nullptr, nullptr)
                : nullptr;
        if (controller == nullptr || !controller->IsDiscrete())
            CORVANE_THROW("[MiniPresetManager] Condition parameter must be discrete: " + name + " [" + title + "]");
        std::vector<std::string> values = ConditionValues(node);
        if (values.empty())
            CORVANE_THROW("[MiniPresetManager] Condition values are undefined. Make sure to define them as "
                          "value=\"MyFirstValue\" (or value1=\"MyFirstValue\") value2=\"MySecondValue\" etc.");
        const std::vector<std::string>& items = controller->GetItems();
        // ConditionsHold compares these texts with the current item's name, so a misspelt value
        // could never match and the parameter would silently drop out of saved files. It is
        // refused here instead.
        for (const std::string& value : values)
            if (std::find(items.begin(), items.end(), value) == items.end())
                CORVANE_THROW("[MiniPresetManager] Condition value " + value + " not valid for parameter " + name +
                              " [" + title + "]");
        // Pushed for the children and popped after them, so that siblings following this condition
        // do not inherit it. ReadCondition and Read call each other, which lets conditions nest to
        // further levels.
        stack.push_back({id, std::move(values)});
        Read(node);
        stack.pop_back();
    }

    void Read(XmlNode& parent)
    {
        DeclarativeUI::ForEachChildNode(
            parent, context,
            [this](XmlNode* child) {
                const std::string_view tag = XMLUtils::NameOf(*child);
                if (tag == "condition")
                {
                    ReadCondition(*child);
                    return;
                }
                if (tag != "param")
                    return;
                const std::string key = context.GetRequiredAttribute("key", child, nullptr, title);
                const std::string name = context.GetRequiredAttribute("name", child, nullptr, title);
                // Keys must be unique because DecodeValue looks a parameter up by key and takes
                // the first match; a second one could be saved but not loaded.
                const bool known = std::any_of(params.begin(), params.end(),
                                               [&key](const MiniPresetManager::MiniPresetParam& p) { return p.key == key; });
                if (known)
                    CORVANE_THROW("[MiniPresetManager] Key: " + key + " already found. [" + title + "]");
                // A name that resolves to nothing is kept with id -1. It has no controller, so
                // loading and saving pass over it.
                params.push_back({key, Resolve(name), stack});
            },
            0);
    }
};
} // namespace

std::unique_ptr<MiniPresetManager> MiniPresetManager::Create(XmlNode& node, const std::string& title,
                                                             SShared& context)
{
    DeclarationReader reader{context, title, {}, {}};
    // -1 stands for an attribute that is missing or empty as well as for a name that does not
    // resolve.
    const auto resolveOptional = [&](std::string_view attribute) {
        const std::string name = context.ExpandConstants(XMLUtils::GetAttributeOr(attribute, &node, nullptr, ""));
        return name.empty() ? -1 : reader.Resolve(name);
    };
    const int load = resolveOptional("load");
    const int loading = resolveOptional("preset-loading");
    reader.Read(node);

    // The base class creates controllers from this list, so the condition parameters have to be in
    // it too, or ConditionsHold would find no controller and fail.
    std::vector<int> ids{load, loading};
    for (const MiniPresetParam& param : reader.params)
    {
        ids.push_back(param.paramId);
        for (const SaveCondition& condition : param.conditions)
            ids.push_back(condition.paramId);
    }
    // Drops the unresolved ids and the duplicates; unique removes just adjacent equals, hence the
    // sort before it. Load 7, loading -1 and parameters 4 and 7 go from {7, -1, 4, 7} to {4, 7}.
    ids.erase(std::remove(ids.begin(), ids.end(), -1), ids.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    auto manager = std::make_unique<MiniPresetManager>(title, load, loading, std::move(reader.params),
                                                       context.controllerGenerator, ids, context.rootComponent);
    if (context.samplesManager != nullptr)
        manager->SetSamplesRoot(context.samplesManager->GetSamplesFolder());
    Settings settings;
    if (const XmlAttribute* attribute = node.first_attribute("dont-reload"))
        settings.dontReload =
            xml_tools::ReadBoolAttribute(attribute, XMLUtils::NameOf(node), context.GetDoubleConstants());
    const auto& constants = context.GetDoubleConstants();
    // Both switches are on at exactly 1, but their defaults differ: without attributes there is no
    // undo transaction, while the reversed order is on.
    settings.undoTransaction =
        XMLUtils::GetAttribute<int>("undo-redo-transaction", &node, nullptr, 0, constants, INT_MAX) == 1;
    settings.reversedUndo = XMLUtils::GetAttribute<int>("reversed-undo", &node, nullptr, 1, constants, INT_MAX) == 1;
    manager->SetSettings(settings);
    return manager;
}

MiniPresetManager::MiniPresetManager(const std::string& title, int loadParam, int loadingParam,
                                     std::vector<MiniPresetParam> params,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& paramIds, DeclarativeUI::SmartComponent* rootComponent)
    : IViewControlled(generator, paramIds, nullptr),
      ISmartComponentListener(title),
      mLoadParam(loadParam),
      mLoadingParam(loadingParam),
      mParams(std::move(params)),
      mResourcesFolder(Resources::GetInstance().GetResourcesFolder()),
      mRootComponent(rootComponent),
      mAlive(std::make_shared<MiniPresetManager*>(this))
{
    // ControllerOf can be used here because the IViewControlled base is constructed before this
    // body runs. A load parameter without a controller, or one that holds no data, stops the
    // construction, since its bytes are later read as a path.
    if (mLoadParam != -1)
    {
        const IParameterController* controller = ControllerOf(mLoadParam);
        if (controller == nullptr || !controller->IsData())
            CORVANE_THROW("[MiniPresetManager] Load param should be a data representing a file path. [" + title + "]");
    }
    RegisterSlot<void(const std::string&)>(
        "LoadPreset", [this](const std::string& text) { LoadPresetFrom(text, PathKind::kAbsolute); });
    RegisterSlot<void(const std::string&)>(
        "LoadPresetFromSampleFolder", [this](const std::string& text) { LoadPresetFrom(text, PathKind::kSamplesRoot); });
    RegisterSlot<void(const std::string&)>("LoadPresetFromResourcesFolder", [this](const std::string& text) {
        LoadPresetFrom(text, PathKind::kResources);
    });
    RegisterSlot<void(const std::string&)>("SavePreset", [this](const std::string& text) {
        const int code = SaveInternal(text);
        if (code != kSuccess)
            ShowError(code, text);
    });
}

// Undo steps can outlive the manager and hold weak references to mAlive. Clearing the pointer
// inside tells a step that has already locked the reference that the manager is gone.
MiniPresetManager::~MiniPresetManager()
{
    *mAlive = nullptr;
}

// Null for -1 and for an id without a controller. Callers depend on that null to skip unresolved
// parameters.
IParameterController* MiniPresetManager::ControllerOf(int paramId) const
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

// The conditions are joined by "and", the values within one condition by "or". A parameter without
// conditions passes, and one whose condition has no controller does not.
bool MiniPresetManager::ConditionsHold(const MiniPresetParam& param) const
{
    for (const SaveCondition& condition : param.conditions)
    {
        const IParameterController* controller = ControllerOf(condition.paramId);
        if (controller == nullptr)
            return false;
        const std::vector<std::string>& items = controller->GetItems();
        // A negative index becomes a very large number in this cast, so the range check below
        // catches it as well.
        const auto index = static_cast<std::size_t>(controller->GetDiscreteIndex());
        if (index >= items.size() ||
            std::find(condition.values.begin(), condition.values.end(), items[index]) == condition.values.end())
            return false;
    }
    return true;
}

IUndoSystem* MiniPresetManager::FindUndo() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

// Does nothing when no "preset-loading" parameter is declared, so callers need no check of their
// own.
void MiniPresetManager::SetLoading(float value)
{
    if (ControllerOf(mLoadingParam) != nullptr)
        SetParamNormValue(mLoadingParam, value, false);
}

// Brackets the load with the loading parameter: 1 before the first write, 0 after the last. A
// refused load also comes back to 0, after its error has been shown.
bool MiniPresetManager::RunLoad(const std::string& path)
{
    SetLoading(1.0f);
    const int code = LoadInternal(path);
    if (code != kSuccess)
        ShowError(code, path);
    SetLoading(0.0f);
    return code == kSuccess;
}

void MiniPresetManager::LoadPresetFrom(const std::string& text, PathKind kind)
{
    if (text.empty())
        return;
    std::string path = text;
    if (kind == PathKind::kSamplesRoot)
    {
        // A file under the samples root, never beside it: an absolute path
        // or one climbing out is refused before anything is read.
        path = SamplePathUnderRoot(text, mSamplesRoot, kMaxFilePathBytes, kLogCategory);
        if (path.empty())
        {
            ShowError(kCannotOpen, text);
            return;
        }
    }
    else if (kind == PathKind::kResources)
        path = (fs::path(mResourcesFolder) / text).string();

    // Without the setting, or without an undo system to be found, the load runs directly and
    // leaves no step.
    IUndoSystem* undo = mSettings.undoTransaction ? FindUndo() : nullptr;
    if (undo == nullptr)
    {
        RunLoad(path);
        return;
    }
    std::vector<std::pair<std::string, std::string>> captured;
    // Taken before the load, while the old values are still there. Parameters whose conditions do
    // not hold now are left out, as they are from a saved file.
    for (const MiniPresetParam& param : mParams)
        if (ConditionsHold(param))
            captured.emplace_back(param.key, ValueToText(param));
    // The undo step writes the captured values in this order, so reversed means that the last
    // declared parameter is restored first.
    if (mSettings.reversedUndo)
        std::reverse(captured.begin(), captured.end());
    // The load's own writes are not recorded one by one; a refused load is
    // no step at all.
    undo->SetEnabled(false);
    const bool loaded = RunLoad(path);
    undo->SetEnabled(true);
    if (!loaded)
        return;
    // The step must not capture this directly, since it may run after the manager is destroyed. It
    // then finds no owner and reports false.
    const std::weak_ptr<MiniPresetManager*> alive = mAlive;
    // The first function repeats the load by its path, so it reads the file as it is at that time.
    // The second writes the captured texts back and needs no file.
    undo->AddLambdaChange(
        [alive, path] {
            const auto owner = alive.lock();
            return owner != nullptr && *owner != nullptr && (*owner)->RunLoad(path);
        },
        [alive, captured] {
            const auto owner = alive.lock();
            if (owner == nullptr || *owner == nullptr)
                return false;
            MiniPresetManager& self = **owner;
            self.SetLoading(1.0f);
            bool restored = true;
            for (const auto& [key, value] : captured)
            {
                // Uses the same decoding as a file value. The first one that fails ends the
                // restore, and the values written before it stay.
                const int code = self.ReadAndNotifyValue(key, value);
                if (code != kSuccess)
                {
                    self.ShowError(code, {});
                    restored = false;
                    break;
                }
            }
            self.SetLoading(0.0f);
            return restored;
        },
        "Load " + fs::path(path).stem().string());
}

// Works in the order check, decode, reset, write, and returns an error code only from the first
// two stages. RunLoad turns the code into a message.
int MiniPresetManager::LoadInternal(const std::string& givenPath)
{
    std::string path = givenPath;
    // Both kinds of slash give one spelling, so that the comparison with mCurrentFile holds:
    // "C:\a\b.xml" and "C:/a/b.xml" count as the same file.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (mSettings.dontReload && path == mCurrentFile)
        return kSuccess;
    // Paths come from slots and parameters: only a plain absolute file is read.
    std::error_code error;
    if (!fs::path(path).is_absolute() || HasParentSegment(path) || !fs::is_regular_file(path, error))
        return kCannotOpen;
    XmlDocument document;
    XmlNode* root = GetXmlRootNode(path, document);
    if (root == nullptr)
        return kCannotOpen;

    // The whole file is decoded before anything changes: a refused file
    // leaves every parameter and sample as it was.
    std::vector<DecodedValue> values;
    int result = kSuccess;
    try
    {
        // The file's nodes are expanded with a fresh context, not with the one the UI was built
        // from.
        SShared plain;
        DeclarativeUI::ExpandChildNodes(
            *root, plain, "param",
            [this, &values, &result](XmlNode* node) {
                // After the first failure the remaining nodes are passed over, so a later good
                // node cannot overwrite the error code.
                if (result != kSuccess)
                    return;
                const XmlAttribute* key = node->first_attribute("key");
                const XmlAttribute* value = node->first_attribute("value");
                if (key == nullptr || value == nullptr)
                {
                    CLOG_LOCATED(kLogCategory, CLog::kError, " a param node without ",
                                 key == nullptr ? "key" : "value");
                    result = kCorrupted;
                    return;
                }
                std::optional<DecodedValue> decoded;
                result = DecodeValue(std::string(XMLUtils::ValueOf(*key)), std::string(XMLUtils::ValueOf(*value)),
                                     decoded);
                // A key that is not declared, or that has no controller, decodes to success
                // without a value. Such entries are ignored and do not make the file corrupted.
                if (decoded)
                    values.push_back(std::move(*decoded));
            },
            0);
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Error while reading ", path, " : ", e.what());
        result = kCorrupted;
    }
    if (result != kSuccess)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " ", path, " refused, nothing changed");
        return result;
    }

    // Resetting comes before writing, so a resetable parameter missing from the file ends at its
    // default and not at a leftover value. Data parameters are emptied. In the other order the
    // reset would wipe out what was just loaded.
    for (const MiniPresetParam& param : mParams)
    {
        const IParameterController* controller = ControllerOf(param.paramId);
        if (controller == nullptr || !controller->IsResetable())
            continue;
        if (controller->IsData())
            SetParamData(param.paramId, {}, false);
        else
            SetParamNormValue(param.paramId, controller->GetDefaultValue(), false);
    }
    for (const DecodedValue& value : values)
        WriteValue(value);
    // Only a file whose values are in force is the current one: a refused
    // file is tried again when it is asked for again.
    mCurrentFile = path;
    return kSuccess;
}

std::string MiniPresetManager::FileValueToPath(const std::string& value) const
{
    return SamplePathUnderRoot(value, mSamplesRoot, kMaxPathBytes, kLogCategory);
}

int MiniPresetManager::ReadAndNotifyValue(const std::string& key, const std::string& text)
{
    std::optional<DecodedValue> decoded;
    const int code = DecodeValue(key, text, decoded);
    if (code == kSuccess && decoded)
        WriteValue(*decoded);
    return code;
}

// Changes no parameter, which is what lets LoadInternal test a complete file first. Success with
// an empty result means there is nothing to write; the caller has to check both.
int MiniPresetManager::DecodeValue(const std::string& key, const std::string& text,
                                   std::optional<DecodedValue>& decoded) const
{
    const auto found = std::find_if(mParams.begin(), mParams.end(),
                                    [&key](const MiniPresetParam& param) { return param.key == key; });
    if (found == mParams.end())
        return kSuccess;
    const int id = found->paramId;
    IParameterController* controller = ControllerOf(id);
    if (controller == nullptr)
        return kSuccess;
    DecodedValue value;
    value.paramId = id;
    if (controller->IsData())
    {
        value.data = true;
        if (controller->IsFilePathData())
        {
            const std::string samplePath = FileValueToPath(text);
            // A sample outside the samples root is no empty sample.
            if (samplePath.empty() && !text.empty())
            {
                CLOG_LOCATED(kLogCategory, CLog::kError, " sample path outside the samples root for key ", key);
                return kCorrupted;
            }
            value.bytes = Bytes(samplePath);
            decoded = std::move(value);
            return kSuccess;
        }
        juce::MemoryOutputStream stream;
        if (!juce::Base64::convertFromBase64(stream, juce::StringRef(text.c_str())))
        {
            CLOG_LOCATED(kLogCategory, CLog::kError, " cannot decode data for key ", key);
            return kCorrupted;
        }
        const auto* begin = static_cast<const std::uint8_t*>(stream.getData());
        value.bytes.assign(begin, begin + stream.getDataSize());
        // Brings the data to the size the controller expects: 3 decoded bytes for a size of 8 get
        // 5 zero bytes, and longer data is cut. The lower limit of 0 keeps a negative size from
        // turning into a huge one in the cast.
        value.bytes.resize(static_cast<std::size_t>(std::max(controller->GetDataSize(), 0)), 0);
        decoded = std::move(value);
        return kSuccess;
    }
    if (controller->IsDiscrete())
    {
        const std::vector<std::string>& items = controller->GetItems();
        const auto item = std::find(items.begin(), items.end(), text);
        // The item's place is spread over 0..1: the third of five items has index 2 and gives 2 /
        // 4 = 0.5. A text that matches no item falls back to the first one, and a single item
        // gives 0 instead of a division by zero.
        const auto index = item != items.end() ? static_cast<double>(item - items.begin()) : 0.0;
        const double last = static_cast<double>(controller->GetNbItems()) - 1.0;
        value.normalized = static_cast<float>(last > 0.0 ? index / last : 0.0);
        decoded = std::move(value);
        return kSuccess;
    }
    const std::optional<float> plain = ReadFloatText(text, -FLT_MAX, FLT_MAX);
    if (!plain)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " cannot decode float value for key ", key);
        return kCorrupted;
    }
    const WrapperLib::ParamValueMapping& mapping = controller->GetMapping();
    // The range is tested just for mappings whose curve does not itself give plain values; for the
    // others a number that can be read goes straight to the conversion.
    if (!mapping.CurveGivesPlainValues())
    {
        // Within the range, give or take the last digit "%f" writes.
        const float low = std::min(mapping.GetMin(), mapping.GetMax());
        const float high = std::max(mapping.GetMin(), mapping.GetMax());
        // Grows with the range, because float precision shrinks as values get larger: 0 to 1
        // allows 0.000001 beyond either end, 0 to 20000 allows 0.02.
        const float slack = 1e-6f * std::max({1.0f, std::fabs(low), std::fabs(high)});
        if (*plain < low - slack || *plain > high + slack)
        {
            CLOG_LOCATED(kLogCategory, CLog::kError, " float value ", text, " for key ", key, " outside ",
                         FormatC("%g", static_cast<double>(low)), " to ", FormatC("%g", static_cast<double>(high)));
            return kCorrupted;
        }
    }
    value.normalized = mapping.PlainToNormalized(*plain);
    decoded = std::move(value);
    return kSuccess;
}

void MiniPresetManager::WriteValue(const DecodedValue& value)
{
    if (value.data)
        SetParamData(value.paramId, value.bytes, false);
    else
        SetParamNormValue(value.paramId, value.normalized, false);
}

// Gives the text that DecodeValue reads back: a path relative to the samples root, Base64, an item
// name or a plain number. Without a controller, without data or with an index out of range the
// text is empty.
std::string MiniPresetManager::ValueToText(const MiniPresetParam& param) const
{
    IParameterController* controller = ControllerOf(param.paramId);
    if (controller == nullptr)
        return {};
    if (controller->IsData())
    {
        if (controller->IsFilePathData())
        {
            return SamplePathRelativeToRoot(DataAsText(*controller), mSamplesRoot, kLogCategory);
        }
        const IParameterController::DataBytes bytes = controller->GetDataValue();
        if (bytes.data == nullptr || bytes.size == 0)
            return {};
        return juce::Base64::toBase64(bytes.data, bytes.size).toStdString();
    }
    if (controller->IsDiscrete())
    {
        const std::vector<std::string>& items = controller->GetItems();
        const auto index = static_cast<std::size_t>(controller->GetDiscreteIndex());
        return index < items.size() ? items[index] : std::string();
    }
    // Writes the plain value, not the normalized one, with six decimals: 0.25 becomes "0.250000".
    return FormatC("%f", static_cast<double>(controller->GetMapping().NormalizedToPlain(controller->GetValue())));
}

int MiniPresetManager::SaveInternal(const std::string& path)
{
    if (!fs::path(path).is_absolute() || HasParentSegment(path))
        return kCannotWrite;
    XmlDocument document;
    XmlNode* root = CreateXmlRootNode(&document);
    if (root == nullptr)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Error on creating XML document.");
        return kCannotCreate;
    }
    // The version is there for information: LoadInternal asks for "param" nodes and does not look
    // at it.
    AddXmlAttribute(document, AddXmlNode(document, root, "instrument_version"), "value", Version::kFullText);
    for (const MiniPresetParam& param : mParams)
    {
        IParameterController* controller = ControllerOf(param.paramId);
        // A parameter left out here has no entry in the file, so loading that file puts it at its
        // default if it is resetable.
        if (controller == nullptr || !ConditionsHold(param))
            continue;
        XmlNode* node = AddXmlNode(document, root, "param");
        AddXmlAttribute(document, node, "key", param.key);
        AddXmlAttribute(document, node, "value", ValueToText(param));
        // An extra for readers of the file; loading takes just "key" and "value".
        if (!controller->IsData())
            AddXmlAttribute(document, node, "normalized", FormatC("%f", static_cast<double>(controller->GetValue())));
    }
    std::error_code error;
    // The error code versions do not throw. A folder that cannot be created shows up as a failed
    // save below.
    const fs::path folder = fs::path(path).parent_path();
    if (!fs::exists(folder, error))
        fs::create_directories(folder, error);
    if (!SaveXmlFile(path, &document))
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Failed to save preset ", path);
        return kCannotWrite;
    }
    return kSuccess;
}

std::string MiniPresetManager::ErrorText(int code, const std::string& path)
{
    switch (code)
    {
    case kFileNotFound:
        return "An error occured when loading file " + path + ". File not found.";
    case kCannotOpen:
        return "An error occured when loading file " + path + ". File could not be opened.";
    case kCorrupted:
        return "An error occured when loading file " + path + ". File content is corrupted.";
    case kCannotCreate:
        return "An error occured when saving file " + path + ". File content could not be created.";
    case kCannotWrite:
        return "An error occured when saving file " + path + ". File could not be written on disk.";
    // Success ends here too, and ShowError takes the empty text as nothing to show.
    default:
        return {};
    }
}

void MiniPresetManager::ShowError(int code, const std::string& path)
{
    const std::string text = ErrorText(code, path);
    if (text.empty())
        return;
    // The popup is looked up at the first error and then remembered. Both pointers are set
    // together, and only if the component found really is a message popup; otherwise the next
    // error searches again.
    if (mPopupComponent == nullptr && mRootComponent != nullptr)
        if (DeclarativeUI::SmartComponent* found = mRootComponent->FindChildRecursive("MessagePopup", true))
            if ((mPopup = dynamic_cast<IMessagePopup*>(found)) != nullptr)
                mPopupComponent = found;
    if (mPopupComponent == nullptr)
        return;
    mPopup->SetKind(IMessagePopup::kError);
    mPopup->ShowMessage(text);
    mPopup->GetComponent().Show();
}

void MiniPresetManager::UpdateViewFromModel(int paramId)
{
    // The manager is told about its other parameters as well; just the load parameter starts a
    // load.
    if (paramId == -1 || paramId != mLoadParam)
        return;
    const IParameterController* controller = ControllerOf(paramId);
    if (controller == nullptr)
        return;
    std::string path = DataAsText(*controller);
    // While a preset is loading, the path is merely recorded, with the same slashes LoadInternal
    // uses. Reading the file at this point would overwrite the values of the declared parameters.
    if (controller->IsPresetLoading())
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        mCurrentFile = path;
        return;
    }
    // An empty path, as after a reset of the load parameter, is dropped by LoadPresetFrom without
    // an error message.
    LoadPresetFrom(path, PathKind::kAbsolute);
}

} // namespace Corvane::JuceCorvaneLib
