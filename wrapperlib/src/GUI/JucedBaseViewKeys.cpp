/*
 * Turns key presses into editor commands, and writes to the message bar and session log that some
 * of those commands report to. A press enters through keyPressed, which converts it and hands it
 * to HandleKey, where the first matching test decides. Returning true consumes the key, while
 * false leaves it to the host. Browser keys go to the preset browser, undo and redo to the
 * controller's history, and what is left may be played on the computer keyboard. Messages look up
 * the bar afresh each time, so no pointer to it has to survive a rebuild.
 */
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IEditorBrowserCommands.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"

#include "basictools/log/CLog.h"
#include "basictools/log/LogConfiguration.h"
#include "basictools/resources/KnownFolders.h"

#include <filesystem>
#include <system_error>

namespace Corvane::WrapperLib
{

namespace
{
constexpr int kCtrlAlt = EditorKeyEvent::kCtrl | EditorKeyEvent::kAlt;

// Matches a letter in either case, since the key code may arrive as both: 'Z' accepts 90 and 122.
// Pass the upper-case letter, because the lower-case code is computed from it.
bool IsKey(const EditorKeyEvent& key, char upper)
{
    return key.keyCode == upper || key.keyCode == upper - 'A' + 'a';
}

// Tests that the given modifiers are among those held, so extra ones still pass: Ctrl+Alt+Shift+L
// satisfies kCtrlAlt. Commands that must exclude other modifiers compare key.modifiers with ==
// instead.
bool Has(const EditorKeyEvent& key, int modifiers) { return (key.modifiers & modifiers) == modifiers; }

using JuceCorvaneLib::IEditorBrowserCommands;

// Returns null without a preset manager, without a browser, or when the browser does not implement
// the editor commands. In that last case the browser pointer is still set, so callers test the
// returned pointer before using either.
IEditorBrowserCommands* FindBrowserCommands(BaseController& controller, JuceCorvaneLib::IPresetBrowserController*& browser)
{
    browser = nullptr;
    JuceCorvaneLib::IPresetManager* presets = controller.GetPresetManager();
    if (presets == nullptr)
        return nullptr;
    browser = presets->FindPresetBrowserController();
    return dynamic_cast<IEditorBrowserCommands*>(browser);
}

/** The digit 1-9 of the main keys or the keypad; 0 for another key. */
int DigitOf(const EditorKeyEvent& key)
{
    if (key.keyCode >= '1' && key.keyCode <= '9')
        return key.keyCode - '0';
    // Keypad codes are converted by their distance from numberPad0, so numberPad3 gives 3 just as
    // '3' does.
    if (key.keyCode >= juce::KeyPress::numberPad1 && key.keyCode <= juce::KeyPress::numberPad9)
        return key.keyCode - juce::KeyPress::numberPad0;
    return 0;
}
} // namespace

// An exception must not travel into the toolkit's key dispatch, so it is logged here. The key then
// counts as consumed, because the command had already matched and may have done part of its work.
bool JucedBaseView::keyPressed(const juce::KeyPress& key)
{
    try
    {
        return HandleKey(EditorKeyEvent::FromKeyPress(key));
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "Key command failed: ", error.what());
        return true;
    }
}

