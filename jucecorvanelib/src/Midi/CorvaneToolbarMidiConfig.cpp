// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/Midi/CorvaneToolbarMidiConfig.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotEntry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Drives the toolbar part that shows, picks, saves, deletes, imports and exports MIDI controller
// configs. The manager owns the configs; this component turns clicks, menu results and popup
// answers into calls on it, then refreshes the shown name and sends the assignments as byte
// records through its parameter controller. A switch follows a fixed order: Unpublish while the
// old assignments can still be read, change the config, RefreshName, Publish. Menus, popups and
// file choosers answer later, so their callbacks hold a SafePointer and check it before use.
constexpr int kNbControllers = 130;
constexpr int kNbChannels = 16;
constexpr int kMenuHoverDelayMs = 200;
constexpr int kEditDelayMs = 500;
constexpr int kRefocusDelayMs = 200;
// Rows of the known-controller table the product's selector must list.
constexpr int kSelectorRows[] = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// One hook for the whole process, created on first use. While it is empty, LaunchChooser opens the
// real file dialog.
CorvaneToolbarMidiConfig::Chooser& ChooserSlot()
{
    static CorvaneToolbarMidiConfig::Chooser chooser;
    return chooser;
}

// Works like the chooser hook: while it is empty, Post uses the message queue.
CorvaneToolbarMidiConfig::Poster& PosterSlot()
{
    static CorvaneToolbarMidiConfig::Poster poster;
    return poster;
}

// Asks the manager for each of the 130 x 16 = 2080 pairs, controllers in the outer loop, and
// visits those with a real parameter. It reads the manager's current config as it goes, so a
// config must still be current when its assignments are wanted.
template <typename Visit>
void ForEachAssignment(const IMidiAssignmentManager& manager, Visit&& visit)
{
    for (int controller = 0; controller < kNbControllers; ++controller)
    {
        for (int channel = 0; channel < kNbChannels; ++channel)
        {
            const MidiAssignmentInfo info = manager.GetParamAssignment(controller, channel, false);
            if (info.found && info.paramId != -1)
                visit(controller, channel, info);
        }
    }
}

// A missing component counts as one without text, which spares the callers a null check.
std::string TextOf(const DeclarativeUI::SmartComponent* component)
{
    return component != nullptr ? component->GetText() : std::string();
}
} // namespace

// The hook is shared by all instances. Setting an empty function brings the real dialog back.
void CorvaneToolbarMidiConfig::SetChooser(Chooser chooser)
{
    ChooserSlot() = std::move(chooser);
}

void CorvaneToolbarMidiConfig::SetPoster(Poster poster)
{
    PosterSlot() = std::move(poster);
}

// Packs the fields by hand at fixed offsets: five 4-byte values at 0, 4, 8, 12 and 16, then one
// byte for the flag at 20. A reader must use the same offsets and the machine's own byte order.
// Parameter 7 starts as 07 00 00 00 on a little-endian machine. Bytes after the flag, if the
// record has more, stay zero.
std::vector<std::uint8_t> CorvaneToolbarMidiConfig::EncodeRecord(const Record& record)
{
    std::vector<std::uint8_t> bytes(kRecordBytes, 0);
    std::memcpy(bytes.data() + 0, &record.paramId, 4);
    std::memcpy(bytes.data() + 4, &record.controller, 4);
    std::memcpy(bytes.data() + 8, &record.channel, 4);
    std::memcpy(bytes.data() + 12, &record.min, 4);
    std::memcpy(bytes.data() + 16, &record.max, 4);
    bytes[20] = record.relative ? 1 : 0;
    return bytes;
}

// The component is bound to the manager's assignment-changed parameter, and Publish and Unpublish
// send their records over that binding. Manager and context are kept as references, so both must
// outlive the component.
CorvaneToolbarMidiConfig::CorvaneToolbarMidiConfig(const std::string& name, std::string extension,
                                                   IMidiAssignmentManager& manager,
                                                   DeclarativeUI::IParameterControllerGenerator& generator,
                                                   DeclarativeUI::SShared& context)
    : SmartComponent(name),
      IViewControlled(&generator, static_cast<std::int32_t>(manager.GetAssignmentChangedParamId()), this),
      mExtension(std::move(extension)),
      mManager(manager),
      mContext(context)
{
    mManager.AddListener(this);
    RegisterSignal("ShowHideFader", &mShowHideFader);
    RegisterSignal("ShowHideMidiAssign", &mShowHideMidiAssign);
}

