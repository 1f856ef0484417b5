#pragma once

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include <boost/signals2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The banks of the bank sample browser ("samplebanklist"): an optional
    extra first row, the factory banks, then the default and the other user
    banks of the samples folder. Message thread only. */
class SampleBankList : public NewSampleBrowserList
{
public:
    /** The browser: told which bank was chosen or removed. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void BankSelected(const std::string& name) = 0;
        virtual void BankRemoved(const std::string& name) = 0;
        virtual void GoToSampleList() = 0;
    };

    SampleBankList(const std::string& name, DeclarativeUI::UIBuilder& builder);

    static std::unique_ptr<SampleBankList> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultUserBank(std::string bank) { mDefaultUserBank = std::move(bank); }
    void SetBankSubfolder(std::string subfolder) { mBankSubfolder = std::move(subfolder); }
    /** Which roots the list shows; both by default. */
    void SetListedRoots(bool factory, bool user)
    {
        mListFactory = factory;
        mListUser = user;
    }

    /** The writable root holding "User"; the list's folder when none is given. */
    void SetUserRoot(std::string root) { mUserRoot = std::move(root); }

    const std::string& GetAdditionalElementName() const { return mAdditionalElementName; }

    void SelectByName(const std::string& name) { SelectItemByPath(name); }
    void ClearSelection() { DeselectItem(); }
    void SelectItem(NewSampleBrowserItem* item) { ChooseItem(item, false); }

    /** A folder that does not exist leaves the rows as they are. */
    void SetFolder(const std::string& folder, bool force, bool notRemovable, bool defaultRow);

    void FillItems(bool, bool) override;
    std::uint32_t LayoutItems() override;
    void ChooseItem(NewSampleBrowserItem* item, bool commit) override;
    void RemoveConfirmed(const std::string& name) override;
    std::string GetRemoveQuestion(const std::string& name) const override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

private:
    std::string WithSubfolder(const std::string& root, const std::string& category) const;

    Owner* mOwner = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::string mAdditionalElementName;
    std::string mUserRoot;
    std::vector<std::string> mIgnoredBanks;
    bool mListFactory = true;
    bool mListUser = true;
    boost::signals2::signal<void(int)> mIsAdditionalElementClick;
};

} // namespace Corvane::JuceCorvaneLib
