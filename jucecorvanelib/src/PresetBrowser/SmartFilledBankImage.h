#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/PresetBrowser/ISmartFilledBank.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledWithImage.h"

namespace Corvane::JuceCorvaneLib
{

/** The banks as image tiles, with the bank menu. */
class SmartFilledBankImage : public ISmartFilledBank<SmartFilledWithImage>
{
public:
    /** Screen readers pass the view by: the tiles are reached one by one. */
    class SmartFilledBankImageAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit SmartFilledBankImageAH(SmartFilledBankImage& view)
            : SmartComponentAH(view, juce::AccessibilityRole::ignored)
        {
        }
    };

    using ISmartFilledBank::ISmartFilledBank;

    /** The creator behind "smartfilledbankimage". Throws CException. */
    static std::unique_ptr<SmartFilledBankImage> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void OnBankImageChanged(const std::string& path) override;
};

} // namespace Corvane::JuceCorvaneLib
