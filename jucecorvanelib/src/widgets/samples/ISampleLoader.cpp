/*
 * Gates a chosen file by its duration, keeps the loader registered with one samples manager, and
 * records how the last load went. The slots lead to LoadSample, which the subclass supplies:
 * FileSelected and FileDeleted go there directly, FileSelectedChecked passes through
 * LoadSampleChecked first. A refusal goes to Refuse, which needs the popup found in
 * InitAfterAllGUILoaded and logs when there is none. Load results arrive in SetLoadResult, whose
 * error text then decides what LoadSampleChecked returns.
 */
#include "jucecorvanelib/src/widgets/samples/ISampleLoader.h"

#include "jucecorvanelib/src/AudioFile/SndfileWrapper.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Samples/SamplePathErrorText.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kNoManager = "[SAMPLE LOADER] Unable to find samples manager";
// Beyond this frame count, frames × 1000 no longer fits in 64 bits.
constexpr std::uint64_t kMaxCheckedFrames = std::numeric_limits<std::uint64_t>::max() / 1000;

// The six decimals of "%f" are trimmed from the right, zeros first and then the point: 1500 gives
// "1.500000" and then "1.5", while 2000 gives "2.000000", "2." and then "2".
std::string SecondsText(std::uint64_t milliseconds)
{
    std::string text = FormatC("%f", static_cast<double>(static_cast<float>(milliseconds) * 0.001f));
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}
} // namespace

ISampleLoader::ISampleLoader(const std::string& name, ISamplesManager* manager)
    : Button(name, false), mSamplesManager(manager)
{
    // Throwing before AddListener leaves no registration behind, since the destructor does not run
    // for an object whose constructor threw.
    if (mSamplesManager == nullptr)
        CORVANE_THROW(kNoManager);
    mSamplesManager->AddListener(this);
    RegisterSignal("SampleLoaded", &mSampleLoaded);
    // LoadSample is pure virtual here, so the slots may call it only once the subclass is
    // constructed.
    RegisterSlot<void(const std::string&)>("FileSelected", [this](const std::string& path) { LoadSample(path); });
    RegisterSlot<void(const std::string&)>("FileSelectedChecked",
                                           [this](const std::string& path) { LoadSampleChecked(path); });
    RegisterSlot<void()>("FileDeleted", [this] { LoadSample({}); });
}

ISampleLoader::~ISampleLoader()
{
    // The pointer is null once OnSamplesManagerDeleted has run, so a loader that outlives its
    // manager does not touch it.
    if (mSamplesManager != nullptr)
        mSamplesManager->RemoveListener(this);
    SndfileWrapper::Close(mSoundFile);
}

// Both limits are in milliseconds and inclusive.
void ISampleLoader::SetDurationLimits(std::uint64_t minMs, std::uint64_t maxMs)
{
    mMinDurationMs = minMs;
    mMaxDurationMs = maxMs;
}

void ISampleLoader::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    // The show flag and the build context must be set before this runs, as the popup is looked up
    // only here.
    if (mShowMessagePopup && mContext != nullptr)
        mMessagePopup = mContext->GetRequiredComponentAs<IMessagePopup>("MessagePopup", "SAMPLE LOADER", {});
}

bool ISampleLoader::LoadSampleChecked(const std::string& path)
{
    // An empty path opens nothing and would leave the last file's duration
    // to decide.
    if (path.empty())
        return false;
    const bool opened = SndfileWrapper::Open(mSoundFile, path);
    const SF_INFO& info = mSoundFile.info;
    // The frame and rate checks also guard the casts to unsigned and the division by the rate
    // below.
    if (!opened || info.frames <= 0 || info.samplerate <= 0)
    {
        Refuse(std::string("An error happened while opening the sample. ") + SndfileWrapper::LastError());
        return false;
    }
    const auto frames = static_cast<std::uint64_t>(info.frames);
    // Whole milliseconds, rounded down: 22050 frames at 44100 Hz give 500, and 66149 give 1499.
    const std::uint64_t duration =
        frames <= kMaxCheckedFrames ? frames * 1000 / static_cast<std::uint64_t>(info.samplerate) : kNoUpperLimit;
    // The frame count is tested again because the substitute duration equals kNoUpperLimit and
    // would pass the default maximum.
    if (frames <= kMaxCheckedFrames && duration >= mMinDurationMs && duration <= mMaxDurationMs)
    {
        LoadSample(path);
        // The answer is right only if LoadSample has reported through SetLoadResult before it
        // returns.
        return mErrorText.empty();
    }
    if (frames > kMaxCheckedFrames || duration > mMaxDurationMs)
        Refuse("Sample is longer than " + std::to_string(mMaxDurationMs / 1000) + " seconds ");
    else
        Refuse("Sample is shorter than " + SecondsText(mMinDurationMs) + " seconds ");
    return false;
}

void ISampleLoader::Refuse(const std::string& text)
{
    if (mMessagePopup == nullptr)
    {
        CLOG("gui", CLog::kWarning, "[SAMPLE LOADER] ", text);
        return;
    }
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->ShowMessage(text);
    mMessagePopup->GetComponent().Show();
}

void ISampleLoader::SetLoadResult(std::int32_t code, const std::string&)
{
    if (code == 0 || code == 9)
        mErrorText.clear();
    else
    {
        mErrorText = "Error";
        CLOG("internal", CLog::kError, "[SAMPLE LOADER] Error loading sample: ", GetSamplePathErrorText(code));
    }
    repaint();
}

void ISampleLoader::OnSamplesManagerDeleted(ISamplesManager& manager)
{
    // A notice from a manager this loader no longer uses must not drop the current link.
    if (&manager != mSamplesManager)
        return;
    // The manager tells a copy of its set: leaving it is safe and keeps a
    // manager that lives on from calling a destroyed loader.
    manager.RemoveListener(this);
    mSamplesManager = nullptr;
}

void ISampleLoader::SamplesManagerReplaced(ISamplesManager& manager)
{
    // Returning here avoids registering twice with the same manager.
    if (mSamplesManager == &manager)
        return;
    if (mSamplesManager != nullptr)
        mSamplesManager->RemoveListener(this);
    mSamplesManager = &manager;
    mSamplesManager->AddListener(this);
}

} // namespace Corvane::JuceCorvaneLib
