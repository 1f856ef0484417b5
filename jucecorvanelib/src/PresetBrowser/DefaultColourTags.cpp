#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"

namespace Corvane::JuceCorvaneLib
{

const std::vector<DefaultColourTag>& DefaultColourTags()
{
    static const std::vector<DefaultColourTag> tags = {
        {1, 0, "Red", "Red", "E41D1D", true},        {1, 1, "Orange", "Orange", "CE6300", true},
        {1, 2, "Yellow", "Yellow", "FFB628", true},  {1, 3, "Green", "Green", "2C8F06", false},
        {1, 4, "Blue", "Blue", "0087CC", false},     {1, 5, "Purple", "Purple", "A751FF", false},
        {1, 6, "Gray", "Gray", "888888", false},
    };
    return tags;
}

} // namespace Corvane::JuceCorvaneLib
