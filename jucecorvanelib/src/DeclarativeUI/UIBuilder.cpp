// The road of one build: the builder's life cycle, BuildUI and the build of
// one file, included files with their syntax-version check, the registration
// of built components, the after-load hooks, the timing report and the
// used-components list.
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderScopes.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/timing/CTiming.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

const char* const UIBuilder::kLegacyInstrument = "Trellion 1";
const char* const UIBuilder::kSecondLegacyInstrument = "Trellion 2";

namespace
{
// An unreadable file and an empty one both come back as an empty string, and the callers treat
// that as failure: BuildFromXML then has no root node, and LoadGUIFile throws. Binary mode keeps
// the bytes as they are on disk.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The constructor registers the root under this name, so FindComponent can return it like a built
// component. AddComponent refuses a second component with the same name.
const char* const kViewComponent = "View Component";
} // namespace

UIBuilder::UIBuilder(IPresetManager* presetManager, IMidiConfigManager* midiConfigManager,
                     SmartComponent* rootComponent, int slotIndex)
    : mRootComponent(rootComponent), mPresetManager(presetManager), mMidiConfigManager(midiConfigManager),
      mAccessibilityLayers(std::make_unique<AccessibilityLayersManager>())
{
    ResetGeometryConstants();
    mContext.rootComponent = rootComponent;
    mContext.slotIndex = slotIndex;
    mContext.resourcesFolder = Resources::GetInstance().GetResourcesFolder();
    mContext.controllerGenerator = this;
    // The lambda goes through the virtual GetParamIdFromName, so a subclass's naming scheme
    // applies when the context resolves a parameter. It captures this, so the context's resolver
    // must not be called after the builder is gone.
    mContext.paramIdResolver = [this](std::string_view component, std::string_view text, bool& internal) {
        return GetParamIdFromName(std::string(component), std::string(text), internal);
    };
    mContext.hosted = false;
    if (mMidiConfigManager != nullptr && !mMidiConfigManager->CheckConfig(16, 130))
        CORVANE_THROW("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side");
    mContext.components.clear();
    mContext.components[kViewComponent] = rootComponent;
    CorvaneImageManager::GetInstance().SetSharedPlaceholder();
}

UIBuilder::~UIBuilder()
{
    // The window's listener leaves the components it watches as it goes.
    mGlobalListener = nullptr;
    mDebugWindow.reset();
    // The context's table holds plain pointers, so it is emptied before mOwnedActions destroys its
    // objects; in the other order a look-up in between could return a deleted action.
    mContext.actions.clear();
    mOwnedActions.clear();
    mAccessibilityLayers.reset();
    DestroySharedObjects();
}

bool UIBuilder::IsLegacyInstrument() const
{
    // Slot index 0 is the main build and answers false whatever the name. The name is stored by
    // BuildUI, so the answer means nothing before that call has begun.
    return mContext.slotIndex > 0 && mSlotInstrumentName == kLegacyInstrument;
}

bool UIBuilder::IsSecondLegacyInstrument() const
{
    return mContext.slotIndex > 0 && mSlotInstrumentName == kSecondLegacyInstrument;
}

// Bits combine: 6 turns on both strict binding and the used-names list, 4 the list alone.
// Components already registered are updated here, while later ones get the word in AddComponent,
// so the flags may be set before or after a build.
void UIBuilder::SetBuildFlags(std::uint32_t flags)
{
    mOptions = flags;
    mContext.strict = (flags & kStrictBinding) != 0;
    mContext.dumpUsedNames = (flags & kDumpUsedComponents) != 0;
    if (mRootComponent != nullptr)
        mRootComponent->SetDebugFlags(flags);
    for (auto& [name, component] : mContext.components)
        if (component != nullptr)
            component->SetDebugFlags(flags);
}

void UIBuilder::Record(const std::string& phase, double milliseconds)
{
    if (mTimingRecorder != nullptr)
        mTimingRecorder->AddTiming(phase, "ms", milliseconds);
}

