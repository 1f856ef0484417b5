#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The "tuto_text_display": the texts and images of the running tutorial
    step, one child per item stacked from the top, its height sized to
    them. Message thread only. */
class TutoTextDisplay : public DeclarativeUI::SmartComponent
{
public:
    TutoTextDisplay(const std::string& name, TutoTextStyles styles);
    ~TutoTextDisplay() override;

    /** Reads the style child elements; a missing required attribute throws. */
    static std::unique_ptr<TutoTextDisplay> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void SetStepTexts(const std::vector<TutoTextItem>& items);
    /** Rebuilds the children; a step without items keeps the previous ones. */
    void UpdateTexts();
    void UpdateChildrenBounds() override;

    const TutoTextStyles& GetStyles() const { return mStyles; }

private:
    std::vector<TutoTextItem> mItems;
    TutoTextStyles mStyles;
};

} // namespace Corvane::JuceCorvaneLib
