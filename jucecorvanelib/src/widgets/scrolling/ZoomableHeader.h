#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

class ZoomableComponent;

/** A row or column header ("zoomableheader") of a zoomable component: it
    scrolls with the content along its edge and stays fixed against that
    edge across it, clear of the scroll bar placed there. Message thread
    only. */
class ZoomableHeader : public DeclarativeUI::SmartComponent, public CorvaneViewport::IListener
{
public:
    enum Edge : int
    {
        kTop = 1,
        kBottom = 2,
        kLeft = 4,
        kRight = 8
    };

    ZoomableHeader(const std::string& name, int fixedEdge);
    ~ZoomableHeader() override;

    /** Reads "fixed-edge". Throws CException. */
    static std::unique_ptr<ZoomableHeader> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    int GetFixedEdge() const { return mFixedEdge; }
    ZoomableComponent* GetOwner() const { return mOwner; }
    /** The owner is going away. */
    void ForgetOwner() { mOwner = nullptr; }

    /** Joins the parent's viewport. Throws std::runtime_error when the
        parent is not a zoomable component. */
    void InitAfterAllGUILoaded() override;
    void OnVisibleAreaChanged(const juce::Rectangle<int>& area) override;

private:
    int mFixedEdge;
    juce::Point<double> mBase;
    juce::Point<double> mBaseSize;
    ZoomableComponent* mOwner = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
