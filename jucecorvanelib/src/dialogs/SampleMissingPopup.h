#pragma once

#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class ButtonBase;
class TextBox;

/** Lists the samples the registered samples managers cannot find
    ("sample-missing-popup"), one row per sample with its path and a
    "Locate" (or, in copy mode, "Reimport") button. Shows itself when a
    missing sample is reported and hides when the last row goes. Rows scale
    with the popup's width. Message thread only. */
class SampleMissingPopup : public ZTopLevelComponent,
                           public ISamplesManager::IListener,
                           public juce::MessageListener
{
public:
    static constexpr const char* kTitle = "SampleMissingPopup";

    /** How the rows look, read from the element. */
    struct RowStyle
    {
        juce::Colour textColour{0};
        juce::Colour backgroundColour{0};
        juce::Colour hoverColour{0};
        juce::Font textFont;
        juce::Font buttonFont;
    };

    SampleMissingPopup(const std::string& name, const RowStyle& style, bool copyMode);
    ~SampleMissingPopup() override;

    /** The creator behind "sample-missing-popup"; the builder remembers the
        popup. Throws CException for a title other than "SampleMissingPopup". */
    static std::unique_ptr<SampleMissingPopup> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void handleMessage(const juce::Message& message) override;

    /** Follows the manager (once) and remembers the ids it handles now. */
    void RegisterSamplesManager(ISamplesManager& manager);
    /** Removes the manager's rows and stops following it. */
    void ForgetSamplesManager(ISamplesManager& manager);

    //--- ISamplesManager::IListener
    void OnSampleResolved(std::uint32_t sampleId, std::int32_t status, const std::string& path) override;
    void OnSamplesManagerDeleted(ISamplesManager& manager) override;
    void SamplesManagerReplaced(ISamplesManager& manager) override;

    /** Lets the user choose the sample's file and relocates (or re-imports)
        every row that used the same path. */
    void Locate(std::uint32_t sampleId, const std::string& path);

    struct Row
    {
        std::uint32_t sampleId = 0;
        std::string path;
        std::unique_ptr<Button> button;
        std::unique_ptr<TextBox> textBox;
    };
    const std::vector<Row>& GetRows() const { return mRows; }
    bool IsCopyMode() const { return mCopyMode; }
    bool IsRegistered(const ISamplesManager& manager) const;
    std::size_t GetManagerCount() const { return mManagers.size(); }

private:
    struct Registered
    {
        ISamplesManager* manager = nullptr;
        std::vector<std::uint32_t> sampleIds;
    };

    void AddRow(std::uint32_t sampleId, const std::string& path);
    void RemoveRow(std::uint32_t sampleId);
    void Layout();
    ISamplesManager* ManagerOf(std::uint32_t sampleId) const;
    /** The path the chosen file is used from: in copy mode its copy at the
        old file's place when that works, else the chosen file itself. */
    std::string PathToUse(const std::string& chosen, const std::string& oldPath) const;
    void Relocate(const std::string& oldPath, const std::string& newPath);

    bool mCopyMode;
    RowStyle mStyle;
    std::vector<Row> mRows;
    std::vector<Registered> mManagers;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    float mTextFontRatio = 1.0f;
    float mButtonFontRatio = 1.0f;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    ButtonBase* mOkButton = nullptr;
    bool mResizing = false;
    bool mNotified = false;
    std::uint32_t mNextRowNumber = 0;
    std::unique_ptr<juce::FileChooser> mChooser;
};

} // namespace Corvane::JuceCorvaneLib
