#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/StateColours.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/samples/GLDrawList.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/signal.hpp>

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The base of the viewers of one slot of a sample memory: told by the
    memory when the slot's sample changes, it reduces the visible part of
    each channel to one column per pixel and lets the subclass turn the
    columns into OpenGL shapes. The columns and shapes are rebuilt on the
    message thread; the render draws the list published under the lock. */
class ISampleViewer : public DeclarativeUI::SmartComponent,
                      public MultiSampleMemory::Listener,
                      private juce::AsyncUpdater
{
public:
    struct Column
    {
        float x = 0.0f;
        float min = 0.0f;
        float max = 0.0f;
    };
    using Columns = std::array<std::vector<Column>, 2>;

    /** Registers with the memory's slot when there is a memory. */
    ISampleViewer(const std::string& name, MultiSampleMemory* memory, std::int64_t slot);
    ~ISampleViewer() override;

    void UpdateAfterChildrenLoading() override;
    /** Render thread: submits the published list. */
    void RenderOpenGL() override;
    void UpdateChildrenBounds() override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    void OnSampleChanged(std::int64_t slot) override;
    void OnMemoryDestroyed() override;

    virtual void BuildShapes(const Columns& columns, std::uint64_t frames) = 0;
    /** Appends the shapes to the list. */
    virtual void DrawShapes(GLDrawList& list) const = 0;
    virtual void BeforeDrawShapes(GLDrawList&) const {}
    virtual void AfterDrawShapes(GLDrawList&) const {}
    virtual void GetMargins(float width, float height, float& marginX, float& marginY) const;

    /** Rebuilds the columns (and shapes) for the slot, width and zoom. */
    void ComputeColumns();
    /** The draw list of the current state (message thread). */
    GLDrawList BuildDrawList() const;
    /** What a render takes, under the lock. */
    GLDrawList TakeDrawList() const;
    /** Runs the coalesced rebuild now (tests). */
    void HandlePendingUpdates() { handleUpdateNowIfNeeded(); }

    juce::Colour GetCurveColour() const;
    const Columns& GetColumns() const { return mColumns; }
    std::int64_t GetListenSlot() const { return listenSlot; }

protected:
    float GetMarginX() const { return mMarginX; }
    float GetMarginY() const { return mMarginY; }
    float GetDrawWidth() const { return mDrawWidth; }
    float GetDrawHeight() const { return mDrawHeight; }
    /** Marks the drawing stale; it is rebuilt once on the message thread. */
    void Invalidate();

private:
    void ListenSlot(int slot);
    void SetCurveColour(const std::string& text);
    void handleAsyncUpdate() override;

    Columns mColumns;
    StateColours mCurveColours;
    bool mRecompute = false;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    float mMarginX = 0.0f;
    float mMarginY = 0.0f;
    float mDrawHeight = 0.0f;
    float mDrawWidth = 0.0f;

    mutable std::mutex mLock;
    GLDrawList mPublished;

    boost::signals2::signal<void(double, double)> mZoomChanged;
    boost::signals2::signal<void(double)> mLengthChanged;
    boost::signals2::signal<void(int)> mSampleLength;
    boost::signals2::signal<void(double, double)> mSampleLengthAndSR;
};

} // namespace Corvane::JuceCorvaneLib
