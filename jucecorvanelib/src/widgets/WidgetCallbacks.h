#pragma once

// Small pieces the stream, band and undo-history widgets hand to the GUI
// library: the undo rows, the named slots of the stream tracer and the
// envelope-follower view, and the fill callbacks they pass to the stencil
// fills. Each works on the fields its owner gives it. Slots run on the
// message thread; fill callbacks inside the owner's RenderOpenGL.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/widgets/scrolling/ISRows.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One undo step's description: the undo list's only column. */
struct SUndoSystemDisplayListRow
{
    std::string text;
    std::string GetCellText(int /*column*/) const { return text; }
};

using UndoSystemDisplayRows = SRows<SUndoSystemDisplayListRow>;

/** The stream tracer's fields its slots touch: per stream a show flag, a
    circular display buffer (empty when absent) and its clear value, and
    the scroll position in pixels. The owner is told after each change. */
class IStreamDisplay
{
public:
    virtual ~IStreamDisplay() = default;
    virtual std::size_t GetDisplayStreamCount() const = 0;
    virtual void SetStreamShown(std::size_t stream, std::uint8_t shown) = 0;
    virtual std::vector<float>& GetDisplayBuffer(std::size_t stream) = 0;
    virtual float GetClearValue(std::size_t stream) const = 0;
    virtual int GetDisplayWidth() const = 0;
    virtual void SetScrollPosition(std::int64_t pixels) = 0;
    virtual void DisplayChanged() = 0;
};

/** "ShowStream"(index, show): the stream's flag = the low byte of show; an
    index outside the streams is ignored. "ClearDisplayBuffers"(): every
    buffer filled with its clear value, the scroll set to the width. */
void RegisterStreamTracerSlots(DeclarativeUI::Slots& slots, IStreamDisplay& display);

/** "DisplayEnvFollowerThreshold"(v): flag = v > 0, then a repaint request. */
void RegisterEnvFollowerThresholdSlot(DeclarativeUI::Slots& slots, std::uint8_t& thresholdShown,
                                      std::function<void()> repaint);

/** The band fill between two concentric arcs (the OpenGL helper's signature). */
using FillBetweenCurves = std::function<void(int segments, juce::Point<float> centre, float radius1,
                                             juce::Colour colour1, float radius2, juce::Colour colour2,
                                             float startAngle, float endAngle)>;

/** The band viewer's disc: the band colour with alpha 0.8 level at the rim
    falling to 0.1 level at the centre, over a disc of radius min(w, h) / 2. */
void FillBandDisc(juce::Colour band, float width, float height, float level, const FillBetweenCurves& fill);
/** FillBandDisc through the OpenGL helper. */
void FillBandDisc(juce::Colour band, float width, float height, float level);

/** The two fill drawings a stream tracer offers for one stream, drawn
    over the width and height of its plot. */
class IStreamFillDrawer
{
public:
    virtual ~IStreamFillDrawer() = default;
    virtual void DrawAudioStreamFill(int stream, juce::Colour colour, float width, float height) const = 0;
    virtual void DrawValueStreamFill(int stream, juce::Colour colour, float width, float height) const = 0;
};

/** The audio and value fill callbacks of one stream, capturing the drawer,
    the stream, its colour and the plot's two sizes. */
std::pair<std::function<void()>, std::function<void()>> MakeStreamFillCallbacks(const IStreamFillDrawer& drawer,
                                                                                 int stream, juce::Colour colour,
                                                                                 float width, float height);

} // namespace Corvane::JuceCorvaneLib
