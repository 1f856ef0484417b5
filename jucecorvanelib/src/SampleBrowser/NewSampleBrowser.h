#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class MessagePopup;

/** Chooses the sample of a slot ("newsamplebrowser"): factory and user banks
    of the samples roots, or the user's own folders, with the samples of the
    shown bank. The chosen path goes into the active sample-path data
    parameter; the browser also imports samples and folders into user banks,
    removes user banks and samples after a question (never anything outside
    the user banks), and steps through samples across banks. Factory banks
    live below the factory root, user banks and the user folders file below
    the user root. Message thread only. */
class NewSampleBrowser : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::IViewControlled,
                         public DeclarativeUI::ISmartComponentListener,
                         public NewSampleBankList::Owner,
                         public NewSampleList::Owner,
                         private juce::MessageListener
{
public:
    struct Config
    {
        std::string factoryRoot;
        std::string userRoot;
        std::string defaultBank;
        std::string defaultSample;
        std::string defaultUserBank;
        std::string bankSubfolder;
    };
    struct Params
    {
        std::vector<int> bound;
        std::vector<int> samplePaths;
        int cueSamplePath = -1;
        int currentSample = -1;
    };

    NewSampleBrowser(const std::string& name, DeclarativeUI::UIBuilder& builder, Params params, Config config);
    ~NewSampleBrowser() override;

    static std::unique_ptr<NewSampleBrowser> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void Show() override;
    void Hide() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    //--- NewSampleBankList::Owner
    void BankSelected(const std::string& name, bool isFactory) override;
    void BankRemoved(const std::string& name) override;
    void GoToSampleList() override;
    //--- NewSampleList::Owner
    void GoToBankList() override;
    void SampleSelected(const std::string& path, bool emptyEntry, std::int64_t depth) override;
    void SampleCued(const std::string& path, std::int64_t depth) override;
    void SampleRemoved(const std::string& path) override;
    void CloseRequested(const std::string& path) override;

    /** The slots' work, also called by tests and hosts. */
    void ImportSample(const std::string& file, bool refresh, bool load);
    void ImportFolder(const std::string& folder, bool refresh);
    void ImportList(const std::string& text);
    void MoveSelection(int step, bool commit);
    void ShowBankList(int view);
    void LoadInSampleRoot(const std::string& text);
    void ShowLoadingFailed(const std::string& reason);
    /** The error popup after an import that failed, when there is a message. */
    void ShowImportFailed(const std::string& message);
    void RefreshLists(bool forceBanks, bool forceSamples, bool setFolder, bool cueMode);
    void handleMessage(const juce::Message& message) override;

    int GetActiveSamplePathId() const;
    const Params& GetParams() const { return mParams; }
    const Config& GetConfig() const { return mConfig; }
    const std::string& GetCurrentCategory() const { return mCurrentCategory; }
    const std::string& GetCurrentBank() const { return mCurrentBank; }
    const std::string& GetCurrentSample() const { return mCurrentSample; }
    const std::string& GetShownCategory() const { return mShownCategory; }
    const std::string& GetShownBank() const { return mShownBank; }
    bool IsUserFolderView() const { return mUserFolderView; }
    NewSampleBankList* GetCurrentBankList() const { return mCurrentBankList; }
    NewSampleBankList* GetFactoryBankList() const { return mFactoryBankList; }
    NewSampleBankList* GetUserBankList() const { return mUserBankList; }
    NewSampleList* GetSampleList() const { return mSampleList; }

private:
    std::string Category(bool factory) const;
    std::string CategoryFolder(const std::string& category) const;
    std::string ReadParamText(int paramId) const;
    bool WriteSamplePath(int paramId, const std::string& text);
    void SwitchToCategory(bool factory, const std::string& bank);
    void TakeFocus();
    /** Steps the bank list until a bank with samples, at most once per bank. */
    void StepBank(int direction);
    void RegisterSignalsAndSlots();

    Params mParams;
    Config mConfig;
    DeclarativeUI::UIBuilder& mBuilder;
    std::string mBankSuffix;
    std::string mCurrentCategory;
    std::string mCurrentBank;
    std::string mCurrentSample;
    std::string mCueSample;
    std::string mShownCategory;
    std::string mShownBank;
    bool mShownBankIsFactory = false;
    bool mUserFolderView = false;
    std::int64_t mDepth = 0;
    bool mSwitching = false;
    bool mCueWithoutParamLogged = false;

    NewSampleBankList* mFactoryBankList = nullptr;
    NewSampleBankList* mUserBankList = nullptr;
    NewSampleList* mSampleList = nullptr;
    SmartComponent* mCloseButton = nullptr;
    SmartComponent* mImportFolderButton = nullptr;
    SmartComponent* mImportSampleButton = nullptr;
    NewSampleBankList* mCurrentBankList = nullptr;
    MessagePopup* mMessagePopup = nullptr;

    boost::signals2::signal<void(const std::string&)> mFileNameChanged;
    boost::signals2::signal<void(const std::string&)> mSamplePathChanged;
    boost::signals2::signal<void()> mOpenFolderNavigator;
    boost::signals2::signal<void()> mOpenFileNavigator;
    boost::signals2::signal<void(const std::string&)> mRemovedSample;
    boost::signals2::signal<void(const std::string&)> mRemovedFolder;
    boost::signals2::signal<void(int)> mSwitchedToFactoryBankList;
    boost::signals2::signal<void()> mSampleDoubleClicked;
};

} // namespace Corvane::JuceCorvaneLib
