/*
 * Carries out one undo or redo step of a preset load by handing a stored record to the preset
 * manager and following it until it is applied or refused. Apply may be called several times for
 * one step: mApplication remembers the hand-over between calls, and kNotYet asks for another try.
 * Only after the record is applied does the browser select it.
 */
#include "wrapperlib/src/VST3/PresetUndoableChange.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"

namespace Corvane::WrapperLib
{

namespace
{
/** The browser selects the applied preset and notifies its views. */
constexpr std::int32_t kSelectByReference = 3;

std::string MakeName(const JuceCorvaneLib::PresetData& after, std::int32_t part)
{
    if (part < 1)
        return "Preset Load : " + after.id.name;
    // Parts count from 1 and children from 0, so part 2 reads children[1]. With a shorter list the
    // text ends after the colon.
    const auto index = static_cast<std::size_t>(part - 1);
    const std::string partName = index < after.children.size() ? after.children[index].name : std::string();
    return "Preset Load (Part " + std::to_string(part) + ") : " + partName;
}
} // namespace

// The base class is initialised first, so MakeName reads after before it is moved into mAfter.
PresetUndoableChange::PresetUndoableChange(JuceCorvaneLib::IPresetManager& presetManager, bool modifiedBefore,
                                           JuceCorvaneLib::PresetData before, JuceCorvaneLib::PresetData after,
                                           std::int32_t part, std::string selectionBefore,
                                           std::string selectionAfter, const std::string& name, bool modifiedAfter)
    : UndoableChange(name.empty() ? MakeName(after, part) : name),
      mPresetManager(&presetManager),
      mBefore(std::move(before)),
      mAfter(std::move(after)),
      mRestoreModifiedOnUndo(modifiedBefore),
      mRestoreModifiedOnRedo(modifiedAfter),
      mPart(part),
      mSelectionBefore(std::move(selectionBefore)),
      mSelectionAfter(std::move(selectionAfter))
{
}

UndoableChange::Outcome PresetUndoableChange::Apply(const JuceCorvaneLib::PresetData& record, bool markModified)
{
    // Throws before anything is applied when there is no browser.
    JuceCorvaneLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    // A record already handed over skips this block on a retry, so it is not applied twice.
    if (mApplication == nullptr)
    {
        // A load under way ends first: the record goes in after it.
        if (mPresetManager->IsLoadUnderWay())
            return Outcome::kNotYet;
        mApplication = mPresetManager->ApplyPresetRecord(record);
    }
    // While the audio runs the record waits for its slot's fade.
    const JuceCorvaneLib::RecordApplication::State state = mApplication->state.load();
    if (state == JuceCorvaneLib::RecordApplication::kWaiting)
        return Outcome::kNotYet;
    // Emptying the member lets the next undo or redo hand over a record afresh, after a refusal
    // too, while the local pointer keeps the reference valid for the selection below.
    const std::shared_ptr<const JuceCorvaneLib::RecordApplication> application = std::move(mApplication);
    if (state == JuceCorvaneLib::RecordApplication::kRefused)
        return Outcome::kFailed;
    mPresetManager->SetApplyingFromUndo(true);
    browser.SelectPresetByReference(application->reference, kSelectByReference, true);
    mPresetManager->RemoveTemporaryFolder();
    mPresetManager->SetApplyingFromUndo(false);
    // The mark is set last, after the selection; when markModified is false nothing is changed
    // here.
    if (markModified)
        MarkPresetModified(mPresetManager);
    return Outcome::kDone;
}

} // namespace Corvane::WrapperLib
