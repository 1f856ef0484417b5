#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The area inside which modulation sources are dragged
    ("draggable_modulation_container"). Signal "FocusedSrc": the index of
    the source under the mouse, −1 for none. GUI thread only. */
class DraggableModulationContainer : public DeclarativeUI::SmartComponent, public juce::DragAndDropContainer
{
public:
    explicit DraggableModulationContainer(const std::string& name);
    static std::unique_ptr<DraggableModulationContainer> Create(XmlNode& node, const std::string& name,
                                                                DeclarativeUI::UIBuilder& builder);

    /** Every drag source below records this container. */
    void UpdateAfterChildrenLoading() override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;
    void FireFocusedSource(int index) { mFocusedSrc(index); }

private:
    boost::signals2::signal<void(int)> mFocusedSrc;
};

} // namespace Corvane::JuceCorvaneLib
