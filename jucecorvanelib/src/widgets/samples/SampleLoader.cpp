/*
 * Builds the loader from its XML element, applies chosen files to the sample parameter and clears
 * samples whose path matches a given file or folder. Loading and clearing both end in ApplySample,
 * which sets the path in the manager, fires the name signals and passes the code to SetLoadResult.
 * UpdateAfterChildrenLoading and OnSampleResolved only report on a sample the manager already has
 * and do not set it again. The ids list is indexed by Role, and an id of -1 means that the
 * parameter is absent.
 */
#include "jucecorvanelib/src/widgets/samples/SampleLoader.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/path/PathTools.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kSampleObjectTitle = "sample-object";

// A missing attribute gives the default. The upper bound of 1e15 fits a 64-bit integer, and the
// cast drops fractions, so 1500.7 becomes 1500.
std::uint64_t ReadMilliseconds(const XmlAttribute* attribute, std::uint64_t defaultValue)
{
    if (attribute == nullptr)
        return defaultValue;
    return static_cast<std::uint64_t>(XMLUtils::ReadAttributeInRange<double>(*attribute, 0.0, 1e15));
}

std::filesystem::path NormalPath(const std::string& text)
{
    // Normalising works on the text alone and does not touch the disk: "/a/./b/../c" becomes
    // "/a/c".
    return std::filesystem::u8path(text).lexically_normal();
}

/** Whether the folder's components begin the path's (a trailing separator
    of the folder ignored). */
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // Comparing whole components keeps "/a/bc" out of the folder "/a/b", which a plain text prefix
    // would let in.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
    {
        // A trailing separator shows up as an empty last component: "/a/b/" ends in "b" and then
        // "".
        if (f->empty() && std::next(f) == folder.end())
            return true;
        // The end of the path is tested first, as a path shorter than the folder has no component
        // left to read.
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<SampleLoader> SampleLoader::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    // The single form names one parameter directly. It is read before the moves below, which take
    // only the two lists and leave paramIndex usable.
    const bool single = !attributes.paramId.empty() && attributes.paramIndex >= 0;
    DeclarativeUI::ParamListInfo info(std::move(attributes.entries), std::move(attributes.paramIndices));
    if (single && (info.names.empty() || info.names.front() != kSampleObjectTitle))
    {
        // The title and the id go to the front of both lists together, because names and ids are
        // matched by position.
        info.names.insert(info.names.begin(), kSampleObjectTitle);
        info.ids.insert(info.ids.begin(), attributes.paramIndex);
    }
    auto loader = std::make_unique<SampleLoader>(name, context.samplesManager, &builder, std::move(info));

    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    loader->SetToggleable(toggle.toggleable);
    loader->SetToggleAttributes(toggle);
    const XmlNode* style = context.GetStyledNode(&node);
    // As for the plain button: the icon font is read only for icon buttons.
    if (XMLUtils::GetAttribute<int>("is-icon", &node, style, 0, context.GetDoubleConstants(), INT_MAX) != 0)
        loader->SetIconAttributes(Button::GetIconAttribute(node, builder));
    // The popup flag and the context must be in place before InitAfterAllGUILoaded looks for the
    // popup.
    loader->SetShowMessagePopup(XMLUtils::GetXmlBoolAttributeOr("show-message-popup", &node, style, true));
    // Without the attributes the limits are 0 and kNoUpperLimit.
    loader->SetDurationLimits(ReadMilliseconds(XMLUtils::FindAttribute("min-duration", &node, style), 0),
                              ReadMilliseconds(XMLUtils::FindAttribute("max-duration", &node, style), kNoUpperLimit));
    loader->SetBuildContext(&context);
    return loader;
}

// The expected names stand in the order of Role, since ids[kSampleObject] and ids[kShortName] rely
// on it.
SampleLoader::SampleLoader(const std::string& name, ISamplesManager* manager,
                           DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamListInfo info)
    : ISampleLoader(name, manager),
      IViewControlledWithParamList(generator, this, info.AddExpectedNames({kSampleObjectTitle, "sample-short-name"}))
{
    CheckRequiredParam(kSampleObject);
    RegisterSignal("SampleNameLoaded", &mSampleNameLoaded);
    RegisterSignal("SampleNameLoadedNoExt", &mSampleNameLoadedNoExt);
    // The id is copied into the two slots for the current sample; the "Any" slots go through the
    // manager's list of ids instead.
    const int sampleObject = ids[kSampleObject];
    RegisterSlot<void(const std::string&)>("ClearIfMatchCurrent", [this, sampleObject](const std::string& path) {
        ClearIfMatch(path, false, sampleObject);
    });
    RegisterSlot<void(const std::string&)>(
        "ClearIfMatchCurrentFolder",
        [this, sampleObject](const std::string& path) { ClearIfMatch(path, true, sampleObject); });
    RegisterSlot<void(const std::string&)>("ClearIfMatchAny",
                                           [this](const std::string& path) { ClearIfMatchAll(path, false); });
    RegisterSlot<void(const std::string&)>("ClearIfMatchAnyFolder",
                                           [this](const std::string& path) { ClearIfMatchAll(path, true); });
}

