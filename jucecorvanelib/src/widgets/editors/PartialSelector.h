#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/SCList.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <juce_events/juce_events.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class ComponentFlasher;

/** The row of partial items ("partialselector"): the list's selection is
    written as the active partial and one selected flag per partial, and
    each item shows a default, hover, selected, active or disabled look
    (images per partial and state, colours, or the items' own foreground
    colours), the disabled one driven by dim and priority flags. Items blink
    on request and may flash. Message thread only. */
class PartialSelector : public SCList, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kBlinkItems = 12;
    enum Status : int
    {
        kNormal = 0,
        kSelected = 1,
        kHovered = 2,
        kActive = 3
    };
    struct Attributes
    {
        int partials = 12;
        bool imageMode = false;
        bool usesAlphas = false;
        bool flash = false;
        std::string imagePath;
        std::string defaultSuffix;
        std::string selectedSuffix;
        std::string disabledSuffix;
        std::string activeSuffix;
        juce::Colour defaultColour{0};
        juce::Colour hoverColour{0};
        juce::Colour selectedColour{0};
        juce::Colour activeColour{0};
    };

    /** paramIds: the active partial, then n selected, n dim and n priority flags. */
    PartialSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds, Attributes attributes);
    ~PartialSelector() override;

    /** The "partialselector" element. Throws CException. */
    static std::unique_ptr<PartialSelector> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    void SelectItem(int index, bool notify) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void timerCallback() override;

    void SetLastActive(int partial);
    void UpdateItem(int index);
    /** Blinks the item for ms at the period, unless the timer runs already. */
    void Blink(int index, int ms, int periodMs);
    void BlinkActive();

    const Attributes& GetAttributes() const { return mAttributes; }
    bool HasAnyPriority() const { return mAnyPriority; }
    int GetBlinkCounter(int index) const { return mBlink[static_cast<std::size_t>(index)]; }
    ComponentFlasher* GetFlasher() const { return mFlasher.get(); }
    /** The image file an item shows for the suffix. */
    std::string ImageFile(int index, const std::string& suffix) const;

private:
    float ValueAt(int position) const;
    int ItemIndexOf(const DeclarativeUI::SmartComponent* widget) const;
    int ActivePartial() const;
    void ShowImage(int index, const std::string& suffix);

    std::vector<int> mIds;
    std::array<int, kBlinkItems> mBlink{};
    std::unique_ptr<ComponentFlasher> mFlasher;
    int mDimOffset;
    int mPriorityOffset;
    boost::signals2::signal<void(int, int)> mItemStatus;
    boost::signals2::signal<void(int)> mLastActiveSignal;
    Attributes mAttributes;
    bool mAnyPriority = false;
    int mHovered = -1;
    std::vector<juce::Colour> mForegrounds;
    std::vector<juce::Colour> mBackgrounds;
};

} // namespace Corvane::JuceCorvaneLib
