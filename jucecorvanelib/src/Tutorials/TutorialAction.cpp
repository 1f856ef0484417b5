// Creating the tutorial action, following the host's name, and the queries
// of the tutorial list.
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kStartPreference = "StartTutoOnLaunch";
constexpr std::int32_t kEffectCategory = 9;

// Only the word for the product kind varies: the full name in slot 0 gives the type, and its table
// entry's category decides. Without a preset manager the title is "Explore The Instrument".
std::string TourTitle(IPresetManager* presetManager)
{
    bool effect = false;
    if (presetManager != nullptr)
    {
        const std::uint32_t type = GetInstrumentTypeFromFullName(presetManager->GetInstrumentFullName(0));
        effect = GetInstrumentTypeEntry(type).category == kEffectCategory;
    }
    return std::string("Explore The ") + (effect ? "Effect" : "Instrument");
}
} // namespace

// The base classes read the name, context and parameter ids first; the members then move out other
// fields of the setup. A null context is passed on as a null controller generator instead of being
// dereferenced.
TutorialAction::TutorialAction(Setup setup)
    : ISmartComponentListener(setup.name),
      IViewControlled(setup.context != nullptr ? setup.context->controllerGenerator : nullptr, setup.paramIds, nullptr),
      mTourTitle(std::move(setup.tourTitle)),
      mPresetManager(setup.presetManager),
      mTutorials(std::move(setup.tutorials)),
      mContext(setup.context),
      mFolder(std::move(setup.folder)),
      mPresetsRoot(std::move(setup.presetsRoot)),
      mHasCategories(setup.hasCategories),
      mNewsTutoName(std::move(setup.newsTutoName))
{
    // The slots registered here capture this and read members such as mHostName, so registration
    // waits until all members are built.
    RegisterEngineSignalsAndSlots();
}

TutorialAction::~TutorialAction()
{
    // The destructor body runs before the members are destroyed, so the editor closes while the
    // tutorials it edits still exist.
    TutoEditor::CloseTutorialEditorOf(this);
}

std::unique_ptr<TutorialAction> TutorialAction::Create(XmlNode& node, const std::string& name,
                                                       IPresetManager* presetManager, DeclarativeUI::SShared& context)
{
    Setup setup;
    setup.name = name;
    setup.presetManager = presetManager;
    setup.context = &context;
    setup.folder = Resources::GetInstance().GetResourcesFolder() + "gui_xml/tutorials";
    setup.presetsRoot = GetPresetsFolder();

    // The narrowing keeps the low eight bits: 1 stays 1, while 256 would become 0.
    const auto launchFirstTime = static_cast<std::uint8_t>(
        static_cast<unsigned>(XMLUtils::GetAttribute<int>("launch-first-time", &node, nullptr, 0,
                                                          context.GetDoubleConstants(), INT_MAX)));
    if (presetManager != nullptr)
    {
        // The read is just a probe for an existing preference. A value the user already has wins
        // over the XML attribute, which serves as the first default.
        float stored = 0.0f;
        if (!presetManager->GetPreferenceValue(kStartPreference, stored, 0))
            presetManager->SetPreferenceValue(kStartPreference, static_cast<float>(launchFirstTime), false, 0);
    }
    setup.tourTitle = TourTitle(presetManager);

    std::vector<TutorialFile> files;
    CollectTutorialFiles(setup.folder, files);
    std::vector<int> paramIds;
    GetTutosAndParams(files, setup.tutorials, setup.hasCategories, paramIds, setup.newsTutoName, context,
                      setup.presetsRoot);
    // Several steps may set the same parameter, and unique drops adjacent equals only, hence the
    // sort: 7, 3, 7 becomes 3, 7.
    std::sort(paramIds.begin(), paramIds.end());
    paramIds.erase(std::unique(paramIds.begin(), paramIds.end()), paramIds.end());

    // Without a host parameter entry 0 keeps its place: the host name stays empty.
    int hostParamId = -1;
    if (const XmlAttribute* param = XMLUtils::FindAttribute("param", &node, nullptr))
        hostParamId = DeclarativeUI::ParametersAttributes::ReadSingleParam(node, name, param, context).paramIndex;
    // The host parameter goes in front after sorting, because UpdateViewFromModel expects it at
    // entry 0. With host id 12 the list above becomes 12, 3, 7.
    paramIds.insert(paramIds.begin(), hostParamId);
    setup.paramIds = std::move(paramIds);
    return std::make_unique<TutorialAction>(std::move(setup));
}

