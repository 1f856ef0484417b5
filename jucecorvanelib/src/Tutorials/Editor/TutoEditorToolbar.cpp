/*
 * Runs the strip of buttons above the tutorial editor, where a menu, a name prompt and a delete
 * prompt share the same space and SetMode swaps them. Clicks and menu choices end in calls on the
 * controller, which does the file work, while TutorialAction supplies the tutorial list and plays
 * tutorials. Parsing runs an external program: ParseTutorials saves, backs up, starts the process
 * and pauses the editing, a waiter thread reads the output, and FinishParse, posted back to the
 * message thread, reloads the tutorials or restores the backup. The waiter holds a plain pointer
 * to the process, so it must be joined before mParser is released.
 */
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorToolbar.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Tutorials/Editor/ContentWindow.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/resources/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
namespace fs = std::filesystem;

// A tutorial file is a few hundred kilobytes at most.
constexpr std::uint64_t kMaxTutorialBytes = 64ull * 1024 * 1024;

std::string Text(const juce::String& text)
{
    return text.toStdString();
}

// Counts the files directly in the folder. One that cannot be opened gives 0, which FinishParse
// takes as a run that wrote nothing. The error_code forms keep a failure from throwing on the
// message thread.
std::size_t CountRegularFiles(const std::string& folder)
{
    std::error_code error;
    std::size_t count = 0;
    fs::directory_iterator it(folder, error);
    if (error)
        return 0;
    for (const fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        if (it->is_regular_file(error))
            ++count;
    }
    return count;
}
} // namespace

TutoEditorToolbar::TutoEditorToolbar(TutoEditorController* controller, ContentWindow* content)
    : mController(controller), mContent(content)
{
    mMenuButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
    mMigrationButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008B8B));
    mSaveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    // A component only refers to its look and feel, so the destructor has to take mLook away from
    // these buttons again.
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(&mLook);
    mNameLabel.setJustificationType(juce::Justification::centred);
    mStatusLabel.setJustificationType(juce::Justification::centred);
    mStatusLabel.setColour(juce::Label::textColourId, juce::Colour(0xFFFFB347));
    // addChildComponent adds a child without showing it; SetMode or SetStatus brings it up when
    // needed.
    addChildComponent(mStatusLabel);
    addAndMakeVisible(mMenuButton);
    addChildComponent(mMigrationButton);
    // Migration is offered only in skin mode, and several menu choices hide the button later.
    mMigrationButton.setVisible(mController != nullptr && mController->IsSkinMode());
    addAndMakeVisible(mNameLabel);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mSaveButton, &mTitlePrompt, &mTitleField,
                                                                       &mTitleSave, &mCancel, &mExistsLabel, &mYes,
                                                                       &mNo, &mDeletePrompt})
        addChildComponent(*c);
    for (juce::TextButton* button :
         {&mMenuButton, &mSaveButton, &mTitleSave, &mCancel, &mYes, &mNo, &mMigrationButton})
        button->addListener(this);
}

TutoEditorToolbar::~TutoEditorToolbar()
{
    // The controller outlives the window: it must not stay paused.
    if (mParsing && mController != nullptr)
        mController->PauseEdits({});
    // The thread is joined here because destroying a std::thread that is still joinable ends the
    // program.
    StopParser();
    mParseDialog.reset();
    for (juce::TextButton* button :
         {&mMenuButton, &mSaveButton, &mTitleSave, &mCancel, &mYes, &mNo, &mMigrationButton})
        button->removeListener(this);
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(nullptr);
}

// Leaves no process and no waiter behind, and may be called when nothing runs. The order matters:
// the kill ends the output the waiter is reading, the join then returns, and only after that is
// the process object released, which the waiter uses until its end.
void TutoEditorToolbar::StopParser()
{
    // Closing the editor ends a parser still running rather than waiting for it.
    if (mParser != nullptr && mParser->isRunning())
        mParser->kill();
    if (mWaiter.joinable())
        mWaiter.join();
    mParser.reset();
}

void TutoEditorToolbar::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