CorvaneToolbarMidiConfig::~CorvaneToolbarMidiConfig()
{
    // Timers and listeners are detached before the members go, so that no callback reaches a
    // half-destroyed object.
    stopTimer(kEditTimer);
    stopTimer(kHoverTimer);
    mManager.RemoveListener(this);
    ForgetComponents();
}

// Without a manager the node still becomes a plain component under the same name, so the rest of
// the layout can be built and can find it.
std::unique_ptr<DeclarativeUI::SmartComponent> CorvaneToolbarMidiConfig::Create(XmlNode& node,
                                                                               const std::string& name,
                                                                               DeclarativeUI::UIBuilder& builder)
{
    IMidiAssignmentManager* manager = builder.GetMidiAssignmentManager();
    if (manager == nullptr)
    {
        static bool logged = false;
        // The exchange returns the old value: false on the first call, which logs, and true from
        // then on. One warning covers the whole process.
        if (!std::exchange(logged, true))
            CLOG("gui", CLog::kWarning, "no MIDI assignment manager: ", name, " is built as a plain component");
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    }
    const XmlAttribute* extension = node.first_attribute("extension");
    return std::make_unique<CorvaneToolbarMidiConfig>(
        name, extension != nullptr ? std::string(extension->value()) : std::string(), *manager, builder,
        builder.GetContext());
}

// Looks up the component's own children. The popups and the selector live elsewhere and wait for
// InitAfterAllGUILoaded.
void CorvaneToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The cast gives null when the child is absent or is no Button. Later uses check for that.
    mMenuButton = dynamic_cast<Button*>(FindChildRecursive("Toolbar_MidiConfig_MidiMenu", true));
    if (mMenuButton != nullptr)
        mMenuButton->AddListener(this);
    mNameDisplay = FindChildRecursive("Toolbar_MidiConfig_ConfigName", true);
}

// Connects the parts that live outside this component, and can do so only once the whole interface
// exists. The name and the assignments go out last, when the listeners are in place.
void CorvaneToolbarMidiConfig::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    const std::string context = getName().toStdString();
    mSavePopup = mContext.GetRequiredComponent("MidiSavePopup", context, {});
    mNameEditor = dynamic_cast<TextBox*>(mSavePopup->FindChildRecursive("Save MidiConfig Name Editor", true));
    if (mNameEditor != nullptr)
    {
        mNameEditor->AddListener(this);
        // Listens at two levels: the text box as a component, and its inner editor for the Return
        // and Escape keys. ForgetComponents has to undo both.
        mNameEditor->GetEditor().addListener(this);
    }
    // Finds a button of the save popup by name and starts listening to it. A missing one stays
    // null and takes no part in later click checks.
    const auto button = [this](const char* name) {
        auto* found = dynamic_cast<Button*>(mSavePopup->FindChildRecursive(name, true));
        if (found != nullptr)
            found->AddListener(this);
        return found;
    };
    mOkButton = button("MidiConfig Save Buttons Ok");
    mCancelButton = button("MidiConfig Save Buttons Cancel");
    mDiscardButton = button("MidiConfig Save Buttons Discard");
    mLabel = mSavePopup->FindChildRecursive("Save MidiConfig Name Label", true);
    // The designed texts are remembered because CommitName writes its own message into the label.
    // OpenSavePopup puts them back.
    mLabelText = TextOf(mLabel);
    if (mLabel != nullptr)
        mLabel->setVisible(!mLabelText.empty());
    mTitle = mSavePopup->FindChildRecursive("MidiConfig_Save Title", false);
    mTitleText = TextOf(mTitle);
    mMessagePopup = mContext.GetRequiredComponentAs<MessagePopup>("MessagePopup", context, {});

    // Searched with find instead of a required lookup, so an interface without this selector still
    // loads.
    const auto selector = mContext.components.find("Midi_Settings_Select_MidiController");
    mSelector = selector != mContext.components.end() ? dynamic_cast<Combobox*>(selector->second) : nullptr;
    if (mSelector != nullptr)
    {
        mSelector->AddListener(this);
        // A click on the selector is handled in onSmartComponentClicked, which opens the list
        // itself after asking about unsaved changes.
        mSelector->SetShowPopup(false);
        DeclarativeUI::SignalSlotEntry entry;
        if (mSelector->GetSignal(std::string(WidgetNames::Combobox::kClickOnItemString), entry))
        {
            using TextSignal = boost::signals2::signal<void(const std::string&)>;
            // The pointer form of any_cast gives null on another signal type instead of throwing.
            // The stored pointer is checked as well before connecting.
            if (auto* const* signal = boost::any_cast<TextSignal*>(&entry.holder); signal != nullptr && *signal)
                mSelectorChoice = (*signal)->connect(
                    [this](const std::string& text) { mManager.SelectDefaultConfigForController(text); });
        }
        // The conditional yields a temporary list, and binding it to the reference keeps it alive
        // to the end of the block. The iterators below depend on that.
        const std::vector<std::string>& items =
            mSelector->HasController() ? mSelector->GetParameterController(-1).GetItems() : std::vector<std::string>{};
        // A list with fewer than two items is left as it is. The check for missing names, which
        // throws, applies to a filled list.
        if (items.size() >= 2)
        {
            std::vector<int> order;
            for (const int row : kSelectorRows)
            {
                const std::string name = MidiConfigManager::kKnownControllerNames[static_cast<std::size_t>(row)];
                const auto it = std::find(items.begin(), items.end(), name);
                if (it == items.end())
                    throw CException("The MIDI Controller expected name " + name +
                                         " defined in MidiAssignmentManager has not been found on controllers.pref.xml",
                                     "Corvane::JuceCorvaneLib::CorvaneToolbarMidiConfig::InitAfterAllGUILoaded",
                                     __LINE__);
                // Stores positions in the selector's own list, not table rows: a known name found
                // as the fourth item adds 3.
                order.push_back(static_cast<int>(it - items.begin()));
            }
            // The known controllers first, then every other item once.
            for (int i = 0; i < static_cast<int>(items.size()); ++i)
                if (std::find(order.begin(), order.end(), i) == order.end())
                    order.push_back(i);
            // The order now names each item once. With 12 items and ten distinct known names, the
            // two left over follow in their original order.
            mSelector->SetDisplayOrder(order);
        }
    }
    RefreshName();
    Publish();
    // Sends the fader signal for the config already loaded, instead of waiting for the first
    // change.
    OnFallbackMidiConfigChanged();
}

