/*
 * Turns button clicks into controller operations that run on its worker. Exports without a file
 * question start at once; the others first go through an asynchronous chooser, and the factory
 * import through a bank menu before that. Answers may arrive after the tab has gone, so each
 * callback holds a weak token and tests it before touching the tab. Import operations take no
 * arguments: their file and bank are left in the controller's fields before the start.
 */
#include "jucecorvanelib/src/sounddesigner/TabExport.h"

#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/resources/KnownFolders.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// In menu order: item id 1 is index 0 and id 2 is index 1. ShowBankMenu and the range test in
// buttonClicked both depend on there being two entries.
const char* const kBankNames[] = {"Factory", "Vintage Factory"};

/** A host's working folder is arbitrary: choosers start at home. */
juce::File ChooserStart()
{
    // Without a known home folder the current working directory is the fallback.
    const std::string home = GetHomeFolder();
    return home.empty() ? juce::File::getCurrentWorkingDirectory() : juce::File(home);
}
} // namespace

TabExport::TabExport(SoundDesignerModeController& owner) : controller(owner)
{
    folderLabel.setText("Export Folder: " + juce::String(controller.ReadExportFolder()), juce::dontSendNotification);
    folderLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(folderLabel);
    // GetButton walks the same list, so a new button has to be added in both places to be styled,
    // heard and found.
    for (juce::TextButton* button : {&exportCsv, &exportComments, &exportArtists, &spellIssues, &importFactory,
                                     &importDefault, &importComments, &exportAllParams, &exportDiff, &selectFolder})
    {
        addAndMakeVisible(*button);
        button->addListener(this);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
        button->setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFFFFFF));
        button->setLookAndFeel(&lookAndFeel);
    }
    actionsLabel.setLookAndFeel(&lookAndFeel);
    addAndMakeVisible(actionsLabel);
}

TabExport::~TabExport()
{
    // Dropping the chooser first ends its use before the rest of the tab is dismantled. The
    // children then let go of lookAndFeel, which is a member of this tab, before any member is
    // destroyed.
    chooser.reset();
    for (juce::Component* child : getChildren())
        child->setLookAndFeel(nullptr);
}

// The text must match the whole label, including the line break in the two comparison buttons. An
// unknown text asserts in debug builds and otherwise yields exportCsv, so the reference is always
// valid.
juce::TextButton& TabExport::GetButton(const juce::String& text)
{
    for (juce::TextButton* button : {&exportCsv, &exportComments, &exportArtists, &spellIssues, &importFactory,
                                     &importDefault, &importComments, &exportAllParams, &exportDiff, &selectFolder})
    {
        if (button->getButtonText() == text)
            return *button;
    }
    jassertfalse;
    return exportCsv;
}

void TabExport::paint(juce::Graphics& g)
{
    g.fillAll(background);
}

void TabExport::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A grid of six columns and sixteen rows. At 1200 by 800 a cell is 200 by 50, so exportCsv
    // starts at x 400 and spellIssues ends at the right edge.
    const int c = w / 6;
    const int b = h / 16;
    folderLabel.setBounds(0, 0, w / 2, h / 32);
    selectFolder.setBounds(w / 2, 0, w / 2, h / 32);
    exportCsv.setBounds(2 * c, b, c, b);
    exportComments.setBounds(3 * c, b, c, b);
    exportArtists.setBounds(4 * c, b, c, b);
    spellIssues.setBounds(5 * c, b, c, b);
    importDefault.setBounds(0, 3 * b, c, b);
    importFactory.setBounds(c, 3 * b, c, b);
    importComments.setBounds(3 * c, 3 * b, c, b);
    // Sits just above the row of buttons it describes: with b at 50 it runs from y 213 to 238, and
    // the buttons start at 250.
    actionsLabel.setBounds(0, 5 * b - (3 * b) / 4, w / 2, b / 2);
    exportAllParams.setBounds(0, 5 * b, c, b);
    exportDiff.setBounds(c, 5 * b, c, b);
}

void TabExport::Start(void (SoundDesignerModeController::*operation)())
{
    // The task captures the controller and not this tab, so the worker never reaches into a
    // component.
    SoundDesignerModeController* target = &controller;
    controller.RunTask([target, operation] { (target->*operation)(); }, true);
}