// The prompts overlap the buttons on purpose, as SetMode shows one group at a time.
void TutoEditorToolbar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Menu and save button take a fifth of the width each and the name gets the middle: at a width
    // of 1000 they lie at 0 and 800, 200 wide, with the name from 200 to 800.
    const int c = w / 5;
    mMenuButton.setBounds(0, 0, c, h);
    mMigrationButton.setBounds(c + 5, 0, c, h);
    // A status line takes the lower half under the tutorial's name.
    const bool status = !mStatusLabel.getText().isEmpty();
    mNameLabel.setBounds(c, 0, w - 2 * c, status ? h / 2 : h);
    // The height is h - h / 2 so that an odd pixel is not lost: 41 splits into 20 for the name and
    // 21 for the status.
    mStatusLabel.setBounds(c, h / 2, w - 2 * c, h - h / 2);
    mSaveButton.setBounds(w - c, 0, c, h);
    mTitlePrompt.setBounds(10, 0, 200, h);
    mTitleField.setBounds(200, 0, 200, h);
    mTitleSave.setBounds(400, 0, c, h);
    mCancel.setBounds(400 + c, 0, c, h);
    mExistsLabel.setBounds(10, 0, 200, h);
    mDeletePrompt.setBounds(10, 0, 200, h);
    mYes.setBounds(200, 0, c, h);
    mNo.setBounds(200 + c, 0, c, h);
}

// Shows a line under the tutorial's name, or removes it when the text is empty.
void TutoEditorToolbar::SetStatus(const std::string& text)
{
    mStatusLabel.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    // While a prompt hides the name the status stays hidden too. Its text is kept, and SetMode
    // shows it on the way back to mode 0.
    mStatusLabel.setVisible(!text.empty() && mNameLabel.isVisible());
    // The height of the name label depends on whether there is a status text, so the layout is
    // done again.
    resized();
}

// Saves and shows the reason when that fails. RunTuto and ParseTutorials go on only when the
// result is true.
bool TutoEditorToolbar::Save()
{
    if (mController == nullptr)
        return false;
    const bool saved = mController->SaveTuto();
    SetStatus(saved ? std::string() : "Not saved: " + mController->GetLastSaveError());
    return saved;
}

// Disables the editor's controls for the length of a parse and gives them back afterwards. Calls
// must alternate: a second false before a true would record the controls as disabled, and they
// would stay so.
void TutoEditorToolbar::SetEditingEnabled(bool enabled)
{
    if (!enabled)
    {
        // Each control gets back the state it had, not a blanket "on".
        mPausedControls.clear();
        std::vector<juce::Component*> controls{&mMenuButton, &mSaveButton, &mMigrationButton};
        // The toolbar is itself a child of the content window; it is passed over because its
        // buttons are listed above.
        if (mContent != nullptr)
            for (juce::Component* child : mContent->getChildren())
                if (child != this)
                    controls.push_back(child);
        for (juce::Component* control : controls)
        {
            // The state has to be read before the control is disabled in the next line.
            mPausedControls.emplace_back(control, control->isEnabled());
            control->setEnabled(false);
        }
        return;
    }
    for (auto& [control, wasEnabled] : mPausedControls)
        if (control != nullptr)
            control->setEnabled(wasEnabled);
    mPausedControls.clear();
}

// Mode 0 is normal editing, 1 asks for a name and 2 asks whether to delete. The step editor, its
// viewport and the step list show only in mode 0. The migration button and the "exists" label are
// not handled here, so callers set them on their own.
void TutoEditorToolbar::SetMode(int mode)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mMenuButton, &mNameLabel, &mSaveButton})
        c->setVisible(mode == 0);
    mStatusLabel.setVisible(mode == 0 && !mStatusLabel.getText().isEmpty());
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mTitlePrompt, &mTitleField, &mTitleSave, &mCancel})
        c->setVisible(mode == 1);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mYes, &mNo, &mDeletePrompt})
        c->setVisible(mode == 2);
    if (mContent != nullptr)
    {
        mContent->GetStepEditor().setVisible(mode == 0);
        mContent->GetStepViewport().setVisible(mode == 0);
        mContent->GetStepList().setVisible(mode == 0);
    }
}

void TutoEditorToolbar::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    if (button == &mMenuButton)
        ShowMenu();
    else if (button == &mSaveButton)
        Save();
    else if (button == &mTitleSave)
        SaveTitle();
    else if (button == &mCancel)
    {
        // Without this, a cancelled "Duplicate" would leave its mark behind.
        mDuplicate = false;
        SetMode(0);
        mExistsLabel.setVisible(false);
    }
    else if (button == &mYes)
    {
        mController->DeleteTuto();
        mNameLabel.setText({}, juce::dontSendNotification);
        SetMode(0);
    }
    else if (button == &mNo)
        SetMode(0);
    else if (button == &mMigrationButton)
        RunMigration();
}

