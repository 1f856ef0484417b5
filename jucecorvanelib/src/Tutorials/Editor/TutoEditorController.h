#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/Editor/ComponentSlot.h"
#include "jucecorvanelib/src/Tutorials/Editor/SelectionMode.h"
#include "jucecorvanelib/src/Tutorials/Editor/StepController.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoCompObserver.h"

#include "basictools/xml/XmlDocument.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class ISpellChecker;
class TutorialAction;
class TutoZoneSelection;

namespace DeclarativeUI
{
class UIBuilder;
}

namespace TutoEditor
{

/** The model and commands of the tutorial authoring editor: the open
    tutorial (its file, its document, its steps), the current step, the
    selection mode with the highlights it puts on GUI components, the
    component slots filled by clicks in the running GUI, the zone overlay's
    working copy of the current step's zones, the tutorial files (open,
    create, duplicate, save, delete, back up, export), a step's preloaded
    preset and the spelling of step texts.

    Files are split by duty: TutoEditorController.cpp (construction, loading
    and steps), TutoEditorControllerSelection.cpp (clicks, highlights, slots,
    zone anchoring, spelling), TutoEditorControllerFiles.cpp (saving and the
    file operations). Message thread only. */
class TutoEditorController : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::uint8_t kNoTutorial = 255;
    static constexpr std::size_t kSlotCount = 6;
    using Clock = std::function<std::tm()>;

    /** Finds the English dictionary in the resources, else in the system
        folder; without one there is no spell checker. */
    TutoEditorController(IPresetManager* presetManager, TutorialAction* tutorialAction,
                         TutoZoneSelection* zoneOverlay, DeclarativeUI::UIBuilder* builder, bool skinMode,
                         const std::string& systemDictionaryFolder = "/usr/share/hunspell/");
    ~TutoEditorController() override;

    // -- Loading and steps (TutoEditorController.cpp) ---------------------------------------
    /** Takes the root component and the toolbars and main viewport from the
        builder's named components. */
    void InitAfterAllGUILoaded() override;
    void LoadTutoFromName(const std::string& name);
    void LoadTutoFromPath(const std::string& path);
    /** A new step after the current one, which it becomes. */
    void AddStep();
    void SelectStep(std::int32_t index);
    void RemoveStep(std::int32_t index);
    /** Swaps the current step with the one before (-1) or after (+1) it, in
        the list and in the document; false when there is none there. */
    bool MoveCurrentStep(int direction);
    /** Tells every observer that the tutorial or its current step changed. */
    void NotifyObservers() { Notify(); }
    void AddObserver(TutoCompObserver* observer);
    void RemoveObserver(TutoCompObserver* observer);

    // -- Selection (TutoEditorControllerSelection.cpp) -------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    /** The highlights and the overlay's visibility of the selection mode. */
    void ApplySelectionMode();
    /** The highlighted components and slots of the current step's lists. */
    void RefreshStepComponents();
    void SetComponentState(const std::string& name, std::int32_t state);
    DeclarativeUI::SmartComponent* GetSlotComponent(std::int32_t slot) const;
    /** Attaches each zone of the overlay to a toolbar, the main viewport or
        its named parent, with its offset from it; then into the current step. */
    void AnchorZones();
    /** Appends "<word> -> <suggestion> ..." per misspelt word to the warnings. */
    void CheckSpelling(const std::string& text);

    // -- Files (TutoEditorControllerFiles.cpp) ----------------------------------------------
    /** Anchors the zones, writes every step and prints the document over the
        tutorial file; false when the file has gone or cannot be written, or
        while edits are paused, with the reason in GetLastSaveError. */
    bool SaveTuto();
    /** Why the last SaveTuto failed; "" after a save that worked. */
    const std::string& GetLastSaveError() const { return mLastSaveError; }
    /** While the tutorials folder is being replaced: every edit and save is
        refused for that reason (the toolbar shows it) and the selection
        mode is set aside; an empty reason ends the pause and brings the
        mode back. */
    void PauseEdits(const std::string& reason);
    bool AreEditsPaused() const { return !mPauseReason.empty(); }
    const std::string& GetPauseReason() const { return mPauseReason; }
    /** Replaces the zone elements of the step's element by its zones. */
    void WriteZoneElements(StepController& step);
    /** Moves the tutorial files into a new "tutorials_backup_<stamp>"
        folder beside the tutorials folder; that folder, or "" when nothing
        was moved (a missing tutorials folder is created). */
    std::string BackupTutorials();
    /** Moves a backup's files back into the tutorials folder, never over
        a file there; true when all came back. */
    bool RestoreBackup(const std::string& backupFolder);
    /** The open tutorial (all false) or every tutorial with the tutorial
        presets and a zip of them; the file or folder written, "" on failure. */
    std::string ExportTutorials(const std::string& destination, bool all);
    /** A new tutorial file (or a copy of the open one) in the tutorials
        folder, which then opens; false for an existing or unusable name. */
    bool CreateTuto(const std::string& name, bool duplicate);
    void DeleteTuto();
    /** Saves the current sound as the current step's preset; false (logged,
        nothing changed) when it could not be written. */
    bool SavePreloadedPreset();

