#pragma once

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The banks of the sample browser ("newsamplebanklist"): in bank mode the
    factory banks, then the default and the other user banks of the samples
    folder; in user folder mode the folders of the user folders file.
    Message thread only. */
class NewSampleBankList : public NewSampleBrowserList
{
public:
    /** The browser: told which bank was chosen or removed. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void BankSelected(const std::string& name, bool isFactory) = 0;
        virtual void BankRemoved(const std::string& name) = 0;
        virtual void GoToSampleList() = 0;
    };

    NewSampleBankList(const std::string& name, DeclarativeUI::UIBuilder& builder);

    static std::unique_ptr<NewSampleBankList> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultUserBank(std::string bank) { mDefaultUserBank = std::move(bank); }
    void SetBankSubfolder(std::string subfolder) { mBankSubfolder = std::move(subfolder); }
    void SetBankMode(bool on) { mBankMode = on; }
    /** The writable root holding "User" and the user folders file; the
        list's folder (which holds "Factory") when none is given. */
    void SetUserRoot(std::string root) { mUserRoot = std::move(root); }
    const std::string& GetUserRoot() const { return mUserRoot.empty() ? GetFolder() : mUserRoot; }
    bool IsBankMode() const { return mBankMode; }
    const std::vector<std::string>& GetIgnoredBanks() const { return mIgnoredBanks; }
    NewSampleBrowserItem* GetChosenItem() const { return mChosenItem; }
    /** The name of the selected row; "" without one. */
    std::string GetSelectedBankName() const;
    /** Whether the row is a factory bank row (not the default user bank). */
    bool IsFactoryItem(const NewSampleBrowserItem& item) const;

    void SelectItemByPath(const std::string& path) override;
    void FillItems(bool, bool) override;
    std::uint32_t LayoutItems() override;
    void ChooseItem(NewSampleBrowserItem* item, bool commit) override;
    void RemoveConfirmed(const std::string& name) override;
    std::string GetRemoveQuestion(const std::string& name) const override;
    void ItemRemoved(NewSampleBrowserItem* item) override;
    /** The banks live below two roots and the folders file below the user
        one: the list fills whatever its folder holds. */
    bool CanFill(const std::string&) const override { return true; }
    bool keyPressed(const juce::KeyPress& key) override;

private:
    void FillBanks();
    void FillUserFolders();
    std::string WithSubfolder(const std::string& root, const std::string& category) const;

    Owner* mOwner = nullptr;
    NewSampleBrowserItem* mChosenItem = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::string mUserRoot;
    std::vector<std::string> mIgnoredBanks;
    bool mBankMode = true;
};

} // namespace Corvane::JuceCorvaneLib
