/*
 * Lets a host-side client look inside a running plug-in through a set of probe interfaces: what
 * the editor draws and shows, how far preset loads have come, which value the engine holds, and
 * how shared content is used. Answer hands out the interfaces, and their reference counting goes
 * to the controller, so a probe pointer keeps the controller alive. Missing parts give a neutral
 * answer such as -1, 0, an empty text or kResultFalse. Reading an engine value takes two calls in
 * order: WatchEngineValue names the parameter, then GetEngineValue is repeated until enough reads
 * have been counted.
 */
#include "wrapperlib/src/VST3/ControllerProbes.h"

#include "basictools/loader/FileLoadRegistry.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "jucecorvanelib/src/DeclarativeUI/RendererChoice.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultListHeader.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/SharedContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Corvane::WrapperLib
{

// These lines define the ids that Answer compares with. A new probe interface needs an entry both
// here and there.
DEF_CLASS_IID(IEditorStatistics)
DEF_CLASS_IID(IRepaintStatistics)
DEF_CLASS_IID(IEditorTexts)
DEF_CLASS_IID(IPresetLoadProbe)
DEF_CLASS_IID(IHostStateProbe)
DEF_CLASS_IID(IEngineValueProbe)
DEF_CLASS_IID(IFileWriteProbe)
DEF_CLASS_IID(IProcessStatistics)
DEF_CLASS_IID(IHardwarePressProbe)

namespace
{
/** The text with a terminating zero into the caller's buffer of size bytes. */
void CopyText(const std::string& source, char* text, std::int32_t size)
{
    // Without room for even the terminating zero, nothing is written.
    if (text == nullptr || size <= 0)
        return;
    // One byte is kept back for the zero: with a size of 8, a text of 10 bytes is cut to 7. The
    // cut counts bytes, not characters.
    const std::size_t length = std::min(source.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, source.data(), length);
    text[length] = '\0';
}

AsyncPresetLoader* LoaderOf(JuceCorvaneLib::IPresetManager* manager)
{
    // The cast gives null both for a missing manager and for one of another kind, so callers have
    // a single case to test.
    auto* presets = dynamic_cast<PresetManager*>(manager);
    return presets != nullptr ? &presets->GetAsyncLoader() : nullptr;
}
} // namespace

Steinberg::tresult ControllerProbes::Answer(const Steinberg::TUID iid, void** obj)
{
    // On a match the macro adds a reference, sets obj and returns from this function, so the last
    // line is reached only if no interface fits. In that case obj is left as it was.
    QUERY_INTERFACE(iid, obj, IEditorStatistics::iid, IEditorStatistics)
    QUERY_INTERFACE(iid, obj, IRepaintStatistics::iid, IRepaintStatistics)
    QUERY_INTERFACE(iid, obj, IEditorTexts::iid, IEditorTexts)
    QUERY_INTERFACE(iid, obj, IPresetLoadProbe::iid, IPresetLoadProbe)
    QUERY_INTERFACE(iid, obj, IHostStateProbe::iid, IHostStateProbe)
    QUERY_INTERFACE(iid, obj, IEngineValueProbe::iid, IEngineValueProbe)
    QUERY_INTERFACE(iid, obj, IFileWriteProbe::iid, IFileWriteProbe)
    QUERY_INTERFACE(iid, obj, IProcessStatistics::iid, IProcessStatistics)
    QUERY_INTERFACE(iid, obj, IHardwarePressProbe::iid, IHardwarePressProbe)
    return Steinberg::kNoInterface;
}

Steinberg::tresult PLUGIN_API ControllerProbes::queryInterface(const Steinberg::TUID iid, void** obj)
{
    // Asked through the controller, so a client holding a probe pointer can get from it to the
    // plug-in's other interfaces.
    return mController.queryInterface(iid, obj);
}

Steinberg::uint32 PLUGIN_API ControllerProbes::addRef()
{
    // The count is the controller's own; this object has none and must not be deleted through a
    // probe pointer.
    return mController.addRef();
}

Steinberg::uint32 PLUGIN_API ControllerProbes::release()
{
    return mController.release();
}

std::int64_t PLUGIN_API ControllerProbes::GetFramesDrawn()
{
    const JucedViewComp* root = mController.mRootViewComponent.get();
    // -1 means that there is no view, which keeps it apart from a view that has drawn 0 frames.
    return root != nullptr ? root->GetFrameCount() : -1;
}

std::int64_t PLUGIN_API ControllerProbes::GetFirstFrameTime()
{
    const JucedViewComp* root = mController.mRootViewComponent.get();
    return root != nullptr ? root->GetFirstFrameTime() : -1;
}

std::int64_t PLUGIN_API ControllerProbes::GetRepaintedPixels()
{
    const JucedViewComp* root = mController.mRootViewComponent.get();
    return root != nullptr ? root->GetRepaintedPixels() : -1;
}

IEditorStatistics::Rendering PLUGIN_API ControllerProbes::GetRendering()
{
    using Rendering = JuceCorvaneLib::DeclarativeUI::ViewComp::Rendering;
    const JucedViewComp* root = mController.mRootViewComponent.get();
    // A missing view is treated like kNone, and both end at kNoView below the switch. Software
    // drawing has two answers: kSoftware becomes kSoftwareNoContext, while kSoftwareChosen keeps
    // its name.
    switch (root != nullptr ? root->GetRendering() : Rendering::kNone)
    {
        case Rendering::kStarting:
            return kStarting;
        case Rendering::kOpenGL:
            return kOpenGL;
        case Rendering::kSoftware:
            return kSoftwareNoContext;
        case Rendering::kSoftwareChosen:
            return kSoftwareChosen;
        case Rendering::kNone:
            break;
    }
    return kNoView;
}

void PLUGIN_API ControllerProbes::GetRenderer(char* text, std::int32_t size)
{
    const JucedViewComp* root = mController.mRootViewComponent.get();
    CopyText(root != nullptr ? root->GetRendererText() : "", text, size);
}

namespace
{
/** Appends the items below the component, one a line; one that cannot be
    chosen (the toolkit hides it from screen readers) ends with " (off)". */
void CollectMenuItems(juce::Component& parent, std::string& items)
{
    // Goes depth first, so the lines come out in child order.
    for (juce::Component* child : parent.getChildren())
    {
        // May be null for a component that takes no part in accessibility; it then counts as
        // ignored and untitled, and its children are searched instead.
        juce::AccessibilityHandler* item = child->getAccessibilityHandler();
        const juce::AccessibilityRole role = item != nullptr ? item->getRole() : juce::AccessibilityRole::ignored;
        const std::string title = item != nullptr ? item->getTitle().toStdString() : std::string();
        if (!title.empty() && (role == juce::AccessibilityRole::menuItem || role == juce::AccessibilityRole::ignored))
        {
            // Both the role and a press action are required. An item titled "Paste" that lacks the
            // action is listed as "Paste (off)".
            const bool choosable = role == juce::AccessibilityRole::menuItem &&
                                   item->getActions().contains(juce::AccessibilityActionType::press);
            items += (items.empty() ? "" : "\n") + title + (choosable ? "" : " (off)");
            // An item that has been listed is not searched further, so parts inside it do not show
            // up as lines of their own.
            continue;
        }
        CollectMenuItems(*child, items);
    }
}

/** The items of the popup menu on the screen, one a line. */
std::string ShownMenuItems()
{
    // Popup menus are windows of their own on the desktop, not children of the editor, so the
    // search starts there. The first showing window with the menu role is the one reported.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        juce::Component* window = desktop.getComponent(i);
        juce::AccessibilityHandler* menu =
            window != nullptr && window->isShowing() ? window->getAccessibilityHandler() : nullptr;
        if (menu == nullptr || menu->getRole() != juce::AccessibilityRole::popupMenu)
            continue;
        std::string items;
        CollectMenuItems(*window, items);
        return items;
    }
    return {};
}

/** The preset list's rows, one a line, their columns' texts joined by " | ". */
std::string ShownRows(const JuceCorvaneLib::PresetsResultList& list)
{
    std::string rows;
    // Empty columns keep their separators, so a row always has three fields unless a text contains
    // the separator itself.
    for (const JuceCorvaneLib::SBrowserRow& row : list.GetRows())
        rows += (rows.empty() ? "" : "\n") + row.text0 + " | " + row.text1 + " | " + row.text2;
    return rows;
}
} // namespace