// Detaches from the buttons, the selector and the name editor, then clears the pointers. It can
// run twice without harm, which happens when a component is deleted first and the destructor
// follows.
void CorvaneToolbarMidiConfig::ForgetComponents()
{
    for (Button* button : {mMenuButton, mOkButton, mCancelButton, mDiscardButton})
        if (button != nullptr)
            button->RemoveListener(this);
    if (mSelector != nullptr)
        mSelector->RemoveListener(this);
    if (mNameEditor != nullptr)
    {
        // Both removals go through mNameEditor, so it must still be alive or already null here.
        mNameEditor->RemoveListener(this);
        mNameEditor->GetEditor().removeListener(this);
    }
    // The slot captures this and must not outlive the component.
    mSelectorChoice.disconnect();
    mMenuButton = mOkButton = mCancelButton = mDiscardButton = nullptr;
    mTitle = mLabel = nullptr;
    mNameEditor = nullptr;
    mSelector = nullptr;
}

// The pointer to the deleted component is cleared first, so that ForgetComponents skips it. The
// remaining ones are released together with it, after which the null checks turn their functions
// off.
void CorvaneToolbarMidiConfig::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The deleted one is not called again; its editor goes with it.
    for (Button** button : {&mMenuButton, &mOkButton, &mCancelButton, &mDiscardButton})
        if (*button == component)
            *button = nullptr;
    if (component == mNameEditor)
        mNameEditor = nullptr;
    if (component == mSelector)
        mSelector = nullptr;
    ForgetComponents();
}

void CorvaneToolbarMidiConfig::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent&)
{
    // This check has to come first: the members may be null, and a null component would then
    // compare equal to a missing menu button.
    if (component == nullptr)
        return;
    if (component == mMenuButton)
        OpenConfigMenu();
    else if (component == mOkButton)
    {
        // Stops the pending focus timer, which could otherwise put the cursor back into the
        // editor.
        stopTimer(kEditTimer);
        CommitName();
    }
    else if (component == mCancelButton)
    {
        stopTimer(kEditTimer);
        if (mNameEditor != nullptr)
            mNameEditor->SetTextBoxText("");
        CloseSavePopup();
    }
    else if (component == mDiscardButton)
    {
        stopTimer(kEditTimer);
        CloseSavePopup();
        // Goes on without saving. OpenSavePopup gives mAfterSave a value before it shows the
        // popup.
        mAfterSave();
    }
    else if (component == mSelector)
        AfterUnsavedChanges([this] { ChooseController(); });
    else
        CLOG_CONDITION("gui", false, "No widgets contains the event");
}

