#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SampleBrowser/ListItemStyle.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class Button;

/** One row of a sample browser list: a bank, a folder or a sample file,
    named by its bank name or absolute path. It shows its label, a logo or
    explorer icons, and while hovered a remove button that asks its list
    (the container) to remove it. Message thread only. */
class NewSampleBrowserItem : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::MouseEnterGroup
{
public:
    /** The list that removes rows on request. */
    class Container
    {
    public:
        virtual ~Container() = default;
        virtual void RequestRemove(NewSampleBrowserItem* item) = 0;
    };

    static constexpr const char* kRemoveGlyph = "\xEE\xA8\x8A";        // U+EA0A
    static constexpr const char* kReadOnlyBankGlyph = "\xEE\xA4\x80";  // U+E900
    static constexpr const char* kUserBankGlyph = "\xEE\xAA\x82";      // U+EA82
    static constexpr const char* kClosedFolderGlyph = "\xEE\xA9\x88";  // U+EA48
    static constexpr const char* kOpenFolderGlyph = "\xEE\xA9\x86";    // U+EA46

    NewSampleBrowserItem(const std::string& name, bool readOnly, bool bankLogo, const ListItemStyle& style,
                         bool emptyEntry, bool folder, bool explorerStyle);
    ~NewSampleBrowserItem() override;

    void ApplyStyle(const ListItemStyle& style);
    void SetTextColour(juce::Colour colour) override;
    void SetColours(juce::Colour text, juce::Colour border, juce::Colour background, juce::Colour hover);
    /** None for transparent white. */
    void SetRowHoverColour(juce::Colour colour) { SetHoverColour(colour); }

    std::string GetItemName() const { return getName().toStdString(); }
    bool IsReadOnly() const { return mReadOnly; }
    bool IsEmptyEntry() const { return mEmptyEntry; }
    bool IsFolder() const { return mFolder; }
    bool IsExplorerStyle() const { return mExplorerStyle; }
    std::int64_t GetDepth() const { return mDepth; }
    void SetDepth(std::int64_t depth) { mDepth = depth; }
    void SetContainer(Container* container) { mContainer = container; }
    Container* GetContainer() const { return mContainer; }

    bool collapseRequested = false;
    bool expandRequested = false;
    bool expanded = false;
    /** The open/closed marker of an explorer folder row. */
    void SetFolderMarker(bool open);

    Button* GetRemoveButton() const { return mRemoveButton; }
    DeclarativeUI::SmartComponent* GetLogo() const { return mLogo; }
    DeclarativeUI::SmartComponent* GetExplorerIcon() const { return mExplorerIcon; }
    DeclarativeUI::SmartComponent* GetFolderIcon() const { return mFolderIcon; }
    /** The text area's x and width after the last style. */
    juce::Rectangle<float> GetLabelArea() const { return mLabelArea; }

    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;

private:
    DeclarativeUI::SmartComponent* AddIcon(const std::string& suffix, const std::string& glyph,
                                           const ListItemStyle& style);
    int IconWidth() const;

    bool mReadOnly;
    bool mEmptyEntry;
    bool mFolder;
    bool mExplorerStyle;
    std::int64_t mDepth = 0;
    DeclarativeUI::SmartComponent* mFolderIcon = nullptr;
    Button* mRemoveButton = nullptr;
    DeclarativeUI::SmartComponent* mLogo = nullptr;
    DeclarativeUI::SmartComponent* mExplorerIcon = nullptr;
    Container* mContainer = nullptr;
    float mTextX = 0.0f;
    juce::Rectangle<float> mLabelArea;
};

} // namespace Corvane::JuceCorvaneLib
