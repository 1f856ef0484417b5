#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class UIBuilder;

/** Takes a widget's place in the GUI where it cannot be made because what it shows is
    unavailable (the preset library, when its browser could not be made), so
    that the rest of the editor builds and works. It takes the element's
    place, name and generic attributes; the children its element declares
    are built but kept hidden, and the builder skips the connections to or
    from it that its missing signals and slots cannot make. With a message
    it tells the user why, in its own area (its tooltip holds the whole
    text); without one it stays hidden. Message thread only. */
class UnavailableView : public SmartComponent
{
public:
    /** headline: what the area shows ("" for a blank one); reason: the
        whole text, shown below it when it fits and as the tooltip. */
    UnavailableView(const std::string& name, std::string headline, std::string reason);

    const std::string& GetHeadline() const { return mHeadline; }
    const std::string& GetReason() const { return mReason; }

    /** Hides the declared children: none of them could work. A blank view
        hides itself too (it may stand for a popup or a dialog, and
        has nothing to show) and stays hidden. */
    void UpdateAfterChildrenLoading() override;
    /** Controls outside it that work only through the widget it replaces (a
        menu button beside it): once the GUI is built they are disabled,
        with the reason as their tooltip. */
    void SetDependentControls(UIBuilder& builder, std::vector<std::string> names);
    void InitAfterAllGUILoaded() override;
    void Show() override;
    void DrawBorder(juce::Graphics& g) override;

    /** Whether an end of a connection is an unavailable view (null is not). */
    static bool IsUnavailableView(const Signals* end);
    static bool IsUnavailableView(const Slots* end);

private:
    std::string mHeadline;
    std::string mReason;
    UIBuilder* mBuilder = nullptr; // until the GUI is built
    std::vector<std::string> mDependentControls;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
