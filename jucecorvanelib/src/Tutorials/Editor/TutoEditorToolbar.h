#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace TutoEditor
{
class ContentWindow;
class TutoEditorController;

/** The strip above the tutorial editor's step list: the tutorial menu,
    "Save", "Migration" (skin mode), and the inline forms that name a new
    tutorial or confirm a deletion. It runs the user's tutorial parser as a
    child program off the message thread. Message thread, except the wait
    for the parser. */
class TutoEditorToolbar : public juce::Component, public juce::Button::Listener
{
public:
    enum MenuId
    {
        kNew = 1,
        kDuplicate = 2,
        kDelete = 3,
        kExport = 4,
        kExportAll = 5,
        kRun = 6,
        kParse = 7,
        kFirstTutorial = 8,
    };

    TutoEditorToolbar(TutoEditorController* controller, ContentWindow* content);
    ~TutoEditorToolbar() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    /** 0 normal bar, 1 title entry, 2 delete confirmation. */
    void SetMode(int mode);
    /** The parse dialog's "Parse": starts the parser and keeps the dialog
        open; its end updates the dialog (and closes it on success). */
    bool ParseTutorials(CorvaneDialog& dialog);
    /** The menu's choice (0: dismissed). */
    void HandleMenuResult(int id);
    void RunMigration();

    /** "<user data root>parse_tuto/". */
    static std::string ParserFolder();
    /** "<resources>gui_xml/tutorials/". */
    static std::string ParserOutputFolder();
    /** Whether the program is a regular file of this user, executable, and
        writable by nobody else. */
    static bool IsTrustedProgram(const std::string& path);

    bool IsDuplicate() const { return mDuplicate; }
    bool IsParsing() const { return mParsing; }
    CorvaneDialog* GetParseDialog() const { return mParseDialog.get(); }
    juce::TextButton& GetMenuButton() { return mMenuButton; }
    juce::TextButton& GetMigrationButton() { return mMigrationButton; }
    juce::Label& GetNameLabel() { return mNameLabel; }
    juce::TextButton& GetSaveButton() { return mSaveButton; }
    juce::Label& GetTitlePrompt() { return mTitlePrompt; }
    juce::TextEditor& GetTitleField() { return mTitleField; }
    juce::TextButton& GetTitleSaveButton() { return mTitleSave; }
    juce::TextButton& GetCancelButton() { return mCancel; }
    juce::Label& GetExistsLabel() { return mExistsLabel; }
    juce::TextButton& GetYesButton() { return mYes; }
    juce::TextButton& GetNoButton() { return mNo; }
    juce::Label& GetDeletePrompt() { return mDeletePrompt; }
    /** Why an edit or a save did not happen; empty and hidden when nothing is to be told. */
    juce::Label& GetStatusLabel() { return mStatusLabel; }
    /** Shows the text under the tutorial's name; "" hides it. */
    void SetStatus(const std::string& text);

private:
    void ShowMenu();
    void ChooseExportFolder(bool all);
    void OpenParseDialog();
    void RunTuto();
    void SaveTitle();
    void FinishParse(bool ran, const std::string& backup);
    void StopParser();
    /** Saves the open tutorial; a failure is told in the status line. */
    bool Save();
    /** The commands and the window's step editing, off while a run replaces the folder. */
    void SetEditingEnabled(bool enabled);

    TELookAndFeel mLook;
    TutoEditorController* mController;
    ContentWindow* mContent;
    juce::TextButton mMenuButton{"Menu"};
    juce::TextButton mMigrationButton{"Migration"};
    juce::Label mNameLabel;
    juce::TextButton mSaveButton{"Save"};
    juce::Label mTitlePrompt{{}, "Define the tutorial title:"};
    juce::TextEditor mTitleField;
    juce::TextButton mTitleSave{"Save"};
    juce::TextButton mCancel{"Cancel"};
    juce::Label mExistsLabel{{}, "Name already exists, save under another name."};
    juce::TextButton mYes{"Yes"};
    juce::TextButton mNo{"No"};
    juce::Label mDeletePrompt{{}, "Delete the current tutorial ?"};
    juce::Label mStatusLabel;
    std::unique_ptr<CorvaneDialog> mParseDialog;
    std::unique_ptr<juce::FileChooser> mChooser;
    juce::Colour mBackground{0xFF27272D};
    bool mDuplicate = false;
    bool mParsing = false;
    /** The dialog whose "Parse" started the running parser. */
    juce::Component::SafePointer<CorvaneDialog> mRunningDialog;
    std::unique_ptr<juce::ChildProcess> mParser;
    std::thread mWaiter;
    /** The controls a run switched off, with the state they go back to. */
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, bool>> mPausedControls;
};

} // namespace TutoEditor
} // namespace Corvane::JuceCorvaneLib
