#pragma once

#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A folder shown as a tree ("samplefolderexplorer"): sub-folders first,
    then accepted files, each folder row opening in place, indented by
    depth. The branch last clicked open is reopened after a refill.
    Message thread only. */
class SampleFolderExplorer : public NewSampleList
{
public:
    SampleFolderExplorer(const std::string& name, DeclarativeUI::UIBuilder& builder, float indent);

    static std::unique_ptr<SampleFolderExplorer> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    void FillItems(bool readOnly, bool) override;
    std::uint32_t LayoutItems() override;
    void ChooseItem(NewSampleBrowserItem* item, bool commit) override;
    bool keyPressed(const juce::KeyPress& key) override;

    std::int64_t GetCursor() const { return mCursor; }
    const std::vector<std::string>& GetOpenChain() const { return mOpenChain; }
    float GetIndent() const { return mIndent; }

private:
    void AddFolderContents(const std::string& folder, std::size_t index, std::int64_t depth, bool readOnly);
    void InsertEntry(const std::string& path, std::size_t index, bool folder, std::int64_t depth, bool readOnly);
    void RestoreExpandedFolders();
    void ApplyExpandRequests();
    void MoveCursorTo(const NewSampleBrowserItem& item);
    void RecordExpandedChain(const NewSampleBrowserItem& item);
    void CueRow(std::int64_t index);

    float mIndent;
    std::int64_t mCursor = -1;
    std::vector<std::string> mOpenChain;
};

} // namespace Corvane::JuceCorvaneLib
