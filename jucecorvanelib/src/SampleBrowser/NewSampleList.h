#pragma once

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The samples of one bank ("newsamplelist"): one row per accepted file,
    optionally after a default row. It keeps the loaded sample (main
    selection) apart from the cued one (cue selection) in lists that cue
    before they load. Message thread only. */
class NewSampleList : public NewSampleBrowserList
{
public:
    /** The browser: told what to load, cue, remove or close. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void GoToBankList() = 0;
        virtual void SampleSelected(const std::string& path, bool emptyEntry, std::int64_t depth) = 0;
        virtual void SampleCued(const std::string& path, std::int64_t depth) = 0;
        virtual void SampleRemoved(const std::string& path) = 0;
        virtual void CloseRequested(const std::string& path) = 0;
    };

    NewSampleList(const std::string& name, DeclarativeUI::UIBuilder& builder);

    static std::unique_ptr<NewSampleList> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);
    /** The flags, the common attributes, the wildcard and "sample-type". */
    void ReadListAttributes(const XmlNode& node, const XmlNode* styleNode, const std::string& wildcard);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultEntryName(std::string name) { mDefaultEntryName = std::move(name); }
    void SetUserFolderView(bool on) { mUserFolderView = on; }
    bool IsUserFolderView() const { return mUserFolderView; }
    const std::vector<std::string>& GetAcceptedExtensions() const { return mExtensions; }
    bool UsesCueItem() const { return mUseCueItem; }
    const std::string& GetCuePath() const { return mCuePath; }

    /** Marks the loaded row (cue false) or the cued row (cue true). */
    void SelectItemByPath(const std::string& path, bool cue);
    void SelectItemByPath(const std::string& path) override { SelectItemByPath(path, false); }
    std::int64_t GetSelectedIndex(bool main) const override;
    void SetSelectedIndex(std::int64_t index, bool main) override;

    void FillItems(bool readOnly, bool withEmptyEntry) override;
    std::uint32_t LayoutItems() override;
    void ChooseItem(NewSampleBrowserItem* item, bool commit) override;
    void RemoveConfirmed(const std::string& name) override;
    std::string GetRemoveQuestion(const std::string& name) const override;

    bool keyPressed(const juce::KeyPress& key) override;
    void paintOverChildren(juce::Graphics& g) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

protected:
    /** Up and Down over the cue index, without wrapping before the first row. */
    void StepCue(int delta);

    Owner* mOwner = nullptr;
    std::string mDefaultEntryName;
    std::vector<std::string> mExtensions;
    std::string mCuePath;
    std::int64_t mCueIndex = -1;
    bool mUseCueItem = false;
    bool mHighlightLastLine = true;
    bool mUserFolderView = false;
    bool mCloseOnItemDoubleClick = false;
};

} // namespace Corvane::JuceCorvaneLib
