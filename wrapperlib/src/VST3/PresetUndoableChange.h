#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/RecordApplication.h"
#include "wrapperlib/src/VST3/UndoableChange.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

/** A preset load: the complete records before and after it. Undo and redo
    apply one of them through the preset manager and select it in the
    preset browser once it is in force. While a load is under way, or the
    record waits for its turn, they are not done yet (the history tries
    again when the loads end); a record the manager refuses fails them.
    Without a browser controller they throw std::runtime_error "The preset
    Browser Controller hasn't been created yet" before anything is
    applied. */
class PresetUndoableChange : public UndoableChange
{
public:
    /** part: 0 the whole preset, 1 or 2 the part loaded. An empty name is
        made from the part and the loaded preset's name. */
    PresetUndoableChange(JuceCorvaneLib::IPresetManager& presetManager, bool modifiedBefore,
                         JuceCorvaneLib::PresetData before, JuceCorvaneLib::PresetData after, std::int32_t part,
                         std::string selectionBefore, std::string selectionAfter, const std::string& name,
                         bool modifiedAfter);

    Outcome Redo() override { return Apply(mAfter, mRestoreModifiedOnRedo); }
    Outcome Undo() override { return Apply(mBefore, mRestoreModifiedOnUndo); }

    const JuceCorvaneLib::PresetData& GetBefore() const { return mBefore; }
    const JuceCorvaneLib::PresetData& GetAfter() const { return mAfter; }
    std::int32_t GetPart() const { return mPart; }
    const std::string& GetSelectionBefore() const { return mSelectionBefore; }
    const std::string& GetSelectionAfter() const { return mSelectionAfter; }

private:
    Outcome Apply(const JuceCorvaneLib::PresetData& record, bool markModified);

    JuceCorvaneLib::IPresetManager* mPresetManager;
    JuceCorvaneLib::PresetData mBefore;
    JuceCorvaneLib::PresetData mAfter;
    bool mRestoreModifiedOnUndo;
    bool mRestoreModifiedOnRedo;
    std::int32_t mPart;
    std::string mSelectionBefore;
    std::string mSelectionAfter;
    /** The record handed to the manager, until it is in force or refused. */
    std::shared_ptr<const JuceCorvaneLib::RecordApplication> mApplication;
};

} // namespace Corvane::WrapperLib