void TutoEditorToolbar::ShowMenu()
{
    juce::PopupMenu menu;
    menu.addItem(kNew, "New");
    menu.addItem(kDuplicate, "Duplicate");
    juce::PopupMenu load;
    if (TutorialAction* action = mController->GetTutorialAction())
    {
        // Tutorials get consecutive ids from kFirstTutorial on, in list order, and
        // HandleMenuResult subtracts that base to find the name again.
        int id = kFirstTutorial;
        for (const std::string& name : action->GetTutoNames())
            load.addItem(id++, juce::String::fromUTF8(name.c_str()));
    }
    menu.addSubMenu("Load", load);
    menu.addSeparator();
    menu.addItem(kParse, "Parse Google Docs");
    menu.addSeparator();
    menu.addItem(kDelete, "Delete");
    menu.addItem(kExport, "Export");
    menu.addItem(kExportAll, "Export All");
    menu.addSeparator();
    menu.addItem(kRun, "Run Tuto");
    // The menu's answer comes through a callback, and the toolbar may be gone by then; the
    // SafePointer turns null in that case.
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    MenuRunner::Show(menu,
                     juce::PopupMenu::Options().withTargetComponent(&mMenuButton).withMinimumWidth(mMenuButton.getWidth()),
                     [self](int id) {
                         if (self != nullptr)
                             self->HandleMenuResult(id);
                     });
}

void TutoEditorToolbar::HandleMenuResult(int id)
{
    // JUCE reports 0 when a menu is closed without a choice.
    if (id == 0 || mController == nullptr)
        return;
    switch (id)
    {
        case kNew:
        case kDuplicate:
            mMigrationButton.setVisible(false);
            SetMode(1);
            // SaveTitle reads this once the name has been typed, so "New" has to set it to false
            // just as "Duplicate" sets it to true.
            mDuplicate = id == kDuplicate;
            return;
        case kDelete:
            SetMode(2);
            return;
        case kExport:
        case kExportAll:
            ChooseExportFolder(id == kExportAll);
            return;
        case kRun:
            RunTuto();
            return;
        case kParse:
            OpenParseDialog();
            return;
        default:
            break;
    }
    if (id < kFirstTutorial)
        return;
    // The third tutorial has the id kFirstTutorial + 2 and so the index 2.
    const int i = id - kFirstTutorial;
    TutorialAction* action = mController->GetTutorialAction();
    const std::vector<std::string> names = action != nullptr ? action->GetTutoNames() : std::vector<std::string>();
    // The list is fetched anew and may have become shorter since the menu was built, so the index
    // is checked before use.
    if (static_cast<std::size_t>(i) >= names.size())
    {
        CLOG("TutoEditor", CLog::kError, "[ButtonClicked] id ", i, " not found");
        return;
    }
    const std::string name = names[static_cast<std::size_t>(i)];
    mController->LoadTutoFromName(name);
    mNameLabel.setText(juce::String::fromUTF8(name.c_str()), juce::dontSendNotification);
    mSaveButton.setVisible(true);
    mMigrationButton.setVisible(false);
}

// Asks for a folder and exports into it from the chooser's callback. A cancelled choice arrives as
// an empty array, and nothing is exported.
void TutoEditorToolbar::ChooseExportFolder(bool all)
{
    FileNavigator::Request request;
    request.mode = FileNavigator::Mode::kFolder;
    request.title = all ? "Export all tutorials into: " : "Export current tutorial into: ";
    request.initialLocation = juce::File::getCurrentWorkingDirectory();
    request.patterns = "*";
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    FileNavigator::ShowChooser(
        request,
        [self, all](const juce::Array<juce::File>& chosen) {
            if (self == nullptr || chosen.isEmpty() || self->mController == nullptr)
                return;
            self->mController->ExportTutorials(chosen.getFirst().getFullPathName().toStdString(), all);
        },
        mChooser);
}