// AddComponent calls this before it reads a component's attributes, so the geometry values left by
// the previous component cannot leak into the next one's expressions.
void UIBuilder::ResetGeometryConstants()
{
    for (const char* name : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
        mContext.SetDoubleConstant(name) = 0.0;
}

std::string UIBuilder::GetInstrumentName() const
{
    return GetInstrumentFullName(kProductInstrumentType, true);
}

int UIBuilder::GetParamIdFromName(const std::string&, const std::string& paramName, bool&)
{
    // A name that is not a whole base-10 number names no parameter: the
    // builder reports it instead of failing on an exception.
    int id = -1;
    const char* end = paramName.data() + paramName.size();
    const auto [last, error] = std::from_chars(paramName.data(), end, id, 10);
    // The whole text must be consumed: "12" gives 12, while "12a" stops before the end and gives
    // -1. Empty text, a leading space or plus sign, and a number too large for int also give -1.
    return error == std::errc() && last == end && !paramName.empty() ? id : -1;
}

// -- BuildUI --------------------------------------------------------------------

bool UIBuilder::BuildUI(const std::string& guiPath, const std::string& slotInstrumentName,
                        const std::string& overridePath, bool slot, XmlNode* componentsNode)
{
    GetWidgetFactory().Freeze();
    GetActionFactory().Freeze();
    bool result = false;
    {
        // The enclosing block ends the timer's life after the cleanup below and before the return,
        // so the phase covers the build, the used-names list and the release of the documents.
        PhaseTimer timer(*this, "UIBuilder::BuildUI", CLog::kNotice);
        mGuiPath = guiPath;
        mSlotInstrumentName = slotInstrumentName;
        if (!std::ifstream(std::filesystem::u8path(guiPath)))
        {
            mLastError = "[XML] File not existing " + guiPath;
            CLOG("gui", CLog::kError, mLastError);
        }
        else
        {
            CLOG("gui", CLog::kNotice, "[XML] Parse file ", guiPath);
            if (slot)
            {
                const std::filesystem::path file = std::filesystem::u8path(guiPath);
                if (!slotInstrumentName.empty())
                {
                    // Three steps up from the GUI file reach the folder that holds the
                    // instruments. For "/lib/Host/resources/main.xml" the base is "/lib", and the
                    // slot name "Trellion 1" gives "/lib/Trellion 1/resources/". A GUI file at
                    // another depth would give another base.
                    const std::filesystem::path base = file.parent_path().parent_path().parent_path();
                    const std::string folder = (base / slotInstrumentName / "resources").u8string() + "/";
                    CLOG("init", CLog::kNotice, "[BuildUI Slot] instrument_resources_path : ", folder);
                    Resources::GetInstance().AddNewResourcesPath(folder);
                }
                else
                    Resources::GetInstance().AddNewResourcesPath(file.parent_path().u8string() + "/");
            }
            OnBeforeBuild();
            // An override path goes straight to the non-virtual build: a subclass's BuildUIFromXML
            // is bypassed and componentsNode is ignored. mGuiPath still names the original file,
            // which the log texts and the used-names file rely on.
            result = overridePath.empty() ? BuildUIFromXML(guiPath, componentsNode) : BuildFromXML(overridePath, nullptr);
        }
        WriteUsedComponents();
        // The style table points into these documents: it goes with them.
        mContext.styles.clear();
        mStyleDocuments.clear();
        mTemplateDocuments.clear();
    }
    return result;
}

bool UIBuilder::BuildUIFromXML(const std::string& path, XmlNode* componentsNode)
{
    return BuildFromXML(path, componentsNode);
}

// Sections fail in two ways. One that returns false only lowers the result and the next sections
// still run; one that throws ends the build in the handlers below. Neither way removes components
// that are already in the tree.
bool UIBuilder::BuildFromXML(const std::string& path, XmlNode* componentsNode)
{
    mCurrentFile = path;
    mContext.guiFilePath = path;
    // Paths are normalised so that two spellings of one file compare equal when an include is
    // checked for a cycle: "a/x/../b.xml" becomes "a/b.xml". This is done on the text alone and
    // does not follow links on disk.
    mOpenFiles.assign(1, std::filesystem::path(path).lexically_normal().string());
    bool result = true;
    std::unique_ptr<XmlDocument> document;
    try
    {
        std::string text = ReadWholeFile(path);
        if (!text.empty())
            document = std::make_unique<XmlDocument>(std::move(text), XmlParseMode::kDefault, path);
        // The pointer may be null when the file was empty, which NodeLocation allows for. The
        // document itself is declared outside the try block, so it outlives the handlers as well.
        mOpenDocuments.assign(1, document.get());
        XmlNode* root = document != nullptr ? document->Root() : nullptr;
        if (root == nullptr)
        {
            CLOG("gui", CLog::kError, " Error on opening XML document ", mGuiPath);
            CORVANE_THROW("Node (rootnode) required not defined ");
        }
        // LoadGUIFile compares an included file's version with this one, so it must be set before
        // a section can include a file.
        mContext.SetSyntaxVersion(XMLUtils::GetAttribute<int>("syntax_version", root, nullptr, 1, INT_MAX));

        LoadSkins();
        result = BuildConstantsAndMacrosNode(root->first_node("constants"), true);
        // ZLookAndFeel is one shared instance. Only the main build, slot index 0, reads the
        // section, so a slot's file does not change the look of the editor around it.
        if (mContext.slotIndex == 0)
            if (XmlNode* lookAndFeel = root->first_node("lookandfeel"))
                result = ZLookAndFeel::GetInstance().ReadLookAndFeelNode(lookAndFeel, mContext) && result;
        // The three calls are stored first and combined afterwards; joined directly with &&, a
        // false from one would skip the sections after it.
        const bool resolutions = BuildResolutionsNode(root->first_node("resolutions"));
        const bool styles = BuildPredefinedStylesNode(root->first_node("predefined-styles"));
        const bool shared = BuildSharedComponentsNode(root->first_node("sharedcomponents"));
        result = result && resolutions && styles && shared;
        if (XmlNode* templates = root->first_node("templates"))
            ReadTemplatesNode(*templates, mContext, [this](XmlNode& element) { LoadTemplateFile(element); });

        {
            PhaseTimer timer(*this, "BuildComponentsNode", CLog::kInfo);
            // A node passed by the caller replaces the file's own components section. Such a
            // partial build also skips the actions section and the message manager hand-over
            // further down.
            XmlNode* components = componentsNode != nullptr ? componentsNode : root->first_node("components");
            if (components == nullptr)
                CORVANE_THROW("Node (components) required not defined ");
            // A root without a parent supplies its own size as PW and PH before its attributes are
            // read. A zero dimension leaves its constant alone: a root of 800 by 0 sets PW to 800
            // and does not touch PH.
            if (mRootComponent->getParentComponent() == nullptr)
            {
                if (mRootComponent->getWidth() != 0)
                    mContext.SetDoubleConstant("PW") = mRootComponent->getWidth();
                if (mRootComponent->getHeight() != 0)
                    mContext.SetDoubleConstant("PH") = mRootComponent->getHeight();
            }
            SmartComponent::GetSmartComponentAttribute(*components, *mRootComponent, mContext);
            result = BuildChildComponentNodes(*components, *mRootComponent, 0) && result;
        }

        if (componentsNode == nullptr)
            if (XmlNode* actions = root->first_node("actions"))
                result = BuildActionsNode(*actions) && result;
        mContext.templates.clear();
        if (componentsNode == nullptr)
            HandOverMessageManager();
        RunAfterLoadHooks();
        ReportTimings();
    }
    catch (const std::exception& e)
    {
        // The library's own exception gives its text through Message(), other standard exceptions
        // through what(). Objects thrown outside that hierarchy end in the last handler, which can
        // name only the file.
        const auto* own = dynamic_cast<const CException*>(&e);
        const std::string text = own != nullptr ? own->Message() : std::string(e.what());
        if (text == "expected element name")
            CLOG("gui", CLog::kError,
                 " Error parsing the XML document, you might have too many closing brackets ", mGuiPath);
        mLastError = "[XML] Error on parse file " + RelativeToResources(mCurrentFile) + " : " + text;
        CLOG("gui", CLog::kError, mLastError);
        result = false;
    }
    catch (...)
    {
        mLastError = "[XML] Error on parse file " + RelativeToResources(mCurrentFile);
        CLOG("gui", CLog::kError, mLastError);
        result = false;
    }
    // Runs after success and failure alike. mOpenDocuments holds plain pointers and has to be
    // emptied before the local document is destroyed on return.
    mCurrentFile.clear();
    mContext.guiFilePath.clear();
    mOpenFiles.clear();
    mOpenDocuments.clear();
    return result;
}

void UIBuilder::HandOverMessageManager()
{
    if (mMessageManager == nullptr)
        return;
    SmartComponent* parent = mRootComponent;
    // Without a parent name the manager goes to the root. An unknown name throws while
    // mMessageManager still owns the widget, so nothing is lost and the build reports the failure.
    if (!mMessageManagerParent.empty())
    {
        parent = FindComponent(mMessageManagerParent);
        if (parent == nullptr)
            CORVANE_THROW("Couldn't find component " + mMessageManagerParent + " (parent of messagemanager)");
    }
    SmartComponent* manager = mMessageManager.release();
    manager->setVisible(true);
    // Index -1 puts a JUCE child in front of its siblings. As the hand-over follows the components
    // section, the manager lies above the children its parent already has.
    parent->addAndMakeVisible(manager, -1);
    parent->AddNamedChild(manager);
    manager->UpdateAfterChildrenLoading();
}

// Runs once the tree and the actions exist, so a hook can look up other objects by name.
// Components come first, then actions, sample memories, accessibility layers and the preset
// browser cache. Table entries may be null, hence the checks.
void UIBuilder::RunAfterLoadHooks()
{
    {
        PhaseTimer timer(*this, "InitAfterAllGUILoaded", CLog::kInfo);
        for (auto& [name, component] : mContext.components)
            if (component != nullptr)
                component->InitAfterAllGUILoaded();
        for (auto& [name, action] : mContext.actions)
            if (action != nullptr)
                action->onAllGUILoaded();
        for (const auto& memory : mContext.sampleMemories)
            if (memory != nullptr)
                memory->OnAllGUILoaded();
        mAccessibilityLayers->BuildLayers(mContext);
        CachePresetBrowserComponents();
    }
    PhaseTimer timer(*this, "InitAsynchronouslyAtTheEnd (not asynchronous for now)", CLog::kInfo);
    // Layout is a separate second pass, so a component is laid out only after the hooks of the
    // others have finished their changes.
    for (auto& [name, component] : mContext.components)
        if (component != nullptr)
            component->UpdateLayout();
}

// Times are kept in microseconds and cut to whole milliseconds when logged. The sum is taken
// before the division, so it can exceed the logged lines: three tags of 900 each show 0 ms, and
// their total shows 2 ms.
void UIBuilder::ReportTimings()
{
    std::int64_t sum = 0;
    for (const auto* times : {&mComponentBuildTimes, &mActionBuildTimes})
        for (const auto& [tag, micros] : *times)
        {
            CLOG("timing", CLog::kDebug, "[", tag, "] BuildUI Loading time : ", micros / 1000, " ms.");
            sum += micros;
        }
    CLOG("timing", CLog::kInfo, "[CONSTANTS] BuildUI Loading time : ", mConstantsBuildTime / 1000, " ms.");
    CLOG("timing", CLog::kInfo, "[COMPONENTS+ACTIONS] BuildUI Loading time : ", sum / 1000, " ms.");
    CLOG("timing", CLog::kInfo, "[IMAGES] BuildUI Loading time : ",
         CorvaneImageManager::GetInstance().GetLoadTime() / 1000, " ms.");
    CLOG("timing", CLog::kInfo, "[XML] Parse file OK. (", mContext.components.size(), " Components)");
}

void UIBuilder::WriteUsedComponents() const
{
    if (!mContext.dumpUsedNames)
        return;
    const std::string folder = Resources::GetInstance().GetUserDataFolder();
    if (folder.empty())
        return;
    // The folder is joined without a separator, so it must end with one. With "/u/data/" and a GUI
    // file "main.xml" the result is "/u/data/usedcomponents_main.csv".
    const std::string path =
        folder + "usedcomponents_" + std::filesystem::u8path(mGuiPath).stem().u8string() + ".csv";
    CLOG("description", CLog::kNotice, "Record all used components on file ", path);
    std::error_code error;
    // The error code only keeps this call from throwing. If the folder cannot be made, the stream
    // below fails to open and that failure is logged.
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    for (const std::string& name : mContext.usedNames)
        out << name << ',';
    if (!out)
        CLOG("description", CLog::kError, "Cannot write ", path);
}

// Strips the folder only when the path begins with it: with "/res/" the path "/res/gui/main.xml"
// becomes "gui/main.xml". Other paths come back whole.
std::string UIBuilder::RelativeToResources(const std::string& path) const
{
    const std::string& folder = mContext.resourcesFolder;
    if (!folder.empty() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return path;
}

// -- Registration and look-ups ----------------------------------------------------

void UIBuilder::AddComponent(SmartComponent& parent, std::unique_ptr<SmartComponent> component, XmlNode& node)
{
    SmartComponent& added = *component;
    // The component joins its parent before its attributes are read, so they are applied to a
    // component that already has its place in the tree.
    parent.addAndMakeVisible(added, -1);
    try
    {
        added.AttachOpenGLContext();
        ResetGeometryConstants();
        SmartComponent::GetSmartComponentAttribute(node, added, mContext);
    }
    catch (...)
    {
        // The unique_ptr still owns the component here and deletes it as the exception leaves, so
        // the parent has to let go of it first.
        parent.removeChildComponent(&added);
        throw;
    }
    // The text is known only after the attributes were read, and a component without one is not
    // registered. The component serves as its own tooltip source.
    if (mTextTooltipManager != nullptr && !added.GetTooltipSettings().text.empty())
        mTextTooltipManager->Register(&added, &added);
    // Ownership passes to the parent here. The reference stays valid because the object itself
    // does not move, and the lines below depend on that.
    parent.AddNamedChild(component.release());
    const std::string name = added.getName().toStdString();
    SmartComponent* registered = parent.FindChildRecursive(name, false);
    // A duplicate name throws after the component has joined the tree: it stays there, while the
    // table keeps the first holder of the name.
    if (!mContext.components.emplace(name, registered).second)
        CORVANE_THROW("Component " + name + " already found.");
    if (mOptions != 0)
        added.SetDebugFlags(mOptions);
}

SmartComponent* UIBuilder::FindComponent(const std::string& name) const
{
    const auto found = mContext.components.find(name);
    return found == mContext.components.end() ? nullptr : found->second;
}


ISmartComponentListener* UIBuilder::FindAction(const std::string& name) const
{
    const auto found = mContext.actions.find(name);
    return found == mContext.actions.end() ? nullptr : found->second;
}

SmartComponent* UIBuilder::GetComponentFromAttribute(const XmlAttribute* attribute, const std::string& attributeName,
                                                     const std::string& nodeName, bool required)
{
    if (attribute == nullptr)
    {
        if (required)
            CORVANE_THROW("Attribute (" + attributeName + ") required not defined");
        return nullptr;
    }
    const std::string name = mContext.ExpandConstants(XMLUtils::ValueOf(*attribute));
    SmartComponent* component = FindComponent(name);
    if (component == nullptr)
        CORVANE_THROW("Widget (" + name + ") not found on node " + nodeName);
    return component;
}

// -- Included files ---------------------------------------------------------------

std::unique_ptr<XmlDocument> UIBuilder::LoadGUIFile(const std::string& name)
{
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder))
        CORVANE_THROW("template-xml-file: File " + name + " not found");
    // A name that starts with a slash is already a full path; otherwise FindFile has supplied the
    // folder, which is joined as it stands.
    const std::string path = name.front() == '/' ? name : folder + name;
    if (CorvaneImageManager::GetInstance().IsEnabled())
        CorvaneImageManager::GetInstance().CheckPath(path);
    std::string text = ReadWholeFile(path);
    if (text.empty())
        CORVANE_THROW("Failed to read file " + path);
    auto document = std::make_unique<XmlDocument>(std::move(text), XmlParseMode::kDefault, path);
    XmlNode* root = document->Root();
    if (root == nullptr)
        CORVANE_THROW("File " + path + " has no root node.");
    const int version = XMLUtils::GetAttribute<int>("syntax_version", root, nullptr, 1, INT_MAX);
    // Versions must match exactly, so an older include is refused just like a newer one: a build
    // at version 3 rejects a file at 2.
    if (version != mContext.GetSyntaxVersion())
        CORVANE_THROW("The file has an incompatible syntax version.\n  " + RelativeToResources(mGuiPath) + " uses version " +
                      std::to_string(mContext.GetSyntaxVersion()) + ".\n  " + RelativeToResources(path) +
                      " uses version " + std::to_string(version) + ".\n");
    return document;
}

