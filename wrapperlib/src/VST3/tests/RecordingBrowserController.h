#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::IPresetBrowserController;

/** A preset browser controller for tests: records the calls. */
class RecordingBrowserController : public IPresetBrowserController
{
public:
    RecordingBrowserController(std::string databasePath, std::vector<std::string> instrumentNames)
        : mDatabasePath(std::move(databasePath)), mInstrumentNames(std::move(instrumentNames))
    {
    }

    void Start(bool first, bool second) override { mStarts.emplace_back(first, second); }
    void SetDatabaseFileExists(bool exists) override { mDatabaseFileExists = exists; }
    void EmitControllerActivity() override { ++mControllerActivity; }
    void SelectPlaylist(std::int32_t number) override { mSelections.emplace_back('L', number); }
    void SelectSong(std::int32_t number) override { mSelections.emplace_back('S', number); }
    void SelectPreset(std::int32_t number) override
    {
        mSelections.emplace_back('P', number);
        if (mOnSelectPreset)
            mOnSelectPreset(number);
    }
    std::string GetCurrentEntryText() const override { return mCurrentEntryText; }
    void SelectPresetByReference(const std::string& reference, std::int32_t, bool) override
    {
        mReferenceSelections.push_back(reference);
        mCurrentEntryText = reference;
    }
    std::string GetUserSamplesRoot() const override { return mUserSamplesRoot; }

    std::string mDatabasePath;
    std::vector<std::string> mInstrumentNames;
    std::vector<std::pair<bool, bool>> mStarts;
    bool mDatabaseFileExists = false;
    int mControllerActivity = 0;
    /** ('L' playlist, 'S' song, 'P' preset, number), in call order. */
    std::vector<std::pair<char, std::int32_t>> mSelections;
    /** What selecting a preset starts besides (a load). */
    std::function<void(std::int32_t)> mOnSelectPreset;
    std::string mCurrentEntryText;
    std::vector<std::string> mReferenceSelections;
    /** The user's sample folder, where pack imports also write; "" without
        a user data folder. */
    std::string mUserSamplesRoot = IPresetBrowserController::GetUserSamplesRoot();

};

} // namespace Corvane::WrapperLib
