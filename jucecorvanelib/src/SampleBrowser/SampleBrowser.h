/*
 * Declares the panel that joins the bank lists, the sample list and the bound parameters. The
 * lists report the user's choices through the two Owner interfaces, parameter changes arrive
 * through UpdateViewFromModel, and keys, clicks and queued messages come in through the JUCE and
 * SmartComponent callbacks. Two locations are kept side by side: the loaded root, bank and name,
 * and the shown root and bank, so what is being browsed can differ from what is loaded. Results
 * leave through boost signals as well as through the parameters.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleList.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2.hpp>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// The class holds no more than a pointer to the popup, so this declaration is enough and the
// popup's header stays out of every file that includes this one.
class MessagePopup;

/** The bank sample browser ("samplebrowser"): a panel over the editor that
    writes the sample the user picks from the factory and user banks into a
    data parameter, one per slot in multi mode, imports files and folders
    into user banks, removes user samples and banks and steps across banks.
    Message thread only. */
class SampleBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener,
                      public SampleBankList::Owner,
                      public SampleList::Owner,
                      public juce::MessageListener
{
public:
    /** The bound parameters by role; -1 where a role is absent. */
    struct Params
    {
        std::vector<int> bound;
        // A valid role is an index of zero or more, so test for -1 before using this as a
        // parameter id.
        int selector = -1;
        std::vector<int> paths;
        std::vector<int> additionals;
    };
    struct Config
    {
        std::string factoryRoot;
        std::string userRoot;
        std::string defaultBank;
        std::string defaultSample;
        std::string defaultUserBank;
        std::string bankSubfolder;
        // The same choice must be passed to ReadParams, because the meaning of a parameter list
        // depends on it.
        bool additional = false;
    };

    // Params and Config are taken by value, so the caller's copies may go away afterwards; the
    // builder is kept by reference and may not.
    SampleBrowser(const std::string& name, DeclarativeUI::UIBuilder& builder, Params params, Config config);
    ~SampleBrowser() override;

    static std::unique_ptr<SampleBrowser> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);
    /** Splits the list into the roles; throws on a list no mode accepts. */
    static Params ReadParams(const std::vector<int>& list, bool additional);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    // In JUCE a true result means the key was consumed and is not offered to the parent
    // components.
    bool keyPressed(const juce::KeyPress& key) override;
    void Show() override;
    void Hide() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // JUCE delivers posted messages here later, from the message loop, so the state may have
    // changed between the posting and this call.
    void handleMessage(const juce::Message& message) override;

    //--- SampleBankList::Owner
    void BankSelected(const std::string& name) override;
    void BankRemoved(const std::string& name) override;
    void GoToSampleList() override;
    //--- SampleList::Owner
    void GoToBankList() override;
    void SampleSelected(const std::string& path, bool isDefault) override;
    void SampleRemoved(const std::string& path) override;
    void CloseRequested() override;

    /** The slots' work. */
    void ImportSample(const std::string& file, bool refresh, bool load);
    void ImportFolder(const std::string& folder, bool refresh);
    void ImportList(const std::string& text);
    void Step(int step);
    void ViewBankList(bool factory);
    void LoadInSampleRoot(const std::string& text);
    void ShowLoadingFailed(const std::string& detail);
    /** The error popup after an import that failed, when there is a message. */
    void ShowImportFailed(const std::string& message);
    void Refresh(bool forceBanks, bool forceSamples);

    // Exactly one path parameter means single mode: a list of one gives true, while none at all or
    // one for each of several slots gives false.
    bool IsSingle() const { return mParams.paths.size() == 1; }
    int GetCurrentSlot() const;
    const Params& GetParams() const { return mParams; }
    // These text getters return references to the members, so a caller that needs the old text
    // after another load or bank change has to copy it first.
    const std::string& GetLoadedRoot() const { return mLoadedRoot; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    const std::string& GetLoadedName() const { return mLoadedName; }
    const std::string& GetShownRoot() const { return mShownRoot; }
    const std::string& GetShownBank() const { return mShownBank; }
    bool IsFactoryShown() const { return mShownIsFactory; }
    // The list getters hand out the pointers unchecked. They start as null, so a caller that can
    // run early must test the result.
    SampleBankList* GetCurrentBankList() const { return mCurrentBankList; }
    SampleBankList* GetFactoryBankList() const { return mFactoryBankList; }
    SampleBankList* GetUserBankList() const { return mUserBankList; }
    SampleList* GetSampleList() const { return mSampleList; }

private:
    std::string Root(bool factory) const;
    std::string BankFolder(const std::string& root, const std::string& bank) const;
    bool AdditionalOn() const;
    void ShowPath(int paramId);
    void ShowBank(const std::string& root, const std::string& bank);
    void SwitchBankList(bool factory, const std::string& bank);
    void StepBank(int direction);
    void TakeFocus(juce::Component& component);
    void RegisterSignalsAndSlots();

    Params mParams;
    Config mConfig;
    // A reference member cannot be reseated: the builder given to the constructor has to outlive
    // every use the browser makes of it.
    DeclarativeUI::UIBuilder& mBuilder;
    std::string mSuffix;
    std::string mLoadedRoot;
    std::string mLoadedBank;
    std::string mLoadedName;
    std::string mShownRoot;
    std::string mShownBank;
    // The factory side counts as shown until something changes it, even while mShownRoot and
    // mShownBank are still empty.
    bool mShownIsFactory = true;
    bool mUpdatingFromSelector = false;
    bool mSwitching = false;

    // One pointer for the list in use beside one for each kind, so code that serves both kinds can
    // go through this one without asking which is active.
    SampleBankList* mCurrentBankList = nullptr;
    SampleList* mSampleList = nullptr;
    SampleBankList* mFactoryBankList = nullptr;
    SampleBankList* mUserBankList = nullptr;
    SmartComponent* mCloseButton = nullptr;
    SmartComponent* mImportFolderButton = nullptr;
    SmartComponent* mImportSampleButton = nullptr;
    MessagePopup* mMessagePopup = nullptr;

    // Signals cannot be copied, which makes the browser non-copyable too. They disconnect their
    // slots when the browser is destroyed, and raising one without slots does nothing.
    boost::signals2::signal<void(const std::string&)> mFileNameChanged;
    boost::signals2::signal<void(const std::string&, int)> mFileNameChangedOnIdx;
    boost::signals2::signal<void()> mOpenFolderNavigator;
    boost::signals2::signal<void()> mOpenFileNavigator;
    boost::signals2::signal<void(const std::string&)> mRemovedSample;
    boost::signals2::signal<void(const std::string&)> mRemovedFolder;
    boost::signals2::signal<void(int)> mSwitchedToFactoryBankList;
    boost::signals2::signal<void(int)> mAdditionalDisplaySelected;
};

} // namespace Corvane::JuceCorvaneLib
