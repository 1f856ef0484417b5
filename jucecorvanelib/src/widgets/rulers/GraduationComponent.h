#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The "graduation": the marks and value labels of a parameter's mapping
    (or one declared in the GUI file) along an edge of a slider or meter, in
    one of four directions. Marks are laid out on every resize and painted
    from the stored lists; it does not follow parameter changes. Message
    thread only. */
class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    enum Style
    {
        kBottomToTop = 0,
        kTopToBottom = 1,
        kLeftToRight = 2,
        kRightToLeft = 3
    };

    /** What the layout depends on besides the mapping and the size. */
    struct Layout
    {
        int padding = 0;
        float step = 0.1f;
        std::optional<float> subStep;
        int style = kBottomToTop;
        float factor = 1.0f;
        int minDistance = 15;
        int subMinDistance = 5;
    };

    struct Marks
    {
        /** (position along the axis, label value) */
        std::vector<std::pair<float, float>> graduations;
        std::vector<float> subGraduations;
    };

    explicit GraduationComponent(const std::string& name);
    ~GraduationComponent() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    /** Throws CException for a bad mapping declaration, style or step. */
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;

    /** The marks of the mapping over an axis of axisLength pixels at GUI scale s. */
    static Marks ComputeMarks(const Layout& layout, const WrapperLib::ParamValueMapping& mapping, int axisLength,
                              float scale);

    const Marks& GetMarks() const { return mMarks; }
    const Layout& GetLayout() const { return mLayout; }
    const WrapperLib::ParamValueMapping& GetMapping() const { return mMapping; }

private:
    void LayoutMarks();
    void DrawMark(juce::Graphics& g, float y, bool major, float value, int declaredWidth, float scale,
                  const juce::Font& font, int justification, juce::Colour textColour);

    Layout mLayout;
    WrapperLib::ParamValueMapping mMapping;
    bool mDrawText = true;
    float mLineWidth = 8.0f;
    float mSubLineWidth = 6.0f;
    float mLineDistance = 4.0f;
    std::optional<juce::Colour> mColour;
    Marks mMarks;
};

} // namespace Corvane::JuceCorvaneLib