// Can run some time after the click, when the user has answered the popup, so the selector is
// checked again.
void CorvaneToolbarMidiConfig::ChooseController()
{
    if (mSelector != nullptr)
        mSelector->OpenDropDown();
}

void CorvaneToolbarMidiConfig::textEditorReturnKeyPressed(juce::TextEditor&)
{
    CommitName();
}

// Has the same effect as the Cancel button: the typed name is dropped and the popup closed.
void CorvaneToolbarMidiConfig::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (mNameEditor != nullptr)
        mNameEditor->SetTextBoxText("");
    CloseSavePopup();
}

void CorvaneToolbarMidiConfig::timerCallback(int timerId)
{
    // JUCE timers repeat until stopped. Stopping first makes both of them fire once per start.
    stopTimer(timerId);
    if (timerId == kEditTimer && mNameEditor != nullptr)
        mNameEditor->FocusEditorAtEnd();
    else if (timerId == kHoverTimer && mMenuButton != nullptr)
    {
        // Tells the button that the mouse has left, so it does not keep its hover look after the
        // menu has closed.
        DeclarativeUI::MouseState state;
        state.component = mMenuButton;
        mMenuButton->mouseExit(DeclarativeUI::MakeMouseEvent(state));
    }
}

void CorvaneToolbarMidiConfig::OnFallbackMidiConfigChanged()
{
    const std::string& name = mManager.GetCurrentFallbackMidiConfigName();
    CLOG("midi", CLog::kNotice, "FallbackConfigLoaded ", name);
    // Sends 0 for the two names listed and 1 for any other fallback config.
    mShowHideFader(name != "Pocketa" && name != "Pocketa mkII" ? 1 : 0);
}

// An edited config named "Stage" shows as "Stage*". The cast is needed because the manager's
// getter is not const; the config is just read here.
std::string CorvaneToolbarMidiConfig::GetDisplayedName() const
{
    return mManager.GetCurrentMidiConfigName() +
           (const_cast<IMidiAssignmentManager&>(mManager).GetCurrentMIDIConfig(false).IsModified() ? "*" : "");
}

void CorvaneToolbarMidiConfig::RefreshName()
{
    if (mNameDisplay == nullptr)
        return;
    mNameDisplay->SetText(GetDisplayedName());
    mNameDisplay->repaint();
}

// Sends one record per assignment, then tells the manager's listeners. The notice comes last, so
// the records are out before anyone reacts to it. Without a parameter controller neither happens.
void CorvaneToolbarMidiConfig::Publish()
{
    if (!HasController())
        return;
    ForEachAssignment(mManager, [this](int controller, int channel, const MidiAssignmentInfo& info) {
        SetDataOnActive(EncodeRecord({info.paramId, controller, channel, info.min, info.max, info.relative}), true);
    });
    mManager.NotifyMidiConfigChanged();
}

// Clears what Publish sent by repeating each parameter with controller and channel -1 and the
// range 0 to 1. It walks the manager's current assignments, so it has to run before the config
// changes; afterwards the old parameters could no longer be listed.
void CorvaneToolbarMidiConfig::Unpublish()
{
    if (!HasController())
        return;
    ForEachAssignment(mManager, [this](int, int, const MidiAssignmentInfo& info) {
        SetDataOnActive(EncodeRecord({info.paramId, -1, -1, 0.0f, 1.0f, false}), true);
    });
    // A default record closes the series.
    SetDataOnActive(EncodeRecord({}), true);
}

// The current controller's row in the table of known controllers is also the index into the
// default names. An empty result means that no user config was chosen as default. The row must be
// valid, as it is used as an index without a check.
std::string CorvaneToolbarMidiConfig::DefaultConfigName() const
{
    const int row = MidiConfigManager::GetMidiControllerIndex(mManager.GetCurrentFallbackMidiConfigName());
    return mManager.GetDefaultConfigNames()[static_cast<std::size_t>(row)];
}

