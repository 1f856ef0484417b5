#pragma once

#include "jucecorvanelib/src/graphics/StrokeDrawable.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

/** A stroke drawable that draws one straight line, a "line" element of a
    widget's "graphics". The end points are kept as fractions of the
    reference width (x) and height (y). */
class DrawableLine : public StrokeDrawable
{
public:
    struct Line
    {
        float x1 = 0.0f;
        float y1 = 0.0f;
        float x2 = 0.0f;
        float y2 = 0.0f;

        bool operator==(const Line& other) const
        {
            return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
        }
    };

    void Draw(juce::Graphics& g) override;
    /** Reads the stroke with the prefix "line-" (whatever prefix is given)
        and without bounds, then "x1", "y1", "x2", "y2" in pixels of the
        reference area (the absent ones 0, nothing when all are absent). */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix, bool readBounds) override;

    /** End points in pixels of the reference area; without a reference size
        the line becomes (0, 0, 0, 0). */
    void SetLine(float x1, float y1, float x2, float y2);
    /** The inherited line as fractions. */
    Line GetLine() const;
    /** x1 in pixels of the reference width. */
    float GetLineStartX() const;

private:
    std::optional<Line> mLine;
};

} // namespace Corvane::JuceCorvaneLib
