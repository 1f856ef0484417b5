#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/VST3/UndoableChange.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

/** A preset load: the complete records before and after it. Undo and redo
    apply one of them through the preset manager and select it in the
    preset browser once it is in force (while a load is under way they are
    not done yet, and the history tries again); without a browser controller they throw
    std::runtime_error "The preset Browser Controller hasn't been created
    yet" before anything is applied. */
class PresetUndoableChange : public UndoableChange
{
public:
    /** part: 0 the whole preset, 1 or 2 the part loaded. An empty name is
        made from the part and the loaded preset's name. */
    PresetUndoableChange(JuceCorvaneLib::IPresetManager& presetManager, bool modifiedBefore,
                         JuceCorvaneLib::PresetData before, JuceCorvaneLib::PresetData after, std::int32_t part,
                         std::string selectionBefore, std::string selectionAfter, const std::string& name,
                         bool modifiedAfter);

    bool Redo() override { return Apply(mAfter, mRestoreModifiedOnRedo); }
    bool Undo() override { return Apply(mBefore, mRestoreModifiedOnUndo); }

    const JuceCorvaneLib::PresetData& GetBefore() const { return mBefore; }
    const JuceCorvaneLib::PresetData& GetAfter() const { return mAfter; }
    std::int32_t GetPart() const { return mPart; }
    const std::string& GetSelectionBefore() const { return mSelectionBefore; }
    const std::string& GetSelectionAfter() const { return mSelectionAfter; }

private:
    bool Apply(const JuceCorvaneLib::PresetData& record, bool markModified);

    JuceCorvaneLib::IPresetManager* mPresetManager;
    JuceCorvaneLib::PresetData mBefore;
    JuceCorvaneLib::PresetData mAfter;
    bool mRestoreModifiedOnUndo;
    bool mRestoreModifiedOnRedo;
    std::int32_t mPart;
    std::string mSelectionBefore;
    std::string mSelectionAfter;
    /** The record was handed to the manager and is not in force yet, and
        the reference the manager answered. */
    bool mStarted = false;
    std::string mReference;
};

} // namespace Corvane::WrapperLib
