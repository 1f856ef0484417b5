/*
 * Runs the product's editor over a controller inside the test process, with the data and config
 * homes redirected to a temporary folder, and lets a caller drive and read it. Construction
 * prepares the display, the environment and the product files, Open makes the controller and
 * builds the views, and the destructor takes the views down before it terminates the controller.
 * Changes go in through the controller, while the readers walk the component tree from the root
 * view and turn parameter indices into names with one instrument's descriptors. Work that ends in
 * a posted message or on another thread is waited for by running the message loop, so those calls
 * belong on the message thread.
 */
#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "basictools/mapping/ValueFormatting.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/TourPreferences.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/GUI/tests/GuiTestSupport.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <typeinfo>

namespace Corvane::WrapperLib::Test
{
namespace fs = std::filesystem;

namespace
{
// Descriptor and id lookups here use this one instrument, so an index taken from a jack and an id
// found by name refer to the same table.
constexpr std::int32_t kInstrument = 2;
// The prefix of the bundle's file names that LinkProductFiles replaces with this program's module
// name.
constexpr const char* kProductBase = "trellion_plugin";

// Opens up what the rig needs of BaseController: DestroyGuis made public, a count of applied host
// states for RestoreState to watch, and a hook into the controller's waits. Open makes the rig's
// controller as this type, which is what the static_casts from the base type rely on.
class RigController : public BaseController
{
public:
    using BaseController::DestroyGuis;
    // Counts once the base call has returned, so whoever sees the count move knows that call is
    // over. It counts calls, whatever they returned.
    bool ApplyHostState() override
    {
        const bool applied = BaseController::ApplyHostState();
        ++mHostStatesApplied;
        return applied;
    }
    int GetHostStatesApplied() const { return mHostStatesApplied; }
    std::function<void()> mWaitPauseHook;

protected:
    // The hook runs before the pause itself, so a test can act while the controller is still
    // waiting.
    void WaitPause() override
    {
        if (mWaitPauseHook)
            mWaitPauseHook();
        BaseController::WaitPause();
    }

private:
    int mHostStatesApplied = 0;
};

/** Visible itself and in every parent up to the root. */
bool VisibleUpTo(const juce::Component& component, const juce::Component& root)
{
    // The root's own flag is not asked, so components of an editor that was never put on a desktop
    // can still count as visible.
    for (const juce::Component* c = &component; c != nullptr && c != &root; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

/** The shared data root of every rig of the process. A module reads its
    content description once per path and keeps what it read (the engine's
    processors among it) for its whole life, as a host's process does: a
    rig with a root of its own would have it read again, and refused. */
const Corvane::Test::TempFolder& SharedRoot()
{
    static const Corvane::Test::TempFolder root;
    return root;
}

/** Links the bundle's product files under this program's module name: the
    shell finds "<module>.xml", "<module>_gui.xml" and "<module>_actions.xml".
    What an earlier rig placed there goes first. */
void LinkProductFiles(const fs::path& resources, const fs::path& target, const std::string& base)
{
    // Removes the links themselves; the bundle's files they point to stay.
    fs::remove_all(target);
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(resources))
    {
        std::string name = entry.path().filename().string();
        // Only a leading product name is replaced: for the module "my_tests",
        // "trellion_plugin_gui.xml" becomes "my_tests_gui.xml", while a name that starts otherwise
        // is kept.
        if (name.rfind(kProductBase, 0) == 0)
            name = base + name.substr(std::string(kProductBase).size());
        // A relative link target is resolved from the link's own folder, so a bundle path given
        // relative to the working directory would dangle if it were not made absolute.
        fs::create_symlink(fs::absolute(entry.path()), target / name);
    }
}
} // namespace

// The environment and the shared data root belong to the process, so the rig made last decides
// them. They are set here, before Open makes the controller that is to run in this home.
ProductGuiRig::ProductGuiRig(const std::string& bundle)
{
    Corvane::Test::PrepareXDisplayForJuce();
    ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/user").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
    const std::string base = Resources::GetInstance().GetModuleBaseName();
    // A returning user's home: the first-run tours were offered.
    Corvane::Test::MarkToursOffered(mFolder.Path() + "/user", base);
    LinkProductFiles(fs::path(bundle) / "Contents/Resources", ProductFolder(), base);
    Resources::GetInstance().SetSharedDataRoot(SharedRoot().Path());
    Resources::GetInstance().SetResourcesFolder("");
}

fs::path ProductGuiRig::ProductFolder() const
{
    return fs::path(SharedRoot().Path()) / "Corvane" / Resources::GetInstance().GetModuleBaseName();
}

std::string ProductGuiRig::PreferencesFile() const
{
    return Corvane::Test::PreferencesFile(mFolder.Path() + "/user", Resources::GetInstance().GetModuleBaseName());
}

// The views go first, while the controller they were built over is still initialised. A rig that
// was never opened has no controller and skips both steps.
ProductGuiRig::~ProductGuiRig()
{
    if (mController != nullptr)
    {
        static_cast<RigController&>(*mController).DestroyGuis();
        mController->terminate();
    }
}

// The callback runs between initialisation and the building of the views, so a state restored or a
// library filled in it is there when the editor is made. If initialisation fails, neither the
// callback nor the build runs.
bool ProductGuiRig::Open(const std::function<void(ProductGuiRig&)>& beforeGui)
{
    mController = std::make_unique<RigController>();
    if (mController->initialize(&mHost) != Steinberg::kResultOk)
        return false;
    if (beforeGui)
        beforeGui(*this);
    return mController->LoadGUI();
}

// Does nothing before Open, since the hook lives in the controller. An empty function takes the
// hook out again.
void ProductGuiRig::SetWaitPauseHook(std::function<void()> hook)
{
    if (mController != nullptr)
        static_cast<RigController&>(*mController).mWaitPauseHook = std::move(hook);
}

// No controller and a failed getState both give an empty string, which RestoreState refuses, so a
// failed save cannot pass for a restored state.
std::string ProductGuiRig::SaveState()
{
    if (mController == nullptr)
        return {};
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    if (mController->getState(stream) != Steinberg::kResultOk)
        return {};
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

// True means that the state was applied and no preset load is still running; it gives up after
// about 20 s of waiting in 20 ms steps.
bool ProductGuiRig::RestoreState(const std::string& bytes)
{
    if (mController == nullptr || bytes.empty())
        return false;
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    Steinberg::int32 written = 0;
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
    // Writing left the position at the end of the stream, where setState would find nothing to
    // read.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    auto& controller = static_cast<RigController&>(*mController);
    // Taken before setState, so that an apply that runs during the call is counted as well.
    const int applied = controller.GetHostStatesApplied();
    if (controller.setState(stream) != Steinberg::kResultOk)
        return false;
    // The state is applied by a message the call posted; its preset load may
    // go on on the loader's thread.
    for (int waited = 0; waited < 20000; waited += 20)
    {
        // Both conditions are needed: before the posted message has run, no preset is loading
        // either, and the wait would end too early.
        if (controller.GetHostStatesApplied() > applied && !controller.IsPresetLoading())
            return true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    return false;
}

// Gives one entry for each cable input whose cable is drawn, found by walking the whole tree for
// cable managers. The result is empty without an editor or descriptors.
std::vector<DrawnCable> ProductGuiRig::DrawnCables() const
{
    std::vector<DrawnCable> drawn;
    JucedViewComp* root = Root();
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kInstrument);
    if (root == nullptr || descriptors == nullptr)
        return drawn;
    std::function<void(juce::Component&)> walk = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            if (auto* manager = dynamic_cast<JuceCorvaneLib::CableManager*>(child))
                for (int k = 0; manager->GetInput(k) != nullptr; ++k)
                {
                    const JuceCorvaneLib::CableRope* cable = manager->GetCable(k);
                    const JuceCorvaneLib::CableInput* input = manager->GetInput(k);
                    const JuceCorvaneLib::CableOutput* output = manager->GetOutput(manager->GetCurrentIndex(k));
                    // Inputs without a drawn cable are left out. The check for points also guards
                    // front() and back() below, which need at least one.
                    if (cable == nullptr || !cable->GetStyle().isVisible() || output == nullptr ||
                        cable->GetPoints().empty())
                        continue;
                    // The parameter id serves as the index into the descriptors; an id beyond the
                    // table is reported as its number instead of a name.
                    const auto index = static_cast<std::size_t>(input->GetParamId());
                    DrawnCable entry;
                    entry.input = index < descriptors->mVstParamDescriptors.size()
                                      ? descriptors->mVstParamDescriptors[index].mName
                                      : std::to_string(input->GetParamId());
                    entry.source = output->GetOutTarget();
                    const auto near = [](juce::Point<double> end, juce::Point<int> jack) {
                        // Allows for rounding to whole pixels: with the jack at (100, 40), an end
                        // at (101, 41) is about 1.41 away and counts, one at (102, 40) is 2 away
                        // and does not.
                        return end.getDistanceFrom(jack.toDouble()) <= 1.5;
                    };
                    // A cable's first point belongs to the input and its last to the output.
                    entry.onJacks = near(cable->GetPoints().front().mPosition, manager->CentreOf(*input)) &&
                                    near(cable->GetPoints().back().mPosition, manager->CentreOf(*output));
                    drawn.push_back(std::move(entry));
                }
            walk(*child);
        }
    };
    walk(*root);
    return drawn;
}

// Builds two maps from input to source, one from the parameter values and one from the drawn
// cables, and compares them. A missing, extra or wrongly connected cable makes them differ, so a
// caller can poll this until the views have caught up with a load.
bool ProductGuiRig::DrawsTheNamedCables() const
{
    JucedViewComp* root = Root();
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kInstrument);
    if (root == nullptr || descriptors == nullptr)
        return false;
    // Input → source as the controller's values name them.
    std::map<std::string, std::string> named;
    std::function<void(juce::Component&)> walk = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            if (auto* manager = dynamic_cast<JuceCorvaneLib::CableManager*>(child))
                for (int k = 0; manager->GetInput(k) != nullptr; ++k)
                {
                    const auto index = static_cast<std::size_t>(manager->GetInput(k)->GetParamId());
                    if (index >= descriptors->mVstParamDescriptors.size())
                        continue;
                    const ParamDescriptor& d = descriptors->mVstParamDescriptors[index];
                    const std::vector<std::string>& items = d.GetItemList().mItems;
                    // An empty list has no item for the index below to pick.
                    if (items.empty())
                        continue;
                    const std::string& source = items[ItemIndexFromNormalized(
                        mController->GetParamFloatValue(static_cast<std::uint32_t>(index)), items.size())];
                    // "None" stands for no cable, so the input stays out of this map just as
                    // DrawnCables leaves out an input without a visible one.
                    if (source != "None")
                        named[d.mName] = source;
                }
            walk(*child);
        }
    };
    walk(*root);
    std::map<std::string, std::string> drawn;
    // A cable that is off its jacks fails the comparison, and so does a second cable for the same
    // input, which emplace refuses.
    for (const DrawnCable& cable : DrawnCables())
        if (!cable.onJacks || !drawn.emplace(cable.input, cable.source).second)
            return false;
    return drawn == named;
}

