#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A loop marker the user drags sideways; it paints nothing itself (its
    owner draws the loop) and reports the drag as its would-be top-left. */
class LooperPin : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void PinPressed(int index) = 0;
        /** The index of the pin whose drag ended. */
        virtual int PinReleased(int index) = 0;
        virtual void PinDragged(int index, juce::Point<int> position) = 0;
    };

    LooperPin(const std::string& name, int index, Owner* owner);

    int GetIndex() const { return mIndex; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    int mIndex;
    Owner* mOwner;
    juce::Point<int> mPressedAt;
};

} // namespace Corvane::JuceCorvaneLib