// Plays the tutorial being edited: save it, read the list again, find the file in it and load it
// by its position.
void TutoEditorToolbar::RunTuto()
{
    TutorialAction* action = mController->GetTutorialAction();
    if (!mController->IsTutoOpen() || action == nullptr)
        return;
    // Running would show the file's old steps, not the ones being edited.
    if (!Save())
        return;
    if (DeclarativeUI::UIBuilder* builder = mController->GetBuilder())
        action->ReloadTutorials(builder->GetContext());
    // The list was read again: the open tutorial's place in it is looked up anew.
    const std::vector<Tutorial>& tutorials = action->GetTutorials();
    // The path identifies the tutorial, since its position may have changed with the reload above.
    const std::string& path = mController->GetTutoPath();
    const auto found = std::find_if(tutorials.begin(), tutorials.end(), [&path](const Tutorial& t) { return t.path == path; });
    if (found == tutorials.end())
    {
        CLOG("TutoEditor", CLog::kWarning, "[RunTuto] ", path, " is not in the tutorial list");
        return;
    }
    action->CloseTuto();
    action->LoadTuto(static_cast<int>(found - tutorials.begin()));
}

// Handles the name prompt for both "New" and "Duplicate". The prompt closes only after the
// tutorial has been created; until then the author can correct the name or cancel.
void TutoEditorToolbar::SaveTitle()
{
    const std::string name = Text(mTitleField.getText());
    if (!HasOnlyAllowedNameCharacters(name))
    {
        // The message takes the place of the typed text, and false keeps the field from announcing
        // it as a change.
        mTitleField.setText("Wrong character in tutorial name !", false);
        return;
    }
    if (!mController->CreateTuto(name, mDuplicate))
    {
        mExistsLabel.setVisible(true);
        return;
    }
    // CreateTuto has already opened the new tutorial, so the label only has to follow.
    mNameLabel.setText(juce::String::fromUTF8(name.c_str()), juce::dontSendNotification);
    mDuplicate = false;
    SetMode(0);
    mExistsLabel.setVisible(false);
}

// Opens the dialog for a parse, ending a run that is still going on first.
void TutoEditorToolbar::OpenParseDialog()
{
    StopParser();
    // StopParser ends the process but does not touch the pause, so the editing is released here,
    // in the same three steps as in FinishParse.
    if (mParsing)
    {
        mController->PauseEdits({});
        SetEditingEnabled(true);
        SetStatus({});
    }
    mParsing = false;
    mParseDialog = std::make_unique<CorvaneDialog>("TEST", 500, 150, this, true);
    mParseDialog->windowTitle = "Parse Tutorials from Google Docs";
    mParseDialog->SetDescription("WARNING ! Parsing tutorials from Google Docs will erase the current ones, hence "
                                 "deleting zones and linked presets. A backup will be created in the tutorial root "
                                 "folder.",
                                 -1);
    mParseDialog->AddTextEditor("tuto_id", "Tuto ID", "Tuto ID", 75, 150, [](CorvaneDialog&) { return true; });
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    mParseDialog->AddButton("Parse", [self](CorvaneDialog& dialog) {
        return self != nullptr && self->ParseTutorials(dialog);
    });
    mParseDialog->ShowModal();
}

std::string TutoEditorToolbar::ParserFolder()
{
    const std::string root = Resources::GetUserDataRoot();
    // An empty root is passed on as empty; otherwise the result would be "parse_tuto/", relative
    // to the working directory.
    return root.empty() ? std::string() : root + "parse_tuto/";
}

std::string TutoEditorToolbar::ParserOutputFolder()
{
    return Resources::GetInstance().GetResourcesFolder() + "gui_xml/tutorials/";
}

