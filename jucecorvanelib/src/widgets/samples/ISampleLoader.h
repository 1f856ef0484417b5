#pragma once

#include "jucecorvanelib/src/AudioFile/SoundFile.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;
namespace DeclarativeUI
{
class SShared;
}

/** A button that puts a chosen sample file into a sample parameter through
    the slot's samples manager: the duration check against its limits with
    the refusal popups, the manager link and the load result. Message thread
    only. */
class ISampleLoader : public Button, public ISamplesManager::IListener
{
public:
    static constexpr std::uint64_t kNoUpperLimit = std::numeric_limits<std::uint64_t>::max();

    /** Throws CException without a manager. */
    ISampleLoader(const std::string& name, ISamplesManager* manager);
    ~ISampleLoader() override;

    /** Hands the file over when its duration lies within the limits; a
        refusal shows its popup and returns false. An empty path is refused
        silently. */
    virtual bool LoadSampleChecked(const std::string& path);
    /** Hands the path to the manager unchecked ("" clears the sample). */
    virtual void LoadSample(const std::string& path) = 0;
    /** Codes other than 0 and 9 set the error text "Error" and log. */
    virtual void SetLoadResult(std::int32_t code, const std::string& path);

    void InitAfterAllGUILoaded() override;
    void OnSamplesManagerDeleted(ISamplesManager& manager) override;
    void SamplesManagerReplaced(ISamplesManager& manager) override;

    void SetDurationLimits(std::uint64_t minMs, std::uint64_t maxMs);
    void SetShowMessagePopup(bool show) { mShowMessagePopup = show; }
    /** The build context the shared popup is found in once the GUI is
        loaded; it outlives the widget. */
    void SetBuildContext(const DeclarativeUI::SShared* context) { mContext = context; }
    const std::string& GetErrorText() const { return mErrorText; }
    ISamplesManager* GetSamplesManager() const { return mSamplesManager; }
    /** The file of the last check, open until the next one. */
    const SoundFile& GetCheckedFile() const { return mSoundFile; }

protected:
    boost::signals2::signal<void()> mSampleLoaded;

private:
    void Refuse(const std::string& text);

    SoundFile mSoundFile;
    std::uint64_t mMaxDurationMs = kNoUpperLimit;
    std::uint64_t mMinDurationMs = 0;
    const DeclarativeUI::SShared* mContext = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    bool mShowMessagePopup = true;
    ISamplesManager* mSamplesManager = nullptr;
    std::string mErrorText;
};

} // namespace Corvane::JuceCorvaneLib
