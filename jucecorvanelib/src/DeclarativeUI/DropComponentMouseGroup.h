#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A container that accepts every drag and reports, as signals, when a drag
    enters and leaves it: "ItemDragEnterVoid", "ItemDragExitVoid" and
    "ItemDragIsOverGroup" (1 on entry, 0 on exit, 0 once when the GUI is
    built). Only an exit reported at (0, 0) counts as leaving. */
class DropComponentMouseGroup : public SmartComponent, public juce::DragAndDropTarget
{
public:
    explicit DropComponentMouseGroup(const std::string& name) : SmartComponent(name) {}
    ~DropComponentMouseGroup() override;

    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }

    void InitAfterAllGUILoaded() override;
    bool TryRegisterSignal(const std::string& name) override;

    bool IsDragOver() const { return mDragOver; }
    /** Marks the group entered or left, emitting its signals on a change. */
    void SetDragEntered(bool entered);

private:
    bool mDragOver = false;
    std::unique_ptr<boost::signals2::signal<void()>> mDragEnterSignal;
    std::unique_ptr<boost::signals2::signal<void()>> mDragExitSignal;
    std::unique_ptr<boost::signals2::signal<void(int)>> mDragOverSignal;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
