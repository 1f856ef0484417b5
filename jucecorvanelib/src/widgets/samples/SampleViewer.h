#pragma once

#include "jucecorvanelib/src/widgets/samples/ISampleViewer.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The "sampleviewer": each channel of its slot filled as one min/max
    outline, at least 4 pixels (times the GUI scale) thick. */
class SampleViewer : public ISampleViewer
{
public:
    using ISampleViewer::ISampleViewer;

    /** The "sampleviewer" element. Throws CException. */
    static std::unique_ptr<SampleViewer> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);
    /** The memory named by the node's "memory-index"; null when none has it. */
    static MultiSampleMemory* FindMemory(XmlNode& node, DeclarativeUI::UIBuilder& builder);

    void GetMargins(float width, float height, float& marginX, float& marginY) const override;
    void BuildShapes(const Columns& columns, std::uint64_t frames) override;
    void DrawShapes(GLDrawList& list) const override;

    const std::array<std::vector<juce::Point<float>>, 2>& GetOutlines() const { return mOutline; }

private:
    std::array<std::vector<juce::Point<float>>, 2> mOutline;
};

} // namespace Corvane::JuceCorvaneLib
