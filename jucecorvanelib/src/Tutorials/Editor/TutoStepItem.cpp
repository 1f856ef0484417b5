/*
 * Builds, lays out and paints one row of the step list and turns its clicks into controller calls.
 * The row listens both to itself and to its remove button, so the two kinds of click meet in
 * buttonClicked, where the sender decides between selecting and removing.
 */
#include "jucecorvanelib/src/Tutorials/Editor/TutoStepItem.h"

#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
std::string ShownTitle(const std::string& title)
{
    // Line breaks go first, so they don't count towards the 50 characters kept. The cut counts
    // characters, not bytes, so a multi-byte UTF-8 character is not split.
    juce::String text = juce::String::fromUTF8(title.c_str()).removeCharacters("\n");
    return text.substring(0, 50).toStdString();
}
} // namespace

TutoStepItem::TutoStepItem(TutoEditorController* controller, int position, const std::string& title,
                           std::int32_t stepIndex, bool selected)
    : juce::ToggleButton("Step " + juce::String(position)),
      mController(controller),
      mStepIndex(stepIndex),
      mSelected(selected)
{
    mStepLabel.setText("Step " + juce::String(position) + ": ", juce::dontSendNotification);
    mTitle.setText(juce::String::fromUTF8(ShownTitle(title).c_str()), juce::dontSendNotification);
    mRemove.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF8B0000));
    mRemove.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF8B0000));
    mRemove.setLookAndFeel(&mLook);
    // Clicks and hovering over the labels fall through to the row, so the text is part of the
    // click area.
    mStepLabel.setInterceptsMouseClicks(false, false);
    mTitle.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(mStepLabel);
    addAndMakeVisible(mTitle);
    addAndMakeVisible(mRemove);
    mRemove.addListener(this);
    addListener(this);
}

TutoStepItem::~TutoStepItem()
{
    removeListener(this);
    mRemove.removeListener(this);
    // JUCE expects that no component still uses a look and feel when it is destroyed.
    mRemove.setLookAndFeel(nullptr);
}

void TutoStepItem::mouseEnter(const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseEnter(e);
    mHovered = true;
    repaint();
}

void TutoStepItem::mouseExit(const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseExit(e);
    mHovered = false;
    repaint();
}

// Replaces the painting of juce::ToggleButton, so no tick box appears. The hover colour is opaque
// and covers the background; the selection frame comes last to stay on top.
void TutoStepItem::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    if (mHovered)
        g.fillAll(mHover);
    if (mSelected)
    {
        g.setColour(mSelection);
        g.drawRect(getLocalBounds(), 2);
    }
}

void TutoStepItem::resized()
{
    const int w = getWidth();
    // Centres the 20 pixel high children: a height of 40 gives b = 10.
    const int b = (getHeight() - 20) / 2;
    mStepLabel.setBounds(20, b, 50, 20);
    mTitle.setBounds(90, b, std::min(w / 2, 400), 20);
    mRemove.setBounds(w - 70, b, 50, 20);
}

void TutoStepItem::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    // Either call may rebuild the list and delete this item: nothing after it.
    if (button == &mRemove)
        mController->RemoveStep(mStepIndex);
    else if (button == this)
        mController->SelectStep(mStepIndex);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