// The tests run in order and a matched command usually ends the search even when it cannot run.
// Without a builder the browser keys are swallowed, while with a GUI that has no browser they
// return false.
bool JucedBaseView::HandleKey(const EditorKeyEvent& key)
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = GetBuilder();
    JuceCorvaneLib::IPresetBrowserController* browser = nullptr;

    // The browser's keys, while the GUI has a browser; without one the
    // product has nothing for them and the host gets them.
    IEditorBrowserCommands* commands = builder != nullptr ? FindBrowserCommands(mController, browser) : nullptr;
    if (IsKey(key, 'F') && key.modifiers == EditorKeyEvent::kCtrl)
    {
        if (builder == nullptr)
            return true;
        if (commands == nullptr)
            return false;
        commands->OpenBrowser();
        commands->FocusSearch();
        return true;
    }
    // Has to stay ahead of the Alt+L test below: Ctrl+Alt+L also contains Alt and would otherwise
    // turn the logs on.
    if (IsKey(key, 'L') && Has(key, kCtrlAlt))
    {
        if (builder == nullptr)
            return true;
        if (commands == nullptr)
            return false;
        commands->OpenBrowser();
        commands->SetBrowserMode(1);
        commands->ShowTagPanel();
        browser->RefreshPresetList();
        return true;
    }
    if (const int digit = DigitOf(key); digit != 0 && Has(key, kCtrlAlt))
    {
        if (builder == nullptr)
            return true;
        // Tags count from 0 and keys from 1, so Ctrl+Alt+1 selects tag 0. A digit without a tag is
        // not consumed.
        if (commands == nullptr || !commands->HasTag(digit - 1))
            return false;
        commands->OpenBrowser();
        commands->SetBrowserMode(2);
        commands->SelectTag(digit - 1);
        browser->RefreshPresetList();
        return true;
    }
    if (IsKey(key, 'S') && Has(key, kCtrlAlt))
    {
        if (builder == nullptr)
            return true;
        if (commands == nullptr)
            return false;
        commands->LoadByIndex(Has(key, EditorKeyEvent::kShift));
        return true;
    }
    if (IsKey(key, 'L') && Has(key, EditorKeyEvent::kAlt))
    {
        ActivateLogs();
        return true;
    }
    if (IsKey(key, 'R') && Has(key, EditorKeyEvent::kShift))
    {
        // The two Shift commands for developers exist only while the "debug" mode file is present.
        // Otherwise Shift+R and Shift+D stay ordinary keys for the host.
        if (!JuceCorvaneLib::DeclarativeUI::UIBuilder::IsModeFilePresent("debug"))
            return false;
        CopyXMLFiles();
        if (mRoot != nullptr)
            mRoot->GuiWillRebuild()();
        // The rebuild is scheduled rather than run here, since it replaces the components while
        // this key press may still be on its way through them. The files are copied and the root's
        // signal is raised beforehand.
        ScheduleRebuild(200);
        return true;
    }
    if (IsKey(key, 'D') && Has(key, EditorKeyEvent::kShift))
    {
        if (!JuceCorvaneLib::DeclarativeUI::UIBuilder::IsModeFilePresent("debug"))
            return false;
        if (builder != nullptr)
        {
            if (builder->GetDebugWindow() != nullptr)
                builder->CloseDebugWindow();
            else
                builder->OpenDebugWindow(Has(key, EditorKeyEvent::kCtrl));
        }
        grabKeyboardFocus();
        return true;
    }
    if (key.keyCode == 27 && key.modifiers == 0 && (key.character == 27 || key.character == 0))
    {
        if (mRoot != nullptr)
            mRoot->keyPressedEchap();
        return true;
    }
    // When RunUndoCommand declines, the key falls through the remaining tests and goes back to the
    // host, which may have an undo of its own.
    if (IsKey(key, 'Z') && Has(key, EditorKeyEvent::kCtrl) && !Has(key, EditorKeyEvent::kShift) &&
        RunUndoCommand(false))
        return true;
    if (((IsKey(key, 'Y') && Has(key, EditorKeyEvent::kCtrl)) ||
         (IsKey(key, 'Z') && Has(key, EditorKeyEvent::kCtrl | EditorKeyEvent::kShift))) &&
        RunUndoCommand(true))
        return true;
    // Notes come after the commands and need a press without modifiers and with a known scan code,
    // -1 meaning none. A key the keyboard does not use continues to the tests below.
    if (mComputerKeyboard->IsActive() && key.modifiers == 0 && key.scanCode != -1 &&
        mComputerKeyboard->HandleKey(key))
        return true;
    const bool plus = key.keyCode == '+' || key.keyCode == juce::KeyPress::numberPadAdd;
    const bool minus = key.keyCode == '-' || key.keyCode == juce::KeyPress::numberPadSubtract;
    // Ctrl+Shift+'=' counts as plus for keyboard layouts where '+' is the shifted '='.
    const bool next = (plus && key.modifiers == EditorKeyEvent::kCtrl) ||
                      (key.keyCode == '=' && key.modifiers == (EditorKeyEvent::kCtrl | EditorKeyEvent::kShift));
    if (next || (minus && key.modifiers == EditorKeyEvent::kCtrl))
    {
        if (builder != nullptr)
        {
            if (next)
                builder->SetNextResolution();
            else
                builder->SetPreviousResolution();
        }
        return true;
    }
    return false;
}