// The path is looked up before loading so that the file is already the current one if LoadGUIFile
// throws. A name that was not found is used as given, and LoadGUIFile then reports it. The
// document dies on return, so the callback must not keep pointers to its nodes.
void UIBuilder::LoadGUIFileFromResources(const std::string& name, const std::function<void(XmlNode& root)>& use)
{
    std::string folder;
    const bool found = Resources::GetInstance().FindFile(name, folder);
    FileScope scope(*this, found && name.front() != '/' ? folder + name : name);
    std::unique_ptr<XmlDocument> document = LoadGUIFile(name);
    mOpenDocuments.push_back(document.get());
    try
    {
        use(*document->Root());
    }
    catch (...)
    {
        // The entry must go on the failure path too, since the document it points to is destroyed
        // as the exception passes.
        mOpenDocuments.pop_back();
        throw;
    }
    mOpenDocuments.pop_back();
}

std::string UIBuilder::NodeLocation(const XmlNode& node) const
{
    // The innermost open file is asked first, then the outer ones, then the kept template and
    // style documents. The first to know the line wins, giving a text such as "gui/main.xml:42"; a
    // line of 0 means the document does not hold the node.
    std::vector<const XmlDocument*> documents(mOpenDocuments.rbegin(), mOpenDocuments.rend());
    for (const auto* owned : {&mTemplateDocuments, &mStyleDocuments})
        for (const std::unique_ptr<XmlDocument>& document : *owned)
            documents.push_back(document.get());
    for (const XmlDocument* document : documents)
        if (const std::size_t line = document != nullptr ? document->LineOf(node.name()) : 0; line > 0)
            return RelativeToResources(document->Path()) + ":" + std::to_string(line);
    return RelativeToResources(mCurrentFile);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
