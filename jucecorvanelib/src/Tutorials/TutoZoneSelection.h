#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/Tutorial.h"

#include "basictools/xml/XmlDocument.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class ZoomableComponent;

namespace DeclarativeUI
{
class UIBuilder;
}

/** What a press on a zone drags. */
enum class ZoneDragMode : int
{
    None = 0,
    Move = 1,
    RightEdge = 2,
    BottomEdge = 3,
    TopEdge = 4,
    LeftEdge = 5,
};

/** The "tuto_zones_selection": the overlay on which a tutorial author draws
    the zones of the step being edited. Outside the zones the view is
    darkened; zones are drawn by dragging outside them, moved by their body,
    resized by their edges and numbered "1" to "9" or deleted from their
    context menu. Zones are kept in content coordinates of the bound
    zoomable view, so they follow its vertical scrolling.

    The tutorial editor replaces and reads the zone list. Message thread,
    except RenderOpenGL, which draws a snapshot the message thread keeps. */
class TutoZoneSelection : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    /** How close to an edge a press grabs it, in pixels either side. */
    static constexpr int kEdgeBand = 5;

    explicit TutoZoneSelection(const std::string& name);
    ~TutoZoneSelection() override;

    /** Reads "viewport". An unknown component or a failed scroll
        connection throws CException. */
    static std::unique_ptr<TutoZoneSelection> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void Draw(juce::Graphics& g) override;
    void RenderOpenGL() override;
    void resized() override;
    void InitAfterAllGUILoaded() override;

    /** Redraws after the zone list changed (the editor calls it after
        replacing the list). */
    void ZonesChanged();

    /** The zones of the step being edited, in content coordinates. */
    std::vector<TutoZone> zones;

    // -- State, for the editor and tests ---------------------------------------------
    ZoomableComponent* GetZoomable() const { return mZoomable; }
    /** The vertical position of the bound view; 0 without one. */
    int GetViewOffset() const;
    /** The render scale; 1 without a render state. */
    float GetGuiScale() const { return GetScale(); }
    ZoneDragMode GetDragMode() const { return mMode; }
    /** The zone being dragged; none while no drag runs. */
    std::optional<std::size_t> GetSelectedZone() const { return mSelected; }
    /** The darkened rectangles, in overlay coordinates. */
    std::vector<juce::Rectangle<int>> GetTintRectangles() const;

private:
    enum class Band
    {
        None,
        Body,
        RightEdge,
        BottomEdge,
        TopEdge,
        LeftEdge
    };
    struct GLFrame
    {
        int width = 0;
        int height = 0;
        std::vector<juce::Rectangle<int>> tint;
        std::vector<juce::Rectangle<int>> outlines;
    };

    bool InBand(const TutoZone& zone, Band band, juce::Point<int> p) const;
    /** The first zone from position from whose body holds the point. */
    std::optional<std::size_t> FindBody(std::size_t from, juce::Point<int> p) const;
    void ShowZoneMenu(std::size_t index, juce::Point<int> p);
    void ApplyMenuResult(std::size_t index, int result);
    juce::Rectangle<int> OnOverlay(const juce::Rectangle<int>& content) const;
    /** Publishes what the OpenGL pass draws and repaints. */
    void Redraw();

    ZoomableComponent* mZoomable = nullptr;
    juce::Point<int> mStart;
    bool mHasStart = false;
    int mLastDx = 0;
    int mLastDy = 0;
    std::optional<std::size_t> mSelected;
    ZoneDragMode mMode = ZoneDragMode::None;

    std::mutex mGLLock;
    GLFrame mPublished;
    GLFrame mRenderFrame;
};

} // namespace Corvane::JuceCorvaneLib