// A config is locked when it is a factory one or when no user config is stored under its name. The
// menu then disables saving in place, deleting and setting it as default; Save As stays available.
bool CorvaneToolbarMidiConfig::IsLocked() const
{
    auto& manager = const_cast<IMidiAssignmentManager&>(mManager);
    return manager.GetCurrentMIDIConfig(false).IsFactory() ||
           !mManager.IsMIDIConfigExisting(MidiConfigKey{mManager.GetCurrentMidiConfigName(), false});
}

void CorvaneToolbarMidiConfig::OpenConfigMenu()
{
    ForEachAssignment(mManager, [this](int controller, int channel, const MidiAssignmentInfo& info) {
        CLOG("midi", CLog::kNotice, "[Current midi config] CC", controller, "-Ch", channel, ":",
             mManager.GetParamName(static_cast<std::uint32_t>(info.paramId)));
    });
    const MidiAssignmentConfig& current = mManager.GetCurrentMIDIConfig(false);
    const std::string name = mManager.GetCurrentMidiConfigName();
    const std::string defaultName = DefaultConfigName();
    const bool locked = IsLocked();
    const std::size_t count = mManager.GetNbMIDIConfigs();

    juce::PopupMenu menu;
    menu.addSectionHeader("MIDI Controller Configs");
    menu.addItem(kSaveAsItem, "Save Current Config As... ", true, false);
    // Saving in place needs both a change to save and a stored user config to write it to.
    menu.addItem(kSaveItem, "Save Current Config", current.IsModified() && !locked, false);
    menu.addItem(kDeleteItem, "Delete Current Config", count >= 1 && !locked, false);
    menu.addSeparator();
    menu.addItem(kSetDefaultItem, "Set User Config As Default", !locked && name != defaultName, false);
    // Without a chosen default there is nothing to reset.
    menu.addItem(kResetDefaultItem, "Reset Factory Default Config", !defaultName.empty(), false);
    menu.addSeparator();
    menu.addItem(kImportItem, "Import Config", true, false);
    menu.addItem(kExportItem, "Export Current Config", count >= 1, false);
    menu.addSeparator();

    const std::string layout = MidiConfigManager::kLayoutNames[static_cast<std::size_t>(
        MidiConfigManager::GetControllerLayoutIndex(mManager.GetCurrentFallbackMidiConfigName()))];
    // Records the entries in menu order, so that an item number can be turned back into a config
    // when the answer arrives.
    std::vector<MidiConfigKey> configs;
    for (const bool factory : {true, false})
    {
        const std::vector<std::string> names = mManager.GetMIDIConfigNames(factory);
        if (names.empty())
            continue;
        menu.addSectionHeader(factory ? "Factory" : "User");
        for (const std::string& configName : names)
        {
            // Of the factory configs, the menu lists the one for the current controller's layout
            // plus "Generic" and "Empty".
            if (factory && configName != layout && configName != "Generic" && configName != "Empty")
                continue;
            // With no chosen default, the layout's factory config is marked. With "Stage" chosen,
            // the user config "Stage" gets the mark and the factory one loses it.
            const bool isDefault =
                factory ? (configName == layout && defaultName.empty()) : configName == defaultName;
            // A user config may share its name with a factory one. Comparing the group too keeps
            // the tick on the one in use.
            const bool ticked = configName == name && factory == current.IsFactory();
            configs.push_back({configName, factory});
            // The entry has just been added, so its position is the size minus one: the first gets
            // kFirstConfigItem itself, the third gets two more.
            menu.addItem(kFirstConfigItem + static_cast<int>(configs.size()) - 1,
                         juce::String::fromUTF8((configName + (isDefault ? " (default)" : "")).c_str()), true,
                         ticked);
        }
    }

    juce::Component& target = mMenuButton != nullptr ? static_cast<juce::Component&>(*mMenuButton) : *this;
    juce::Component::SafePointer<CorvaneToolbarMidiConfig> self(this);
    // Takes the list by value, because the answer comes after this method has returned.
    MenuRunner::Show(menu, target, [self, configs](int result) {
        if (self == nullptr)
            return;
        self->ApplyMenuResult(result, configs);
        // Checked a second time, since applying the result may have led to the component's
        // deletion.
        if (self != nullptr)
            self->startTimer(kHoverTimer, kMenuHoverDelayMs);
    });
}