void PLUGIN_API ControllerProbes::GetShownText(const char* componentName, char* text, std::int32_t size)
{
    std::string shown;
    JucedViewComp* root = mController.mRootViewComponent.get();
    // The null tests come before the string comparison and the dereference below. With the editor
    // closed the answer is an empty text, even if the view object still exists.
    const bool open = componentName != nullptr && root != nullptr && mController.mEditorOpen[0].load() != 0;
    if (open && std::strcmp(componentName, kShownMenu) == 0)
    {
        CopyText(ShownMenuItems(), text, size);
        return;
    }
    // With nothing found, all the casts below fail and an empty text is copied. The casts run in
    // order and the first match wins, so the general SmartComponent comes last, after the types
    // that have a text of their own to report.
    juce::Component* found = open ? JuceCorvaneLib::FindDescendantNamed(*root, componentName) : nullptr;
    if (auto* bar = dynamic_cast<JuceCorvaneLib::MessageManager*>(found))
        shown = bar->GetDescriptionText();
    else if (auto* header = dynamic_cast<JuceCorvaneLib::PresetsResultListHeader*>(found))
        shown = header->GetCountText();
    else if (auto* unavailable = dynamic_cast<JuceCorvaneLib::DeclarativeUI::UnavailableView*>(found))
    {
        // Its words are all it shows, and only while it is on the screen.
        if (unavailable->isShowing())
            shown = unavailable->GetHeadline() + "\n" + unavailable->GetReason();
    }
    else if (auto* list = dynamic_cast<JuceCorvaneLib::PresetsResultList*>(found))
        shown = ShownRows(*list);
    else if (auto* widget = dynamic_cast<JuceCorvaneLib::DeclarativeUI::SmartComponent*>(found))
        shown = widget->GetTextDrawable().GetInheritedText();
    CopyText(shown, text, size);
}