// Works only in the standalone host; in any other host the undo keys are left alone. Returns true
// only when a step was really undone or redone.
bool JucedBaseView::RunUndoCommand(bool redo)
{
    if (!mController.IsStandaloneHost())
        return false;
    JuceCorvaneLib::IUndoSystem* history = mController.GetUndoSystem();
    if (history == nullptr || !(redo ? history->CanRedo() : history->CanUndo()))
        return false;
    // Entry 0 names the initial state; entry n the n-th change.
    const std::size_t position = history->GetPosition();
    // At position 3, undo takes back change 3 and redo brings change 4, so those are the entries
    // to name. The name is read before the history moves, because the position changes with it.
    const std::size_t entry = redo ? position + 1 : position;
    std::string text = "\"" + history->GetTransactionName(entry);
    // The limit covers the opening quote and the name: a longer text keeps 147 characters plus
    // "...", which makes 150. The closing quote and the verb come on top.
    if (text.size() > static_cast<std::size_t>(kUndoTextLimit))
        text = text.substr(0, kUndoTextLimit - 3) + "...";
    text += redo ? "\" Redone !" : "\" Undone !";
    ShowStatusMessage(text);
    if (redo)
        history->Redo();
    else
        history->Undo();
    return true;
}

// Asks the builder first and then searches the root's descendants, for a bar the builder does not
// find by that name. A component of another type under the same name gives nullptr through the
// cast.
JuceCorvaneLib::MessageManager* JucedBaseView::FindMessageBar() const
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = GetBuilder();
    if (builder == nullptr)
        return nullptr;
    juce::Component* found = builder->FindComponent("Message Manager");
    if (found == nullptr && mRoot != nullptr)
        found = JuceCorvaneLib::FindDescendantNamed(*mRoot, "Message Manager");
    return dynamic_cast<JuceCorvaneLib::MessageManager*>(found);
}

bool JucedBaseView::ShowStatusMessage(const std::string& text, int milliseconds)
{
    JuceCorvaneLib::MessageManager* bar = FindMessageBar();
    if (bar == nullptr)
        return false;
    bar->ShowHeldMessage(text, milliseconds);
    return true;
}

void JucedBaseView::ShowLibraryNotice()
{
    JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager();
    JuceCorvaneLib::IPresetBrowserController* browser =
        presets != nullptr ? presets->FindPresetBrowserController() : nullptr;
    // Taken only where it can be read: an editor on the host's window with
    // a message bar.
    if (browser == nullptr || !browser->HasLibraryNotice() || mParentWindow == nullptr || FindMessageBar() == nullptr)
        return;
    // The bar was checked before the text is taken, because ShowStatusMessage would otherwise
    // return false with the notice already taken.
    const std::string text = browser->TakeLibraryNoticeText();
    CLOG("gui", CLog::kNotice, "Library notice shown: ", text);
    ShowStatusMessage(text, kLibraryNoticeMs);
}

// Uses sdk.log.conf from the desktop when it exists and loads, and the default configuration
// otherwise. The output file is opened last, and its failure is reported instead of the success
// message.
void JucedBaseView::ActivateLogs()
{
    std::string configuration;
    const std::string desktop = GetKnownFolderPath(KnownFolder::Desktop);
    std::error_code error;
    // The error_code overload keeps an unreadable desktop folder from throwing; it simply counts
    // as no file.
    if (!desktop.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(desktop + "/sdk.log.conf"), error))
        configuration = desktop + "/sdk.log.conf";
    CLog& log = CLog::GetInstance();
    if (configuration.empty() || !log.InitLog(configuration))
    {
        log.ApplyConfiguration(LogConfiguration{});
        // The session's log says at least that it was turned on.
        log.SetCategoryLevel("gui", CLog::kNotice);
    }
    if (!log.SetOutputFile(std::string(kProductName) + "_Log.txt"))
    {
        // The user asked for a log: a file that cannot be written (a
        // read-only home) is said where they asked, not claimed as on.
        const std::string text = "The session's log cannot be written in " + CLog::GetLogFolder();
        CLOG("gui", CLog::kError, text);
        ShowStatusMessage(text);
        return;
    }
    CLOG("gui", CLog::kNotice, "Activate Logs for this session");
    ShowStatusMessage("Logs activated on this session.");
}

} // namespace Corvane::WrapperLib
