#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Shows one parameter as a whole number in a range followed by a unit
    ("50 %"), as its text. Message thread only. */
class ParamLabel : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamLabel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
               std::string unit, int minValue, int maxValue);

    /** Reads "unit", "min-val" and "max-val"; throws CException when a
        bound is missing. */
    static std::unique_ptr<ParamLabel> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;

    /** "n unit", n = min + (max − min) × value truncated toward zero; the
        space stays when the unit is empty. */
    static std::string Format(float normalised, int minValue, int maxValue, const std::string& unit);

private:
    void UpdateText();

    std::string mUnit;
    int mMin;
    int mMax;
};

} // namespace Corvane::JuceCorvaneLib