// Only the views are made anew; the controller stays, and its parameter values with it. Component
// pointers taken before this call are no longer valid.
bool ProductGuiRig::Rebuild()
{
    if (mController == nullptr)
        return false;
    static_cast<RigController&>(*mController).DestroyGuis();
    return mController->LoadGUI();
}

namespace
{
// Null when any link of the chain is missing: the controller, its preset manager, or a browser
// controller of this type.
JuceCorvaneLib::PresetBrowserController* BrowserOf(BaseController* controller)
{
    JuceCorvaneLib::IPresetManager* manager = controller != nullptr ? controller->GetPresetManager() : nullptr;
    return manager != nullptr
               ? dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(manager->FindPresetBrowserController())
               : nullptr;
}
} // namespace

bool ProductGuiRig::WaitForFilledLibrary()
{
    JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(mController.get());
    if (browser == nullptr)
        return false;
    // The fill's task ends on its worker; the message thread takes its end
    // (the future) and tells the views, whose refreshes post their own.
    return PumpUntil([browser] {
               return !browser->IsAwaitingDatabaseUpdate() && !browser->IsPopulating() &&
                      !browser->HasPopulationTask();
           }) &&
           Corvane::Test::RunPostedMessages(3);
}

namespace
{
/** Where the added presets' rows say their files are: inside the library
    (the browser lists nothing else), in a folder that does not exist, so
    that no population takes them for deleted files. */
std::string LibraryPresetsPrefix(JuceCorvaneLib::PresetBrowserController& browser)
{
    // The closing slash keeps the prefix to this folder's contents: without it, removal would also
    // match a neighbour such as "Rig Library 2".
    return (browser.Model().GetDataRoot() / "Rig Library").generic_string() + "/";
}
} // namespace