std::int64_t PLUGIN_API ControllerProbes::GetCacheBytes()
{
    // The decoded images are the process's, shared by its editors.
    std::size_t bytes = JuceCorvaneLib::CorvaneImageManager::IsCreated()
                            ? JuceCorvaneLib::CorvaneImageManager::GetInstance().GetCachedBytes()
                            : 0;
    // The images are counted once for the whole process, while these two amounts belong to this
    // editor's view. Sums over several plug-ins therefore count the images repeatedly.
    if (JucedViewComp* root = mController.mRootViewComponent.get())
        bytes += root->GetRenderState().GetOffscreenImageBytes() + root->GetSoftwareCacheBytes();
    return static_cast<std::int64_t>(bytes);
}

std::int64_t PLUGIN_API ControllerProbes::GetPresetLoadStepCount(IPresetLoadObserver::Step step)
{
    const AsyncPresetLoader* loader = LoaderOf(mController.mPresetManager.get());
    // The step comes from the client, so it is checked against both ends before the loader sees
    // it.
    if (loader == nullptr || step < 0 || step >= IPresetLoadObserver::kStepCount)
        return 0;
    return loader->GetStepCount(step);
}

Steinberg::TBool PLUGIN_API ControllerProbes::IsPresetLoaderIdle()
{
    const JuceCorvaneLib::IPresetManager* presets = mController.mPresetManager.get();
    // A load under way or a restore still pending counts as busy. Without a preset manager the
    // answer is idle, so a client that waits for idle does not wait forever.
    return presets == nullptr || (!presets->IsLoadUnderWay() && !mController.mState.IsRestorePending());
}

void PLUGIN_API ControllerProbes::SetPresetLoadObserver(IPresetLoadObserver* observer)
{
    // Without an asynchronous loader the observer is not kept anywhere, so it has to be set again
    // once there is one.
    if (AsyncPresetLoader* loader = LoaderOf(mController.mPresetManager.get()))
        loader->SetObserver(observer);
}

void PLUGIN_API ControllerProbes::SetHostStateReadObserver(IHostStateReadObserver* observer)
{
    mController.mHost.SetStateReadObserver(observer);
}

std::int64_t PLUGIN_API ControllerProbes::GetWorkHeldForSaves()
{
    auto* presets = dynamic_cast<PresetManager*>(mController.mPresetManager.get());
    // Held work is counted by the PresetManager's hand-off; another kind of manager, or none,
    // gives 0.
    return presets != nullptr ? presets->GetHandOff().GetHeldCount() : 0;
}

