#pragma once

// Small pieces the stream, band and undo-history widgets hand to the GUI
// library: the undo rows, the named slots of the stream tracer and the
// envelope-follower view, and the fill callbacks they pass to the stencil
// fills. Each works on the fields its owner gives it. Slots run on the
// message thread; fill callbacks inside the owner's RenderOpenGL.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/widgets/scrolling/ISRows.h"

#include <juce_graphics/juce_graphics.h>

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

/** The stream tracer's fields the slots touch: per stream a show flag, a
    circular display buffer (empty when absent) and its clear value, and
    the scroll position in pixels. */
struct StreamDisplayState
{
    std::vector<std::uint8_t> showFlags;
    std::vector<std::vector<float>> displayBuffers;
    std::vector<float> clearValues;
    std::int64_t scrollPosition = 0;
};

/** "ShowStream"(index, show): the stream's flag = the low byte of show; an
    index outside the streams is ignored. "ClearDisplayBuffers"(): every
    buffer filled with its clear value, the scroll set to width(). */
void RegisterStreamTracerSlots(DeclarativeUI::Slots& slots, StreamDisplayState& state, std::function<int()> width);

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

/** The two fill drawings a stream tracer offers for one stream. */
class IStreamFillDrawer
{
public:
    virtual ~IStreamFillDrawer() = default;
    virtual void DrawAudioStreamFill(int stream, juce::Colour colour, float stepX, float stepY) = 0;
    virtual void DrawValueStreamFill(int stream, juce::Colour colour, float stepX, float stepY) = 0;
};

/** The audio and value fill callbacks of one stream, capturing the drawer,
    the stream, its colour and the two step sizes. */
std::pair<std::function<void()>, std::function<void()>> MakeStreamFillCallbacks(IStreamFillDrawer& drawer, int stream,
                                                                                 juce::Colour colour, float stepX,
                                                                                 float stepY);

} // namespace Corvane::JuceCorvaneLib