void CorvaneToolbarMidiConfig::ApplyMenuResult(int result, const std::vector<MidiConfigKey>& configs)
{
    switch (result)
    {
    case kSaveAsItem:
        OpenSavePopup();
        break;
    case kSaveItem:
    {
        // Works on a copy, so the manager is not handed a reference to the very config it holds.
        MidiAssignmentConfig copy = mManager.GetCurrentMIDIConfig(false);
        mManager.AddMIDIConfigAndSave(copy, false);
        RefreshName();
        break;
    }
    case kDeleteItem:
        ConfirmDelete();
        break;
    case kSetDefaultItem:
    case kResetDefaultItem:
        // Both items end here. An empty name stands for the factory default, which is what
        // DefaultConfigName reports afterwards.
        mManager.SetDefaultConfigName(
            MidiConfigManager::GetMidiControllerIndex(mManager.GetCurrentFallbackMidiConfigName()),
            result == kSetDefaultItem ? mManager.GetCurrentMidiConfigName() : std::string());
        mManager.SaveMIDIConfigFiles();
        break;
    case kImportItem:
        // An import replaces the current config, so unsaved changes are asked about first. An
        // export leaves it in place and needs no question.
        AfterUnsavedChanges([this] { Import(); });
        break;
    case kExportItem:
        Export();
        break;
    default:
        // Accepts numbers that belong to the list shown: with three configs, the offsets 0 to 2.
        // Other numbers, such as the 0 JUCE gives for a dismissed menu, change nothing.
        if (result >= kFirstConfigItem && result - kFirstConfigItem < static_cast<int>(configs.size()))
            SelectConfig(configs[static_cast<std::size_t>(result - kFirstConfigItem)]);
        break;
    }
}

// An empty name selects the default config of the current controller instead of a named one.
void CorvaneToolbarMidiConfig::SelectConfig(const MidiConfigKey& key)
{
    Unpublish();
    if (!key.name.empty())
        mManager.SetCurrentMidiConfigName(key);
    else
        mManager.SelectDefaultConfigForController(mManager.GetCurrentFallbackMidiConfigName());
    RefreshName();
    Publish();
}

void CorvaneToolbarMidiConfig::OpenSavePopup()
{
    if (mSavePopup == nullptr || mNameEditor == nullptr)
        return;
    // Restores the designed title and label, which an earlier attempt with an empty name may have
    // changed.
    if (mTitle != nullptr)
        mTitle->SetText(mTitleText);
    if (mLabel != nullptr)
    {
        mLabel->SetText(mLabelText);
        mLabel->setVisible(!mLabelText.empty());
    }
    mNameEditor->SetTextBoxText("");
    if (mDiscardButton != nullptr)
        mDiscardButton->setVisible(false);
    // A step that does nothing, so Discard and CommitName can call it without a check.
    mAfterSave = [] {};
    mSavePopup->Show();
    mNameEditor->SetTextBoxText(mManager.GetCurrentMidiConfigName());
    // Moves the focus after a delay, once the popup has had time to appear.
    startTimer(kEditTimer, kEditDelayMs);
}

void CorvaneToolbarMidiConfig::CloseSavePopup()
{
    if (mSavePopup != nullptr)
        mSavePopup->Hide();
}

// Takes the focus at once and again after the delay, in case a popup that is closing takes it away
// in between.
void CorvaneToolbarMidiConfig::FocusNameEditor(int delayMs)
{
    if (mNameEditor == nullptr)
        return;
    mNameEditor->FocusEditorAtEnd();
    startTimer(kEditTimer, delayMs);
}