    // -- State -----------------------------------------------------------------------------------
    const std::vector<std::unique_ptr<StepController>>& GetSteps() const { return mSteps; }
    StepController* GetCurrentStep() const { return mCurrentStep; }
    SelectionMode GetSelectionMode() const { return mSelectionMode; }
    void SetSelectionMode(SelectionMode mode) { mSelectionMode = mode; }
    std::int32_t GetSelectedSlot() const { return mSelectedSlot; }
    void SetSelectedSlot(std::int32_t slot) { mSelectedSlot = slot; }
    const std::map<std::int32_t, ComponentSlot>& GetComponentSlots() const { return mSlots; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetHighlightedComponents() const { return mHighlighted; }
    const std::vector<std::string>& GetSpellWarnings() const { return mSpellWarnings; }
    void ClearSpellWarnings() { mSpellWarnings.clear(); }
    bool HasSpellChecker() const { return mSpellChecker != nullptr; }
    const std::string& GetTutoPath() const { return mTutoPath; }
    std::uint8_t GetCurrentTutoId() const { return mCurrentTutoId; }
    bool IsTutoOpen() const { return mTutoOpen; }
    bool IsSkinMode() const { return mSkinMode; }
    XmlDocument& GetDocument() { return *mDocument; }
    TutoZoneSelection* GetZoneOverlay() const { return mZoneOverlay; }
    TutorialAction* GetTutorialAction() const { return mTutoAction; }
    DeclarativeUI::UIBuilder* GetBuilder() const { return mBuilder; }
    const std::string& GetTutoPresetSubPath() const { return mTutoPresetSubPath; }
    const std::string& GetTutoPresetFolder() const { return mTutoPresetFolder; }
    /** The time that stamps backups and exports; the local time unless set. */
    void SetClock(Clock clock) { mClock = std::move(clock); }

private:
    void Notify();
    void Renumber();
    /** The overlay's zones into the current step. */
    void StoreOverlayZones();
    /** The current step's zones (none without one) into the overlay. */
    void ShowCurrentZones();
    void SetHighlight(DeclarativeUI::SmartComponent* component, bool on);
    std::string Stamp() const;
    /** The folder's path, or with "_2", "_3" ... when it exists. */
    static std::string FreeFolderName(const std::string& path);

    IPresetManager* mPresetManager = nullptr;
    std::unique_ptr<XmlDocument> mDocument;
    XmlNode* mRoot = nullptr;
    TutorialAction* mTutoAction = nullptr;
    TutoZoneSelection* mZoneOverlay = nullptr;
    std::vector<std::unique_ptr<StepController>> mSteps;
    std::vector<DeclarativeUI::SmartComponent*> mHighlighted;
    std::map<std::int32_t, ComponentSlot> mSlots;
    StepController* mCurrentStep = nullptr;
    std::string mTutoPath;
    std::uint8_t mCurrentTutoId = 0;
    std::vector<std::string> mSpellWarnings;
    std::string mTutoPresetSubPath;
    std::string mTutoPresetFolder;
    bool mTutoOpen = false;
    std::unique_ptr<ISpellChecker> mSpellChecker;
    std::vector<TutoCompObserver*> mObservers;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    SelectionMode mSelectionMode = SelectionMode::None;
    std::int32_t mSelectedSlot = 0;
    DeclarativeUI::SmartComponent* mRootComponent = nullptr;
    DeclarativeUI::SmartComponent* mTopToolbar = nullptr;
    DeclarativeUI::SmartComponent* mMainViewport = nullptr;
    DeclarativeUI::SmartComponent* mBottomToolbar = nullptr;
    bool mSkinMode = false;
    Clock mClock;
    std::string mLastSaveError;
    std::string mPauseReason;
    SelectionMode mModeBeforePause = SelectionMode::None;
};

} // namespace TutoEditor
} // namespace Corvane::JuceCorvaneLib