// Accepts a program only if it is a regular file that belongs to the effective user, who may
// execute it, and that neither group nor others may write to.
bool TutoEditorToolbar::IsTrustedProgram(const std::string& path)
{
    struct stat info
    {
    };
    // lstat looks at the entry itself, so a symbolic link is refused instead of followed.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // With the right owner, mode 0755 passes; 0775 fails because the group may write, and 0644
    // because the owner may not execute.
    return info.st_uid == ::geteuid() && (info.st_mode & S_IXUSR) != 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Checks the input, saves and backs up the tutorials, then starts the parser and returns at once;
// FinishParse does the rest when the run has ended. The checks come first, so a refusal moves no
// file.
bool TutoEditorToolbar::ParseTutorials(CorvaneDialog& dialog)
{
    if (mParsing || mController == nullptr)
        return false;
    // The typed values are collected before the id is read from them.
    dialog.CollectValues();
    const std::string id = dialog.GetAttributeValue("tuto_id");
    if (id.empty())
    {
        dialog.SetDescription("Error parsing the tutorial (internal).", -1);
        return false;
    }
    const std::string folder = ParserFolder();
    std::error_code error;
    // symlink_status asks about the entry itself, so a link counts as present even if its target
    // is gone.
    if (folder.empty() || !fs::exists(fs::symlink_status(folder, error)))
    {
        dialog.SetDescription("The parser hasn't been found in : " + folder, -1);
        return false;
    }
    const std::string program = folder + "parse_tuto";
    if (!IsTrustedProgram(program))
    {
        dialog.SetDescription("The parser at " + program + " is not owned by you or is writable by others", -1);
        return false;
    }
    const std::string output = ParserOutputFolder();
    // The open tutorial's edits go to its file first: the run may replace it,
    // and what it writes is never written over afterwards. Edits that cannot
    // be saved would be lost to the run: it does not start.
    if (mController->IsTutoOpen() && !Save())
    {
        dialog.SetDescription("The open tutorial could not be saved, so the parse would lose its edits: " +
                                  mController->GetLastSaveError(),
                              -1);
        return false;
    }
    // The backup follows the save, so it holds the latest edits. Its path travels with the run to
    // FinishParse, which restores from it if needed.
    const std::string backup = mController->BackupTutorials();
    // Set before the start, because FinishParse reads it on the failure path below as well.
    mRunningDialog = &dialog;

    // Each argument is its own array element, so an id or a path with spaces stays in one piece
    // without quoting.
    juce::StringArray arguments;
    for (const std::string& argument : {program, std::string("-id"), id, std::string("-o"), output,
                                        std::string("-token"), folder + "token.json"})
        arguments.add(juce::String::fromUTF8(argument.c_str()));
    mParser = std::make_unique<juce::ChildProcess>();
    if (!mParser->start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        CLOG("TutoEditor", CLog::kError, "[ParseTutorials] could not start ", program);
        mParser.reset();
        // Passing false skips the look at the output folder and goes straight to restoring the
        // backup.
        FinishParse(false, backup);
        return false;
    }
    mParsing = true;
    // Nothing edited during the run could be kept: the folder is being replaced.
    mController->PauseEdits("The tutorials are being parsed: editing waits until the run has ended.");
    SetEditingEnabled(false);
    SetStatus(mController->GetPauseReason());
    dialog.SetDescription("Parsing\xe2\x80\xa6", -1);
    // The dialog stays open during the run, and its "Parse" button is disabled until FinishParse
    // enables it again.
    if (dialog.GetButtonCount() > 0)
        dialog.GetButton(0).setEnabled(false);
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    // The waiter uses this plain pointer. It stays valid because StopParser and FinishParse both
    // join the thread before they reset mParser.
    juce::ChildProcess* parser = mParser.get();
    // The lambda is mutable so that it can move self on into the message it posts.
    mWaiter = std::thread([self = std::move(self), parser, backup]() mutable {
        // Reading to the end keeps a talkative parser from blocking on a full pipe.
        const juce::String said = parser->readAllProcessOutput();
        // With -1 the wait has no time limit; only the end of the process or a kill ends it.
        parser->waitForProcessToFinish(-1);
        const juce::uint32 code = parser->getExitCode();
        // Components belong to the message thread, so the result is handed over there, and self is
        // tested there too.
        juce::MessageManager::callAsync([self = std::move(self), backup, said, code] {
            if (self == nullptr)
                return;
            // The exit code is only logged. Whether the run succeeded is decided in FinishParse by
            // the files it finds.
            if (code != 0)
                CLOG("TutoEditor", CLog::kWarning, "[ParseTutorials] the parser ended with ", code, ": ",
                     said.toStdString());
            self->FinishParse(true, backup);
        });
    });
    // The result is false on each path, even after a successful start; FinishParse hides the
    // dialog when tutorials have arrived.
    return false;
}

// Ends a run on the message thread: clean up, release the editing, then either show the new
// tutorials or bring the old ones back. The value ran is false when the process could not be
// started.
void TutoEditorToolbar::FinishParse(bool ran, const std::string& backup)
{
    // Posting this call is the last thing the waiter does, so the join is short. After a failed
    // start there is no thread to join.
    if (mWaiter.joinable())
        mWaiter.join();
    mParser.reset();
    mParsing = false;
    // The pause is lifted before a tutorial is loaded below, so that loading meets the controller
    // in its normal state, with the former selection mode restored.
    mController->PauseEdits({});
    SetEditingEnabled(true);
    SetStatus({});
    CorvaneDialog* dialog = mRunningDialog.getComponent();
    // The pointer is cleared so that a later run starts without this dialog; the local copy may be
    // null if the dialog has been closed meanwhile.
    mRunningDialog = nullptr;
    if (dialog != nullptr && dialog->GetButtonCount() > 0)
        dialog->GetButton(0).setEnabled(true);
    // A single file in the output folder counts as success.
    if (ran && CountRegularFiles(ParserOutputFolder()) > 0)
    {
        if (dialog != nullptr)
            dialog->SetDescription("Tutorials successfully parsed", -1);
        TutorialAction* action = mController->GetTutorialAction();
        // The list is read again before the open tutorial is, so that both reflect the files just
        // written.
        if (action != nullptr && mController->GetBuilder() != nullptr)
            action->ReloadTutorials(mController->GetBuilder()->GetContext());
        // A tutorial the run regenerated is shown as the parser wrote it; one
        // it did not write stays open, its last save in the backup.
        const std::string open = mController->GetTutoPath();
        std::error_code error;
        if (mController->IsTutoOpen() && !open.empty() && fs::is_regular_file(open, error))
            mController->LoadTutoFromPath(open);
        else if (mController->IsTutoOpen() && !open.empty())
            SetStatus("The run did not write " + fs::path(open).filename().string() + ": its last save is in " +
                      backup);
        if (dialog != nullptr)
            dialog->Hide();
        return;
    }
    // The run wrote nothing: the tutorials it would have replaced come back.
    if (!backup.empty())
        mController->RestoreBackup(backup);
    if (dialog != nullptr)
        dialog->SetDescription("Error parsing the tutorial, no file were generated. Check the Tuto ID.", -1);
}

// Opens the tutorials one after the other, anchors the zones of each step, writes them into the
// document and saves it. A tutorial that cannot be read or saved does not stop the rest.
void TutoEditorToolbar::RunMigration()
{
    TutorialAction* action = mController != nullptr ? mController->GetTutorialAction() : nullptr;
    if (action == nullptr)
        return;
    std::string notSaved;
    for (const std::string& name : action->GetTutoNames())
    {
        CLOG("gui", CLog::kInfo, "Migration", "Start migrating tuto: ", name);
        // The tutorial is opened in the action and in the controller, and both move through the
        // steps together, so zones are anchored while the same step is current in both.
        action->LoadTuto(action->GetTutoIdFromName(name));
        mController->LoadTutoFromName(name);
        const std::string& path = mController->GetTutoPath();
        if (ReadFileToString(path, kMaxTutorialBytes).empty())
        {
            CLOG("gui", CLog::kWarning, "Migration", "Can not read tuto file: ", path);
            action->CloseTuto();
            // The action is closed before moving on, so the next tutorial starts with none
            // running.
            continue;
        }
        const auto& steps = mController->GetSteps();
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            if (i > 0)
            {
                // GoToStep takes a distance: it gets 1 for each step after the first, which needs
                // no move because loading starts there.
                action->GoToStep(1);
                mController->SelectStep(steps[i]->index);
            }
            // AnchorZones covers only the zones the overlay holds at the moment. Each step is
            // therefore selected, anchored and written in turn, since the save at the end would
            // reach the last one alone.
            mController->AnchorZones();
            if (StepController* step = mController->GetCurrentStep())
                mController->WriteZoneElements(*step);
        }
        action->CloseTuto();
        // The loop goes on after a failed save, and the status line shows the reason of the last
        // failure.
        if (!mController->SaveTuto())
            notSaved = mController->GetLastSaveError();
    }
    SetStatus(notSaved.empty() ? std::string() : "Not saved: " + notSaved);
    CLOG("gui", CLog::kInfo, "Migration", "End migration of all tuto");
    mMigrationButton.setVisible(false);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
