#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** Marks a MIDI velocity, or both ends of a range, with a line at its
    height beside a velocity lane and the number next to it; fed through
    "SetSelectedVelocityRange". Velocities outside 1..127 show nothing. */
class VelocityViewer : public DeclarativeUI::SmartComponent
{
public:
    explicit VelocityViewer(const std::string& name);

    void Draw(juce::Graphics& g) override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    bool TryRegisterSlot(const std::string& name) override;

    void SetSelectedVelocityRange(int low, int high);
    /** The line's y of velocity v in a viewer of height h with rows nh high. */
    static int LineY(int v, float h, float nh);
    float GetNotesHeight() const { return mNotesHeight; }

private:
    int mLow = 0;
    int mHigh = 0;
    float mNotesHeight = 20.0f;
};

} // namespace Corvane::JuceCorvaneLib
