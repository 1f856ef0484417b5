#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayersManager.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IMidiAssignmentManager;
class IMidiConfigManager;
class IPresetManager;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IResolutionListener;
class ITabbedGroup;
class IViewControlled;
class SmartComponent;
class UIBuilder;

/** Makes the widget of one component element: (element, name, builder,
    build-children flag, cleared by a widget that reads its own children). */
using WidgetCreator = std::function<std::unique_ptr<SmartComponent>(XmlNode& element, const std::string& name,
                                                                    UIBuilder& builder, bool& buildChildren)>;
/** Makes the action of one action element; null when it makes none. */
using ActionCreator =
    std::function<std::unique_ptr<ISmartComponentListener>(XmlNode& element, const std::string& name, UIBuilder& builder)>;

/** Receives the time of every finished phase of a build. */
class ITimingRecorder
{
public:
    virtual ~ITimingRecorder() = default;
    virtual void AddTiming(const std::string& phase, const std::string& unit, double value) = 0;
};

/** Builds the editor's component tree from a GUI XML file: skins, constants,
    look and feel, resolutions, predefined styles, shared components,
    templates, components through the widget factory, actions through the
    action factory, declared connections, then the after-load hooks.

    The first failure ends the build: BuildUI answers false, the last error
    holds the text, and what was built stays in the tree. The builder lives
    as long as its editor or slot view; the plug-in's subclass answers the
    virtual hooks. Message thread only.

    Sources: UIBuilder.cpp (the road, included files, registration),
    UIBuilderConstants.cpp, UIBuilderStyles.cpp, UIBuilderShared.cpp
    (shared components and the resolutions section),
    UIBuilderResolutions.cpp (selecting a resolution), UIBuilderComponents.cpp (component
    nodes and the widget factory), UIBuilderActions.cpp (action nodes and the
    action factory), UIBuilderConnections.cpp, UIBuilderIncludes.cpp
    (component files, constants files, skins, mode files). */
class UIBuilder : public IParameterControllerGenerator
{
public:
    /** Option bits of SetBuildFlags. */
    static constexpr std::uint32_t kStrictBinding = 2;
    static constexpr std::uint32_t kDumpUsedComponents = 4;

    /** Older instruments whose slot builds use legacy widgets (a product setting). */
    static const char* const kLegacyInstrument;
    static const char* const kSecondLegacyInstrument;

    /** Throws CException when the MIDI configuration is not 16 channels of
        130 controllers. */
    UIBuilder(IPresetManager* presetManager, IMidiConfigManager* midiConfigManager, SmartComponent* rootComponent,
              int slotIndex);
    ~UIBuilder() override;

    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    // -- The factories (filled by registration functions before the first build)
    static TagRegistry<WidgetCreator>& GetWidgetFactory();
    static TagRegistry<ActionCreator>& GetActionFactory();

    // -- Parameter controllers ------------------------------------------------
    IPresetManager* GetPresetManager() override { return mPresetManager; }

    // -- The road (UIBuilder.cpp) -----------------------------------------------
    /** Builds the whole GUI; true when every section reported success. */
    virtual bool BuildUI(const std::string& guiPath, const std::string& slotInstrumentName = {},
                         const std::string& overridePath = {}, bool slot = false, XmlNode* componentsNode = nullptr);
    /** Bit 2: strict parameter binding; bit 4: used-components list. The
        whole word becomes the debug flags of the root and every registered
        component. */
    void SetBuildFlags(std::uint32_t flags);
    std::uint32_t GetBuildFlags() const { return mOptions; }
    const std::string& GetLastError() const { return mLastError; }
    /** Where a node of the files being read stands, for build errors that
        send the author there: "<file>:<line>", the file relative to the
        resources; the current file alone when the node's line is not known
        (a node made by a copy). */
    std::string NodeLocation(const XmlNode& node) const;
    void SetTimingRecorder(ITimingRecorder* recorder) { mTimingRecorder = recorder; }
    void SetHosted(bool hosted) { mContext.hosted = hosted; }
    SShared& GetContext() { return mContext; }
    const SShared& GetContext() const { return mContext; }
    SmartComponent* GetRootComponent() const { return mRootComponent; }
    IMidiConfigManager* GetMidiConfigManager() const { return mMidiConfigManager; }
    /** The manager the MIDI assignment widgets edit; null builds them as
        plain components. */
    void SetMidiAssignmentManager(IMidiAssignmentManager* manager) { mMidiAssignmentManager = manager; }
    IMidiAssignmentManager* GetMidiAssignmentManager() const { return mMidiAssignmentManager; }
    int GetSlotIndex() const { return mContext.slotIndex; }
    const std::string& GetSlotInstrumentName() const { return mSlotInstrumentName; }
    /** Slot build of the older instrument that uses legacy widgets. */
    bool IsLegacyInstrument() const;
    bool IsSecondLegacyInstrument() const;