Steinberg::tresult PLUGIN_API ControllerProbes::WatchEngineValue(Steinberg::Vst::ParamID id)
{
    try
    {
        // Only slot 0 can be watched, as the engine examined below is the one in the first active
        // slot.
        if (mController.mPlugInsManager == nullptr || GetSlotFromParamId(id) != 0)
            return Steinberg::kResultFalse;
        {
            const ParameterSet& live = mController.mLiveSet;
            // Held only while the parameter is looked up, and released before the engines are
            // locked further down.
            const auto lock = live.ReadLock();
            if (live.GetVstParameters().Find(id) == nullptr)
                return Steinberg::kResultFalse;
        }
        const ParamDescriptor& descriptor = mController.GetLiveDescriptor(id);
        const std::uint32_t engineId = descriptor.mEngineParamId.Load();
        // The parameter must be one that is sent to the processor, and its engine id must differ
        // from the number that stands for no watch.
        if (descriptor.mTransmission != Transmission::kToProcessor || engineId == PlugInsManager::kNoProbedEngineId)
            return Steinberg::kResultFalse;
        PlugInsManager& manager = *mController.mPlugInsManager;
        std::int32_t count = 0;
        {
            // Keeps the active slots in place while the handler is asked. The tests run from the
            // empty list to the engine to the processor id, each making the next one possible.
            const auto engines = manager.LockEngines();
            // A parameter of another processor has no value in this engine.
            if (manager.mActiveSlots.empty() || !manager.mActiveSlots[0].HoldsEngine() ||
                manager.mActiveSlots[0].mProcessorId != descriptor.mProcessorId)
                return Steinberg::kResultFalse;
            count = manager.mActiveSlots[0].mHandler->GetValueNb(engineId);
        }
        // There is one watch at a time, and a new one replaces the last. The read count taken here
        // is the baseline: if it is 10, GetEngineValue answers once the counter has reached 12.
        mEngineWatch = {id, count, manager.mProbedEngineReads.load(std::memory_order_acquire)};
        manager.mProbedEngineId.store(engineId, std::memory_order_release);
        return Steinberg::kResultOk;
    }
    catch (const std::exception& e)
    {
        // The failure is logged and turned into a result code, so the exception does not cross the
        // plug-in interface into the client.
        CLOG("parameters", CLog::kError, "WatchEngineValue(", id, ") failed: ", e.what());
        return Steinberg::kResultFalse;
    }
}

Steinberg::tresult PLUGIN_API ControllerProbes::GetEngineValue(Steinberg::Vst::ParamID id,
                                                               Steinberg::Vst::ParamValue* value)
{
    // Only the id of the latest successful watch is answered; a parameter watched before it gives
    // kResultFalse.
    if (value == nullptr || mController.mPlugInsManager == nullptr || id != mEngineWatch.mId)
        return Steinberg::kResultFalse;
    const PlugInsManager& manager = *mController.mPlugInsManager;
    // The second read counted after the watch began was of the watched
    // parameter (the first may have begun before it).
    if (manager.mProbedEngineReads.load(std::memory_order_acquire) < mEngineWatch.mReadsBefore + 2)
        return Steinberg::kResultFalse;
    // Read after the counter's acquire load, which keeps this load from moving ahead of it. The
    // value count saved by the watch is used for the scaling, so the engines need not be locked
    // here.
    const float read = manager.mProbedEngineValue.load(std::memory_order_relaxed);
    *value = PlugInHandler::ScaleIProcessorValueToParam(mController.GetLiveDescriptor(id), read,
                                                        mEngineWatch.mValueCount);
    return Steinberg::kResultOk;
}

void PLUGIN_API ControllerProbes::SetFileWriteFault(std::int32_t error)
{
    // The qualification matters: the bare name would find this method first, and it would call
    // itself without end.
    Corvane::SetFileWriteFault(error);
}

std::int32_t PLUGIN_API ControllerProbes::GetSharedContentUsers()
{
    // This and the next three counters are read from statics or a process-wide registry, not from
    // mController, so they cover all the plug-ins in the process.
    return SharedContent::GetUsers();
}

std::int32_t PLUGIN_API ControllerProbes::GetContentReads()
{
    return FileLoadRegistry::GetInstance().GetReadCount();
}

std::int32_t PLUGIN_API ControllerProbes::GetSharedContentReleases()
{
    return SharedContent::GetReleases();
}

std::int32_t PLUGIN_API ControllerProbes::GetRendererProbes()
{
    return JuceCorvaneLib::DeclarativeUI::RendererChoice::GetProbeCount();
}

std::int32_t PLUGIN_API ControllerProbes::GetWaitingPressCount()
{
    return mController.GetHardwareCommands().CountWaitingPresses();
}

} // namespace Corvane::WrapperLib