void TutorialAction::ReloadTutorials(DeclarativeUI::SShared& context)
{
    // The reader appends, so the old tutorials must go first or each would appear twice. A
    // tutorial that is running goes on undisturbed, since its steps are a copy in mRunningSteps.
    mTutorials.clear();
    std::vector<TutorialFile> files;
    CollectTutorialFiles(mFolder, files);
    // The binding was fixed at construction, so the ids found now are dropped; a parameter new to
    // the files is not bound by a reload.
    std::vector<int> unusedIds;
    GetTutosAndParams(files, mTutorials, mHasCategories, unusedIds, mNewsTutoName, context, mPresetsRoot);
    RefreshList(false);
}

void TutorialAction::RefreshList(bool routingHelpOnly)
{
    // The list is known from onAllGUILoaded on; a host name arriving earlier is stored and shows
    // up with the full refresh there.
    if (mList == nullptr)
        return;
    for (const TutoCategory& category : GetCategories())
        if (!routingHelpOnly || category.name == TutoListComponent::kRoutingHelp)
            mList->AddCategory(category.name, category.tutorials);
    mList->LayoutList();
}

int TutorialAction::GetTutoIdFromName(const std::string& name) const
{
    // The match is exact and case-sensitive. The result is a position in mTutorials, so it must
    // not be kept across ReloadTutorials.
    const auto found = std::find_if(mTutorials.begin(), mTutorials.end(),
                                    [&name](const Tutorial& tutorial) { return tutorial.name == name; });
    if (found == mTutorials.end())
    {
        CLOG("gui", CLog::kError, "Tutorials - [GetTutoIdFromName] Couldn't load Tutorial ", name);
        return -1;
    }
    return static_cast<int>(found - mTutorials.begin());
}

std::vector<std::string> TutorialAction::GetTutoNames() const
{
    std::vector<std::string> names;
    names.reserve(mTutorials.size());
    for (const Tutorial& tutorial : mTutorials)
        names.push_back(tutorial.name);
    return names;
}

std::vector<TutoCategory> TutorialAction::GetCategories() const
{
    return GroupTutorialsByCategory(mTutorials);
}

std::string TutorialAction::NormaliseHostName(const std::string& name)
{
    // A name containing one of these texts is cut down to that text, so editions of one host share
    // a tutorial. Any other name passes unchanged. The result is compared with tutorial names, so
    // the spelling here must match them.
    for (const char* known : {"Ableton Live", "Cakewalk", "Steinberg Cubase"})
        if (name.find(known) != std::string::npos)
            return known;
    return name;
}

void TutorialAction::UpdateViewFromModel(int paramId)
{
    // The count is tested before entry 0 is read. Changes of the other bound parameters end here,
    // as they affect neither the host name nor the list.
    if (GetParamCount() == 0 || GetParam(0).paramId == -1 || paramId != GetParam(0).paramId ||
        GetParam(0).controller == nullptr)
        return;
    const IParameterController& controller = *GetParam(0).controller;
    const std::vector<std::string>& names = controller.GetItems();
    const int index = controller.GetDiscreteIndex();
    // The negative test comes before the cast, which would turn −1 into a huge index. With three
    // names, 0 to 2 are accepted; anything else keeps the previous host name.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return;
    mHostName = NormaliseHostName(names[static_cast<std::size_t>(index)]);
    RefreshList(true);
}

} // namespace Corvane::JuceCorvaneLib