    SmartComponent* FindComponent(const std::string& name) const;
    ISmartComponentListener* FindAction(const std::string& name) const;
    /** The registered component named by the attribute (constants expanded):
        null when absent, unless required ("Attribute (<n>) required not
        defined"); an unknown name throws "Widget (<name>) not found on node
        <node>". */
    SmartComponent* GetComponentFromAttribute(const XmlAttribute* attribute, const std::string& attributeName,
                                              const std::string& nodeName, bool required);
    /** Adds a freshly built component to its parent: visible child, generic
        attributes, tooltip registration, ownership, name registration. */
    void AddComponent(SmartComponent& parent, std::unique_ptr<SmartComponent> component, XmlNode& node);

    /** Loads an included GUI file found in the resources and checks its
        syntax version against the build's. */
    std::unique_ptr<XmlDocument> LoadGUIFile(const std::string& name);
    /** The same, handing the root to use while the file is the current file;
        the document is released afterwards. */
    void LoadGUIFileFromResources(const std::string& name, const std::function<void(XmlNode& root)>& use);

    // -- Sections -----------------------------------------------------------------
    bool BuildConstantsAndMacrosNode(XmlNode* node, bool resetBuiltIns);
    bool BuildPredefinedStylesNode(XmlNode* node);
    void AddPredefinedStyle(XmlNode& styleNode);
    void LoadPredefinedStylesFile(XmlNode& node);
    void RemovePredefinedStyle(XmlNode& styleNode);
    bool BuildResolutionsNode(XmlNode* node);
    bool BuildSharedComponentsNode(XmlNode* node);
    void LoadTemplateFile(XmlNode& node);
    /** The sample memory whose index is the node's "memory-index", or null. */
    ISampleMemory* FindSampleMemory(const XmlNode& node) const;
    bool BuildActionsNode(XmlNode& element);
    bool BuildConnectNode(XmlNode& element);
    bool BuildMultiConnectNode(XmlNode& element);
    void IncludeConstantsFile(XmlNode& element);
    void LoadSkins();
    /** Whether "<maker folder><mode>mode.txt" exists. */
    static bool IsModeFilePresent(const std::string& mode);

    // -- Resolutions (UIBuilderResolutions.cpp) ----------------------------------
    /** The display scale factor of the screen holding a point; empty when no
        display holds it. */
    using DisplayScaleSource = std::function<std::optional<double>(juce::Point<int> screenPosition)>;

    /** Selects a resolution by name: size parameter, image folder, scale,
        root size, listeners. An unknown name only resizes the root to the
        last resolution (and logs, unless empty). Re-entrant calls are
        ignored. */
    virtual void SetResolution(const std::string& name);
    /** Applies the current resolution to the scale, the root and the look and
        feel (main builds only). */
    virtual void UpdateRootCompSize();
    /** Chooses the image folder of the current resolution for the screen the
        root is on. */
    virtual void SelectImageResolution();
    /** False, changing nothing, on the last (first) resolution. */
    bool SetNextResolution();
    bool SetPreviousResolution();
    /** Selects the size parameter's resolution when it fits the area, else
        the last one that fits (the first when none does). */
    void FitResolution(int width, int height, float widthFactor);
    void AddResolutionListener(IResolutionListener* listener);
    void RemoveResolutionListener(IResolutionListener* listener);
    void SetUseResolutionImageFolders(bool use) { mResolutionImageFolders = use; }
    /** Replaces the toolkit's display list (tests, hosts without displays). */
    void SetDisplayScaleSource(DisplayScaleSource source) { mDisplayScaleSource = std::move(source); }
    IParameterController* GetSizeController();