void SampleLoader::LoadSample(const std::string& path)
{
    ApplySample(path, ids[kSampleObject]);
}

// An empty path clears the parameter's sample and takes the same route as a file, signals
// included. The name signals fire whatever code the manager returns.
void SampleLoader::ApplySample(const std::string& path, int paramId)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    const std::int32_t code = manager->SetSampleFromPath(path, static_cast<std::uint32_t>(paramId), true);
    const std::string fileName = GetFileNameOfPath(path);
    mSampleNameLoaded(fileName);
    // Only the last extension goes: "kick.01.wav" gives "kick.01", and a name without a dot stays
    // whole.
    const std::size_t dot = fileName.rfind('.');
    mSampleNameLoadedNoExt(dot == std::string::npos ? fileName : fileName.substr(0, dot));
    mSampleLoaded();
    if (ids[kShortName] != -1 && code == 0)
        WriteShortName(path);
    // This must happen before returning, because LoadSampleChecked reads the error text right
    // after LoadSample.
    SetLoadResult(code, path);
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    ISampleLoader::UpdateAfterChildrenLoading();
    const ISamplesManager::AudioSample sample =
        manager->GetAudioSample(static_cast<std::uint32_t>(ids[kSampleObject]));
    // With no stored path there is nothing to resolve, so the load result is left alone.
    const std::string stored = sample.GetPath();
    if (stored.empty())
        return;
    std::string resolved;
    // The sample is resolved just to show whether it can be found; the parameter keeps its value.
    const std::int32_t code = manager->ResolveSamplePath(sample, resolved);
    SetLoadResult(code, resolved);
}

void SampleLoader::OnSampleResolved(std::uint32_t sampleParamId, std::int32_t code, const std::string& path)
{
    // Results for other sample parameters arrive here too and are not this button's concern.
    if (static_cast<int>(sampleParamId) != ids[kSampleObject])
        return;
    SetLoadResult(code, path);
    if (ids[kShortName] != -1)
        WriteShortName(path);
}

void SampleLoader::WriteShortName(const std::string& path)
{
    std::string text = path;
    // Without this, a path ending in a separator would have no last name: "/kits/Drums/" is cut to
    // "/kits/Drums" first.
    while (!text.empty() && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    text = RemoveExtension(GetFileNameOfPath(text));
    // SetParamText cuts or zero-pads the text to the parameter's size.
    SetParamText(ids[kShortName], text, false);
}

bool SampleLoader::PathsMatch(const std::string& stored, const std::string& given)
{
    // An empty folder has no components, so IsWithin would find it in every path; both sides must
    // therefore be non-empty.
    if (stored.empty() || given.empty())
        return false;
    const std::filesystem::path a = NormalPath(stored);
    const std::filesystem::path b = NormalPath(given);
    return IsWithin(a, b) || IsWithin(b, a);
}

void SampleLoader::ClearIfMatch(const std::string& path, bool inFolder, int paramId)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    std::string stored = manager->GetAudioSample(static_cast<std::uint32_t>(paramId)).GetPath();
    // With inFolder the file "/s/a/kick.wav" is compared as "/s/a", so a given "/s/a" or "/s"
    // matches and "/s/b" does not. A stored name without a folder becomes empty and matches
    // nothing.
    if (inFolder && !stored.empty())
        stored = NormalPath(stored).parent_path().u8string();
    if (PathsMatch(stored, path))
        ApplySample({}, paramId);
}

void SampleLoader::ClearIfMatchAll(const std::string& path, bool inFolder)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    // Clearing may call back into the manager; walk a copy.
    const std::vector<std::uint32_t> paramIds = manager->GetSampleParamIds();
    // ClearIfMatch fetches the manager anew for each id, so the remaining turns do nothing if the
    // link is dropped on the way.
    for (const std::uint32_t id : paramIds)
        ClearIfMatch(path, inFolder, static_cast<int>(id));
}

} // namespace Corvane::JuceCorvaneLib