// Has three outcomes: an empty name keeps the popup open with a message in the label, a name in
// use asks before overwriting, and a new name is saved straight away. Both saving paths close the
// popup, run mAfterSave and then save.
void CorvaneToolbarMidiConfig::CommitName()
{
    if (mNameEditor == nullptr)
        return;
    const std::string text = mNameEditor->GetEditor().getText().toStdString();
    if (mLabel != nullptr && text.empty())
    {
        mLabel->SetText("Please enter a name for this config");
        mLabel->setVisible(true);
        mLabel->repaint();
        FocusNameEditor(kRefocusDelayMs);
        return;
    }
    // Looks among the user configs, so a factory name can be reused without a question.
    if (mManager.IsMIDIConfigExisting(MidiConfigKey{text, false}))
    {
        if (mMessagePopup == nullptr)
            return;
        mMessagePopup->SetKind(IMessagePopup::kSave);
        mMessagePopup->SetTitleText("Save Current Config As... ");
        // The qualified call runs the base class version, even where MessagePopup has its own.
        mMessagePopup->IMessagePopup::ShowMessage("This config name is already in use. Overwrite ?");
        juce::Component::SafePointer<CorvaneToolbarMidiConfig> self(this);
        // The name is not passed along: SaveUnderEditorText reads it from the editor again, so the
        // text must stay there until then.
        mMessagePopup->SetButton(0, "Overwrite", [self] {
            if (self != nullptr)
            {
                self->CloseSavePopup();
                self->mAfterSave();
                self->SaveUnderEditorText();
            }
            return true;
        });
        mMessagePopup->SetButton(1, "Cancel", [self] {
            // Back to the editor, with the save popup still open for another name.
            if (self != nullptr)
                self->FocusNameEditor(kRefocusDelayMs);
            return true;
        });
        mMessagePopup->Show();
        return;
    }
    CloseSavePopup();
    mAfterSave();
    SaveUnderEditorText();
}

void CorvaneToolbarMidiConfig::SaveUnderEditorText()
{
    if (mNameEditor == nullptr)
        return;
    std::string name = mNameEditor->GetEditor().getText().toStdString();
    // This cut counts characters, while the limit is in bytes. With a limit of 4, six two-byte
    // letters would be cut to four, still 8 bytes, and the loop would drop two more to reach 4.
    if (name.size() > kMaxNameLength)
        name = juce::String::fromUTF8(name.c_str()).substring(0, static_cast<int>(kMaxNameLength)).toStdString();
    // Cutting by characters may still leave more bytes than the record holds.
    while (name.size() > kMaxNameLength)
        name = juce::String::fromUTF8(name.c_str()).dropLastCharacters(1).toStdString();
    // Kept as a copy and set again below, so the controller choice stays the same whatever the
    // reload and the switch do to it.
    const std::string fallbackName = mManager.GetCurrentFallbackMidiConfigName();
    // The edited config is copied out before the reload, so the unsaved changes are what gets
    // stored under the new name.
    MidiAssignmentConfig copy = mManager.GetCurrentMIDIConfig(false);
    mManager.ReloadMIDIConfigs(false);
    copy.SetNameAndFactory(name, false);
    const MidiConfigKey key{name, false};
    // Stored first and made current afterwards, as the switch looks the config up by its key.
    mManager.StoreMIDIConfig(key, copy, false);
    mManager.SetCurrentMidiConfigName(key);
    mManager.SetCurrentFallbackMidiConfigName(fallbackName);
    // A failed write is logged and the method goes on: the config stays current in memory.
    if (!mManager.SaveMIDIConfigFiles())
        CLOG("gui", CLog::kError, "Cannot save MIDI configs");
    RefreshName();
}

void CorvaneToolbarMidiConfig::ConfirmDelete()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    mMessagePopup->SetTitleText("Delete Current Config");
    mMessagePopup->IMessagePopup::ShowMessage("Are you sure you want to delete this config?");
    juce::Component::SafePointer<CorvaneToolbarMidiConfig> self(this);
    mMessagePopup->SetButton(0, "Ok", [self] {
        if (self == nullptr)
            return true;
        IMidiAssignmentManager& manager = self->mManager;
        // Has to come before the deletion, while the assignments to clear can still be listed.
        self->Unpublish();
        manager.DeleteMIDIConfig(MidiConfigKey{manager.GetCurrentMidiConfigName(), false});
        manager.SaveMIDIConfigFiles();
        // After the deletion the manager may hold other assignments as current. They are cleared
        // too before the default is selected and published.
        self->Unpublish();
        manager.SelectDefaultConfigForController(manager.GetCurrentFallbackMidiConfigName());
        self->RefreshName();
        self->Publish();
        return true;
    });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

