#pragma once

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One part (upper or lower) of a key of the eight-positions keyboard, bound
    to its note's continuous parameter. Its image is one of eight: pressed,
    plus the black and the white key to its left pressed. It never switches
    itself: presses go to the keyboard on mouse down, the state follows the
    parameter. */
class EightPositionsKeyboardKey : public ButtonControlled
{
public:
    static constexpr int kPositions = 8;

    /** Throws CException when the parameter is discrete. */
    EightPositionsKeyboardKey(const std::string& name, int note,
                              DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    int GetNote() const { return mNote; }
    bool IsBlack() const;

    /** pressed + 2 × left black key pressed + 4 × left white key pressed. */
    int ComputePosition() const;
    int GetPosition() const { return mPosition; }
    /** Stores the position and loads its image when it changed or none is loaded. */
    void UpdatePosition();
    void SetLeftWhitePressed(bool on) { mLeftWhitePressed = on; }
    void SetLeftBlackPressed(bool on) { mLeftBlackPressed = on; }

    void AddPositionPath(const std::string& path) { mPositionPaths.push_back(path); }
    /** The path of a position with "__SIZE__" replaced; empty and an error
        log beyond the known positions. */
    std::string GetKeyPositionImagePath(int position) const;
    void LoadPositionImage();
    const juce::Image& GetCurrentImage() const { return mImage; }

    /** Writes velocity ÷ 127 to the key's parameter inside a gesture. */
    void SetVelocity(int velocity);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void Draw(juce::Graphics& g) override;

private:
    int mNote;
    int mPosition = 0;
    bool mLeftWhitePressed = false;
    bool mLeftBlackPressed = false;
    std::vector<std::string> mPositionPaths;
    juce::Image mImage;
};

} // namespace Corvane::JuceCorvaneLib
