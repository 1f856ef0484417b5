#pragma once

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include <boost/signals2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The samples of one bank in the bank sample browser ("samplelist"): an
    optional default row, then one row per accepted file named by its full
    path. Message thread only. */
class SampleList : public NewSampleBrowserList
{
public:
    /** The browser: told what to load, remove or close. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void GoToBankList() = 0;
        virtual void SampleSelected(const std::string& path, bool isDefault) = 0;
        virtual void SampleRemoved(const std::string& path) = 0;
        virtual void CloseRequested() = 0;
    };

    SampleList(const std::string& name, DeclarativeUI::UIBuilder& builder);

    static std::unique_ptr<SampleList> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultSampleName(std::string name) { mDefaultSampleName = std::move(name); }
    const std::vector<std::string>& GetAcceptedExtensions() const { return mExtensions; }

    /** Selects rows by file name without extension once laid out; several
        rows of one stem keep the selected colours, the last stays selected. */
    void SelectByName(const std::string& name);
    void ClearSelection() { DeselectItem(); }
    void SelectItem(NewSampleBrowserItem* item) { ChooseItem(item, false); }

    /** A folder that does not exist leaves the rows as they are. */
    void SetFolder(const std::string& folder, bool force, bool notRemovable, bool defaultRow);

    void FillItems(bool notRemovable, bool defaultRow) override;
    std::uint32_t LayoutItems() override;
    void ChooseItem(NewSampleBrowserItem* item, bool commit) override;
    void RemoveConfirmed(const std::string& name) override;
    std::string GetRemoveQuestion(const std::string& name) const override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paintOverChildren(juce::Graphics& g) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

private:
    Owner* mOwner = nullptr;
    std::string mDefaultSampleName;
    std::vector<std::string> mExtensions;
    boost::signals2::signal<void(int)> mIsAdditionalElementClick;
};

/** Up and Down over a list of n rows with k selected (-1 for none): the row
    to select, or -1 to keep the selection. */
std::int64_t StepListIndex(std::int64_t k, std::int64_t n, bool down);

/** Whether the path names a folder on disk. */
bool IsExistingFolder(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