    // -- Component nodes and the widget factory (UIBuilderComponents.cpp) -------
    virtual bool BuildChildComponentNodes(XmlNode& element, SmartComponent& parent, int depth);
    virtual void BuildComponentNode(XmlNode& element, SmartComponent& parent, int depth);
    virtual void BuildXMLFileComponentNode(SmartComponent& parent, int depth, XmlNode& element);
    std::unique_ptr<SmartComponent> CreateComponent(XmlNode& element, const std::string& tag, const std::string& name,
                                                    bool& buildChildren);
    void ResolveGenericComponentTag(const XmlNode& element, std::string& tag) const;
    std::unique_ptr<ISmartComponentListener> CreateAction(XmlNode& element, const std::string& tag,
                                                          const std::string& name);
    void SetUpTabbedGroupControllers(ITabbedGroup& group, XmlNode& element, const std::string& name);

    // -- Hooks of the subclasses ---------------------------------------------------
    virtual std::string GetSkinsFolder() const { return "gui_xml/skins/"; }
    virtual bool BuildSpecificSharedComponent(XmlNode&) { return true; }
    virtual std::unique_ptr<SmartComponent> CreateCustomComponent(XmlNode& element, const std::string& name,
                                                                  bool& buildChildren);
    virtual std::unique_ptr<SmartComponent> CreateSlotCustomComponent(XmlNode& element, const std::string& name);
    virtual std::unique_ptr<ISmartComponentListener> CreateCustomAction(XmlNode& element, const std::string& name);
    /** The parameter id a GUI text names for a component; −1 for none. The
        base reads the text as a base-10 integer. */
    virtual int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal);
    /** Creates the slider of the slider tags through the slider library's
        creator, when one is registered. */
    virtual bool TryCreateSlider(std::unique_ptr<SmartComponent>& out, XmlNode& element, const std::string& tag,
                                 const std::string& name);
    virtual void OnBeforeBuild() {}
    virtual bool BuildUIFromXML(const std::string& path, XmlNode* componentsNode);
    /** The full display name with major version of this product's instrument. */
    virtual std::string GetInstrumentName() const;
    /** The subclass caches the preset browser's components here. */
    virtual void CachePresetBrowserComponents() {}

    /** Set by the slider library: makes the slider of a slider tag. */
    using SliderCreator = std::function<std::unique_ptr<SmartComponent>(IMidiConfigManager*, XmlNode& element,
                                                                        const std::string& name, SShared& context)>;
    static void SetSliderCreator(SliderCreator creator);

    /** The widgets the factory leaves with the builder (all owned by the tree). */
    SmartComponent* sampleMissingPopup = nullptr;
    SmartComponent* tutorialZoneSelection = nullptr;
    std::vector<SmartComponent*> windowResizerButtons;
    ISmartComponentListener* tutorialAction = nullptr;
    std::vector<ISmartComponentListener*> layouts;

    const std::map<std::string, std::int64_t>& GetComponentBuildTimes() const { return mComponentBuildTimes; }
    AccessibilityLayersManager& GetAccessibilityLayersManager() { return *mAccessibilityLayers; }

    // -- Editor services (UIBuilderEditorServices.cpp) ---------------------------
    /** Makes the debug window's content from the preset manager and the
        editor's flag; it must also be an IDebugController. */
    using DebugControllerFactory = std::function<std::unique_ptr<juce::Component>(IPresetManager*, bool flag)>;
    /** The product's information ("ResourcesUrl" ...). */
    using ProductInfoProvider = std::function<std::map<std::string, std::string>()>;

    static void SetDebugControllerFactory(DebugControllerFactory factory);
    void SetProductInfoProvider(ProductInfoProvider provider) { mProductInfoProvider = std::move(provider); }
    std::map<std::string, std::string> GetProductInfo() const;
    /** Shows the component "AboutPanel" when it is an about panel. */
    void OpenAboutBox();
    /** Opens the debug tool window unless it is open. */
    void OpenDebugWindow(bool flag);
    /** Closes and deletes the debug window and drops the global listener. */
    void CloseDebugWindow();
    juce::DocumentWindow* GetDebugWindow() const { return mDebugWindow.get(); }
    /** The flag the debug window was last opened with. */
    bool GetDebugWindowFlag() const { return mDebugWindowFlag; }
    /** Adds the listener to every registered component (null: none). */
    void SetGlobalComponentListener(ISmartComponentListener* listener);
    ISmartComponentListener* GetGlobalComponentListener() const { return mGlobalListener; }
    void SetTutorialEditorListener(ISmartComponentListener* listener);
    void SetBaseView(juce::Component* baseView) { mBaseView = baseView; }
    juce::Component* GetBaseView() const { return mBaseView; }