// Each new row is a copy of the table's first one with its own name and path, so the library must
// hold a preset already. The browser is not told to refresh here, unlike in RemoveLibraryPresets.
bool ProductGuiRig::AddLibraryPresets(int count)
{
    JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(mController.get());
    if (browser == nullptr)
        return false;
    auto& db = browser->Model().GetDatabase();
    std::vector<std::string> columns;
    // The columns are asked of the database, so the copy follows the table's layout without
    // listing it here.
    db.execute(
        "SELECT name FROM pragma_table_info('Preset_Id')",
        [](void* data, int, char** texts, char**) {
            static_cast<std::vector<std::string>*>(data)->emplace_back(texts[0]);
            return 0;
        },
        &columns);
    std::string copied;
    // A copied key_id would repeat the first row's key; name and file_path get values of their own
    // in the statement below.
    for (const std::string& column : columns)
        if (column != "key_id" && column != "name" && column != "file_path")
            copied += ", " + column;
    // For a count of 3, n yields 0, 1 and 2, which gives "Preset 0" to "Preset 2" with the same
    // names behind the path prefix. The count should be at least 1, as the starting row is not
    // tested against it. The two placeholders are filled in order: count, then prefix.
    const int failed = db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "INSERT INTO Preset_Id (name, file_path" +
            copied + ") SELECT 'Preset ' || i, ? || 'Preset ' || i" + copied +
            " FROM n, (SELECT * FROM Preset_Id ORDER BY key_id LIMIT 1)",
        {static_cast<long long>(count), LibraryPresetsPrefix(*browser)});
    return failed == 0;
}