void TabExport::LaunchChooser(ChooserKind kind, const juce::String& title, const juce::File& initial,
                              const juce::String& pattern, ChooserDone done)
{
    int flags = 0;
    switch (kind)
    {
    case ChooserKind::OpenFile:
        flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        break;
    case ChooserKind::SaveFile:
        flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                juce::FileBrowserComponent::warnAboutOverwriting;
        break;
    case ChooserKind::Directory:
        flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
        break;
    }
    // The member keeps the chooser alive while its dialog is open, as launchAsync returns at once.
    // A new launch replaces the previous chooser.
    chooser = std::make_unique<juce::FileChooser>(title, initial, pattern);
    chooser->launchAsync(flags, [done = std::move(done)](const juce::FileChooser& shown) { done(shown.getResult()); });
}

void TabExport::ShowBankMenu(juce::Component& button, std::function<void(int)> done)
{
    juce::PopupMenu menu;
    menu.addItem(1, kBankNames[0]);
    menu.addItem(2, kBankNames[1]);
    // Item ids start at 1 because the menu reports 0 when it is dismissed.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&button),
                       [done = std::move(done)](int result) { done(result); });
}

void TabExport::StartComparison(bool diff)
{
    // The mode picks the suggested name inside the export folder, so the full table and the diff
    // do not propose the same file.
    const juce::File initial =
        juce::File(controller.ReadExportFolder()).getChildFile(diff ? "presets_diff.csv" : "presets.csv");
    std::weak_ptr<bool> token = alive;
    LaunchChooser(ChooserKind::SaveFile, "Export params to...", initial, "*.csv",
                  [this, token, diff](const juce::File& file) {
                      // The token comes first: once it has expired, this must not be used. A
                      // default File means the dialog was cancelled.
                      if (token.expired() || file == juce::File())
                          return;
                      SoundDesignerModeController* target = &controller;
                      // The path is copied into a std::string for the task, since the File
                      // reference belongs to the dialog's callback.
                      const std::string path = file.getFullPathName().toStdString();
                      controller.RunTask([target, path, diff] { target->ExportPresetComparison(path, diff); }, true);
                  });
}

void TabExport::buttonClicked(juce::Button* button)
{
    std::weak_ptr<bool> token = alive;
    if (button == &exportCsv)
        Start(&SoundDesignerModeController::ExportPresetsToCsv);
    else if (button == &exportComments)
        Start(&SoundDesignerModeController::ExportComments);
    else if (button == &exportArtists)
        Start(&SoundDesignerModeController::ExportArtists);
    else if (button == &spellIssues)
        Start(&SoundDesignerModeController::ExportSpellIssues);
    else if (button == &importDefault || button == &importComments)
    {
        // Both imports ask for one file and differ only in the dialog title and the operation
        // started.
        const bool comments = button == &importComments;
        LaunchChooser(ChooserKind::OpenFile, comments ? "Choose the comments file..." : "Choose a exported file...",
                      ChooserStart(), "*", [this, token, comments](const juce::File& file) {
                          if (token.expired() || file == juce::File())
                              return;
                          // Set before Start, because the operation takes no arguments and the
                          // file reaches it through the controller.
                          controller.importFilePath = file.getFullPathName().toStdString();
                          Start(comments ? &SoundDesignerModeController::ImportComments
                                         : &SoundDesignerModeController::ImportAsDefaultBank);
                      });
    }
    else if (button == &importFactory)
    {
        ShowBankMenu(importFactory, [this, token](int result) {
            // Only ids 1 and 2 index the bank names; 0 means no choice. For example, 2 selects
            // "Vintage Factory".
            if (token.expired() || result < 1 || result > 2)
                return;
            const std::string bank = kBankNames[result - 1];
            LaunchChooser(ChooserKind::OpenFile, "Choose an exported file...", ChooserStart(), "*",
                          [this, token, bank](const juce::File& file) {
                              if (token.expired() || file == juce::File())
                                  return;
                              controller.importFilePath = file.getFullPathName().toStdString();
                              // The bank is stored only once a file is chosen, so cancelling the
                              // dialog leaves the controller's previous bank and file unchanged.
                              controller.importBankName = bank;
                              Start(&SoundDesignerModeController::ImportAsFactoryBank);
                          });
        });
    }
    else if (button == &exportAllParams || button == &exportDiff)
        StartComparison(button == &exportDiff);
    else if (button == &selectFolder)
    {
        LaunchChooser(ChooserKind::Directory, "Choose a directory...", ChooserStart(), "*",
                      [this, token](const juce::File& file) {
                          // A cancelled dialog gives a default File, whose path is empty; reading
                          // it does not touch the tab, so it may precede the token test.
                          const juce::String path = file.getFullPathName();
                          if (token.expired() || path.isEmpty())
                              return;
                          folderLabel.setText("Export path: " + path, juce::dontSendNotification);
                          controller.SetExportFolder(path.toStdString());
                      });
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
