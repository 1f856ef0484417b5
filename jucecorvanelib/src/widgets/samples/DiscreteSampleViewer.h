#pragma once

#include "jucecorvanelib/src/widgets/samples/ISampleViewer.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The "discretesampleviewer": its slot as a row of rounded bars, each
    spanning the lowest and highest value of its columns over both channels. */
class DiscreteSampleViewer : public ISampleViewer
{
public:
    using ISampleViewer::ISampleViewer;

    /** The "discretesampleviewer" element. Throws CException. */
    static std::unique_ptr<DiscreteSampleViewer> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    void UpdateChildrenBounds() override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    void BuildShapes(const Columns& columns, std::uint64_t frames) override;
    void DrawShapes(GLDrawList& list) const override;
    /** The covering pass of the bars' stencil. */
    virtual void FillBarArea(GLPrimitive& fill) const;

    /** The rounded square of one bar for the width, scale and corner size. */
    static std::vector<juce::Point<float>> BarOutline(float barWidth, float scale, float cornerSize);
    const std::vector<juce::Point<float>>& GetOutline() const { return mOutline; }
    const std::vector<juce::Point<float>>& GetTriangles() const { return mTriangles; }

private:
    float mBarWidth = 6.0f;
    float mBarPadding = 4.0f;
    std::vector<juce::Point<float>> mOutline;
    std::vector<juce::Point<float>> mTriangles;
};

} // namespace Corvane::JuceCorvaneLib