void ProductGuiRig::RemoveLibraryPresets()
{
    JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(mController.get());
    if (browser == nullptr)
        return;
    // Compares the start of the path literally; with LIKE, an underscore or percent sign in the
    // folder's path would act as a wildcard.
    browser->Model().GetDatabase().execute("DELETE FROM Preset_Id WHERE substr(file_path, 1, length(?1)) = ?1",
                                           {LibraryPresetsPrefix(*browser)});
    browser->RefreshPresetList(true, true);
}

// Null before Open; the readers take that as an editor with nothing in it.
JucedViewComp* ProductGuiRig::Root() const
{
    return mController != nullptr ? mController->GetRootViewComponent() : nullptr;
}

std::optional<std::uint32_t> ProductGuiRig::ParamId(const std::string& name) const
{
    return GetParamIdFromName(kInstrument, 0, name);
}

// An unknown name is ignored without a report, so a misspelt one shows only in a value that does
// not change. Needs an opened rig.
void ProductGuiRig::SetNormalised(const std::string& name, float value)
{
    if (const auto id = ParamId(name))
        mController->SetParamValue(ParamOrigin::kSystem, *id, ParamValue(value));
}

// The -1 for an unknown name lies outside the normalised range of 0 to 1, so it cannot be mistaken
// for a value.
float ProductGuiRig::GetNormalised(const std::string& name)
{
    const auto id = ParamId(name);
    return id ? mController->GetParamFloatValue(*id) : -1.0f;
}

