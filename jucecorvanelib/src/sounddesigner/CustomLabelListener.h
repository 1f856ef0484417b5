#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class GroupPresetToValidate;

/** The text of an issue line: a click selects the line's row, a double
    click opens its preset. */
class CustomLabelListener : public juce::Label
{
public:
    explicit CustomLabelListener(GroupPresetToValidate& group);

    void mouseDown(const juce::MouseEvent& event) override;

    GroupPresetToValidate& group;
    int row = 0;
    std::string presetPath;

    JUCE_DECLARE_NON_COPYABLE(CustomLabelListener)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