protected:
    /** Records a build error, as a failed build does. */
    void SetLastError(std::string error) { mLastError = std::move(error); }
    /** The non-virtual build of one file. */
    bool BuildFromXML(const std::string& path, XmlNode* componentsNode);

private:
    struct FileScope;
    class PhaseTimer;

    void ResetGeometryConstants();
    void AddBuiltInConstants();
    void ReadConstant(XmlNode& child);
    void ReadStringConstant(XmlNode& child, const std::string& name, bool allowExisting);
    std::string SelectDiscreteValue(XmlNode& child, const std::string& name);
    void BuildXMLFileComponents(XmlNode& root, SmartComponent& parent, int depth, const std::string& title,
                                const std::string& filename);
    void AddPlaceholder(SmartComponent& parent, const std::string& title);
    void BuildMessageManagerNode(XmlNode& child);
    void HandOverMessageManager();
    void DestroySharedObjects();
    void RunAfterLoadHooks();
    void ReportTimings();
    void WriteUsedComponents() const;
    std::string RelativeToResources(const std::string& path) const;
    void SetUpDiscreteConverter(ISmartComponentListener& converter, XmlNode& element, const std::string& name);
    void Record(const std::string& phase, double milliseconds);
    void AddStyleDocument(std::unique_ptr<XmlDocument> document) { mStyleDocuments.push_back(std::move(document)); }
    /** Position of the resolution of that name; the count when absent. */
    std::size_t FindResolution(const std::string& name) const;
    void ReplaceListenerOnAll(ISmartComponentListener*& current, ISmartComponentListener* listener);
    void ConnectToAll(Signals& source, const std::string& signal, const std::string& src, const std::string& slot,
                      const std::string& dest);

    std::uint32_t mOptions = 0;
    std::string mGuiPath;
    std::string mSlotInstrumentName;
    std::string mLastError;
    std::string mCurrentFile;
    /** The files being read, outermost first: an include of one of them is a cycle. */
    std::vector<std::string> mOpenFiles;
    /** The documents of those files, whose lines NodeLocation looks up. */
    std::vector<const XmlDocument*> mOpenDocuments;
    SmartComponent* mRootComponent = nullptr;
    SShared mContext;
    std::map<std::string, std::int64_t> mComponentBuildTimes;
    std::map<std::string, std::int64_t> mActionBuildTimes;
    std::int64_t mConstantsBuildTime = 0;
    std::unique_ptr<SmartComponent> mMessageManager;
    std::string mMessageManagerParent;
    std::unique_ptr<juce::Component> mTooltipBubble;
    std::unique_ptr<ITooltipRegistry<IViewControlled>> mParamTooltipManager;
    std::unique_ptr<ITooltipRegistry<SmartComponent>> mTextTooltipManager;
    std::unique_ptr<juce::Component> mColourSelector;
    std::unique_ptr<IParameterController> mSizeController;
    bool mResolutionBusy = false;
    bool mResolutionImageFolders = true;
    std::vector<IResolutionListener*> mResolutionListeners;
    DisplayScaleSource mDisplayScaleSource;
    ITimingRecorder* mTimingRecorder = nullptr;
    std::vector<std::unique_ptr<XmlDocument>> mNodeCopies;
    std::vector<std::unique_ptr<XmlDocument>> mStyleDocuments;
    std::vector<std::unique_ptr<XmlDocument>> mTemplateDocuments;
    std::map<std::string, std::unique_ptr<ISmartComponentListener>> mOwnedActions;
    IPresetManager* mPresetManager = nullptr;
    IMidiConfigManager* mMidiConfigManager = nullptr;
    IMidiAssignmentManager* mMidiAssignmentManager = nullptr;
    std::unique_ptr<AccessibilityLayersManager> mAccessibilityLayers;
    std::unique_ptr<juce::DocumentWindow> mDebugWindow;
    ISmartComponentListener* mGlobalListener = nullptr;
    bool mDebugWindowFlag = false;
    ISmartComponentListener* mTutorialEditorListener = nullptr;
    juce::Component* mBaseView = nullptr;
    ProductInfoProvider mProductInfoProvider;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