// The result says whether there was a builder to ask, not whether it knows the resolution's name.
bool ProductGuiRig::SetResolution(const std::string& name)
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = mController->GetEditorUIBuilder();
    if (builder == nullptr)
        return false;
    builder->SetResolution(name);
    return true;
}

// Lists a parent before its children and siblings in their child order, so two builds of the same
// editor can be compared entry by entry. Unnamed components are left out, but their children are
// still visited.
std::vector<ProbedComponent> ProductGuiRig::Components() const
{
    std::vector<ProbedComponent> found;
    JucedViewComp* root = Root();
    if (root == nullptr)
        return found;
    std::function<void(juce::Component&)> walk = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            if (child->getName().isNotEmpty())
            {
                ProbedComponent probed;
                probed.name = child->getName().toStdString();
                // Taken from the object, not the pointer, so it names the actual class, in the
                // compiler's own spelling.
                probed.type = typeid(*child).name();
                // A component's bounds are relative to its parent, so they are converted from the
                // parent's space; converting from the child's would add its position twice.
                probed.bounds = root->getLocalArea(child->getParentComponent(), child->getBounds());
                probed.showing = VisibleUpTo(*child, *root);
                if (auto* smart = dynamic_cast<JuceCorvaneLib::DeclarativeUI::SmartComponent*>(child))
                    probed.text = smart->GetTextDrawable().GetInheritedText();
                if (auto* controlled = dynamic_cast<JuceCorvaneLib::DeclarativeUI::IViewControlled*>(child))
                    for (std::size_t i = 0; i < controlled->GetParamCount(); ++i)
                        if (const auto& controller = controlled->GetParam(i).controller)
                            probed.params.push_back(controller->GetName());
                // A jack names its cable parameter once, bound to it or not.
                if (auto* input = dynamic_cast<JuceCorvaneLib::CableInput*>(child))
                    if (const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kInstrument))
                        if (const auto index = static_cast<std::size_t>(input->GetParamId());
                            index < descriptors->mVstParamDescriptors.size())
                        {
                            const std::string& name = descriptors->mVstParamDescriptors[index].mName;
                            if (std::find(probed.params.begin(), probed.params.end(), name) == probed.params.end())
                                probed.params.push_back(name);
                        }
                if (auto* output = dynamic_cast<JuceCorvaneLib::CableOutput*>(child))
                    probed.outTarget = output->GetOutTarget();
                found.push_back(std::move(probed));
            }
            walk(*child);
        }
    };
    walk(*root);
    return found;
}

// Reads the descriptors alone, so it needs neither a controller nor an editor. A parameter's id is
// its place in the table.
std::vector<ProbedParameter> ProductGuiRig::HostParameters()
{
    std::vector<ProbedParameter> found;
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kInstrument);
    if (descriptors == nullptr)
        return found;
    for (std::size_t i = 0; i < descriptors->mVstParamDescriptors.size(); ++i)
    {
        const ParamDescriptor& d = descriptors->mVstParamDescriptors[i];
        ProbedParameter p;
        p.id = static_cast<std::uint32_t>(i);
        p.name = d.mName;
        p.displayName = d.mDisplayName;
        p.group = d.mParentGroupName;
        // Takes both conditions: open to automation, and not one of the MIDI CC helpers.
        p.instrument = (d.mVstFlags & VstFlags::kCanAutomate) != 0 && (d.mVstFlags & VstFlags::kMidiCcHelper) == 0;
        p.items = d.GetItemList().mItems;
        found.push_back(std::move(p));
    }
    return found;
}

// Draws the whole root in software at scale 1, so a pixel of the picture is a unit of the root's
// bounds. Without an editor the image is null.
juce::Image ProductGuiRig::Paint() const
{
    JucedViewComp* root = Root();
    return root == nullptr ? juce::Image() : root->createComponentSnapshot(root->getLocalBounds(), false, 1.0f);
}

} // namespace Corvane::WrapperLib::Test