// Runs the action at once when nothing is unsaved. Otherwise the popup decides: Discard runs it
// later, Save As opens the save popup instead, and Cancel drops it. Without a message popup the
// action does not run, so the changes are kept.
void CorvaneToolbarMidiConfig::AfterUnsavedChanges(std::function<void()> action)
{
    if (!mManager.GetCurrentMIDIConfig(false).IsModified())
    {
        action();
        return;
    }
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kWarning);
    mMessagePopup->IMessagePopup::ShowMessage(std::string("Unsaved changes on the current MIDI config will be lost.") +
                                              " " + "Would you like to save your current MIDI config?");
    juce::Component::SafePointer<CorvaneToolbarMidiConfig> self(this);
    mMessagePopup->SetButton(0, "Save As", [self] {
        if (self != nullptr)
            self->OpenSavePopup();
        return true;
    });
    mMessagePopup->SetButton(1, "Discard", [self, action] {
        // Posted rather than called, so the message popup can finish its own click before another
        // popup or dialog opens. The component may be deleted in between, and the action holds a
        // plain this, hence the second check.
        if (self != nullptr)
            self->Post([self, action] {
                if (self != nullptr)
                    action();
            });
        return true;
    });
    mMessagePopup->SetButton(2, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

// The extension "abc" gives "*.abc"; without one, any file can be chosen.
std::string CorvaneToolbarMidiConfig::Patterns() const
{
    return mExtension.empty() ? std::string("*") : "*." + mExtension;
}

void CorvaneToolbarMidiConfig::Post(std::function<void()> work)
{
    if (PosterSlot())
        PosterSlot()(std::move(work));
    else
        juce::MessageManager::callAsync(std::move(work));
}

// Hands the request to the hook or opens the dialog, and returns before the user has chosen.
// Callers must put what follows into the answer.
void CorvaneToolbarMidiConfig::LaunchChooser(const ChooserRequest& request, ChooserAnswer answer)
{
    juce::Component::SafePointer<CorvaneToolbarMidiConfig> self(this);
    // An empty file means the dialog was cancelled. The check for the component is made here once,
    // which lets the callers capture a plain this.
    ChooserAnswer guarded = [self, answer](const juce::File& file) {
        if (self != nullptr && file != juce::File())
            answer(file);
    };
    if (ChooserSlot())
    {
        ChooserSlot()(request, std::move(guarded));
        return;
    }
    int flags = juce::FileBrowserComponent::canSelectFiles;
    flags |= request.save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                          : juce::FileBrowserComponent::openMode;
    // Held as a member because an asynchronous chooser must stay alive until it has answered.
    mDialog = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(request.title.c_str()), request.initialFile,
                                                  juce::String::fromUTF8(request.patterns.c_str()));
    mDialog->launchAsync(flags, [guarded](const juce::FileChooser& dialog) { guarded(dialog.getResult()); });
}

void CorvaneToolbarMidiConfig::Import()
{
    mManager.ReloadMIDIConfigs(false);
    ChooserRequest request;
    request.title = "Import MIDI Configuration File ";
    request.patterns = Patterns();
    LaunchChooser(request, [this](const juce::File& file) {
        std::string name;
        mManager.ImportMIDIConfigFromFile(file.getFullPathName().toStdString(), name);
        // An empty name means nothing was imported, and the current config stays published as it
        // is.
        if (name.empty())
            return;
        // The import has stored the new config but not yet switched to it, so the old assignments
        // can still be listed and cleared.
        Unpublish();
        mManager.SetCurrentMidiConfigName(MidiConfigKey{name, false});
        RefreshName();
        Publish();
    });
}

void CorvaneToolbarMidiConfig::Export()
{
    ChooserRequest request;
    request.save = true;
    request.title = "Export MIDI Configuration";
    request.patterns = Patterns();
    const std::string fileName = mManager.GetCurrentMidiConfigName() + "." + mExtension;
    // From the second export on, the dialog starts in the folder chosen last, with the config's
    // name as the suggested file.
    request.initialFile = mLastExportFolder.empty()
                              ? juce::File(fileName)
                              : juce::File(mLastExportFolder).getChildFile(juce::String::fromUTF8(fileName.c_str()));
    LaunchChooser(request, [this](const juce::File& file) {
        // The old file stays until the new one is written.
        if (!mManager.ExportCurrentMIDIConfigOnFile(file.getFullPathName().toStdString(),
                                                    file.getFileNameWithoutExtension().toStdString()))
            CLOG("gui", CLog::kError, "Cannot export the MIDI config to ", file.getFullPathName().toStdString());
        mLastExportFolder = file.getParentDirectory().getFullPathName().toStdString();
    });
}

} // namespace Corvane::JuceCorvaneLib
