#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A view that emits "IsDraggedOverByASource" once a modulation source has
    been held over it for the delay (at once for a delay below 1), for
    instance to open the page of the wanted destination mid-drag. Other
    drags pass by. GUI thread only. */
template <class View>
class ModulationDragTargetT : public View, public juce::DragAndDropTarget, public juce::Timer
{
public:
    template <typename... ViewArgs>
    ModulationDragTargetT(int delayMs, ViewArgs&&... viewArgs);
    ~ModulationDragTargetT() override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails&) override {}
    void timerCallback() override;

    int GetDelay() const { return mDelayMs; }

private:
    boost::signals2::signal<void()> mIsDraggedOver;
    int mDelayMs;
};

/** The "modulation-drag-target" factory. */
class ModulationDragTarget
{
public:
    /** "view": "smartcomponent", "smartcomponentmousegroup" or "button"
        (default); "timer-delay" in ms (default 300). Throws CException for
        another view. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);
};

extern template class ModulationDragTargetT<DeclarativeUI::SmartComponent>;
extern template class ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>;
extern template class ModulationDragTargetT<Button>;

} // namespace Corvane::JuceCorvaneLib
