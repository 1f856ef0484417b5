/*
 * Moves a toolbar into its place, judging the fit by the toolbar's width before it is narrowed.
 */
#include "wrapperlib/src/GUI/ToolbarPlacement.h"

#include "basictools/log/CLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Corvane::WrapperLib
{

bool ToolbarPlacement::Place(juce::Component& toolbar, juce::Component& place, const std::string& errorPrefix)
{
    bool fits = true;
    if (place.getWidth() < toolbar.getWidth())
    {
        CLOG("gui", CLog::kError, errorPrefix, toolbar.getWidth(), " must be < ", place.getWidth());
        fits = false;
    }
    // Without a named child this stays 0 and the toolbar gets no width.
    int right = 0;
    for (juce::Component* child : toolbar.getChildren())
        if (child->getName().isNotEmpty())
            right = std::max(right, child->getRight());
    const int height = toolbar.getHeight();
    // For a 600 x 40 place, a height of 32 and a right edge of 200: x = 600 - 8 - 200 = 392, y =
    // 4.
    toolbar.setBounds(place.getWidth() - height / 4 - right, std::max(0, (place.getHeight() - height) / 2), right,
                      height);
    toolbar.setVisible(true);
    place.addAndMakeVisible(toolbar);
    return fits;
}

} // namespace Corvane::WrapperLib
