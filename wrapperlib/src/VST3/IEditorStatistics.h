#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** What the instance's editor has drawn and holds, asked by the project's
    own hosts (its desktop tests and benchmarks) through the controller's
    queryInterface. Message thread. The id is the project's own. */
class IEditorStatistics : public Steinberg::FUnknown
{
public:
    /** How the editor's view draws. */
    enum Rendering : std::int32_t
    {
        /** No GUI, or the view is not on a window. */
        kNoView = 0,
        /** The OpenGL context is being made; nothing is drawn yet. */
        kStarting = 1,
        /** Through the OpenGL context. */
        kOpenGL = 2,
        /** In software: no usable context could be made (or none is built). */
        kSoftwareNoContext = 3,
        /** In software, by choice: the context's renderer is itself a
            software rasteriser, for which software painting costs less. */
        kSoftwareChosen = 4,
    };

    /** Frames the view has drawn since its GUI was built; -1 without a GUI. */
    virtual std::int64_t PLUGIN_API GetFramesDrawn() = 0;
    virtual Rendering PLUGIN_API GetRendering() = 0;
    /** The last context's renderer and version texts ("<renderer> | <version>"),
        written with a terminating zero into text (at most size bytes); empty
        when no context reported one. */
    virtual void PLUGIN_API GetRenderer(char* text, std::int32_t size) = 0;
    /** Bytes the GUI's own caches hold: the decoded images and strip frames
        (the process's, shared by its editors), the view's off-screen image
        and, painting in software, the picture it keeps. Textures live in
        the OpenGL context and go with it. */
    virtual std::int64_t PLUGIN_API GetCacheBytes() = 0;
    /** The steady clock's time (nanoseconds since its epoch) at which the
        view drew its first frame since its GUI was built: 0 before it, -1
        without a GUI. */
    virtual std::int64_t PLUGIN_API GetFirstFrameTime() = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IEditorStatistics, 0x5C03A1E7, 0x8B2F4D16, 0xA4E95B3C, 0x1D70F28F)

/** What the instance's editor repainted, asked as IEditorStatistics is. */
class IRepaintStatistics : public Steinberg::FUnknown
{
public:
    /** Pixels the view repainted since its GUI was built (painting in
        software what it painted anew, through a context the areas it sent
        the context to repaint); -1 without a GUI. */
    virtual std::int64_t PLUGIN_API GetRepaintedPixels() = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IRepaintStatistics, 0x7A41C0D2, 0x3E9B4C85, 0x8F26D1B7, 0x05CE93A4)

/** What the open editor shows in words, asked as IEditorStatistics is (a
    screen reads as pixels only). Message thread. */
class IEditorTexts : public Steinberg::FUnknown
{
public:
    /** The name that stands for the popup menu the open editor shows. */
    static constexpr const char* kShownMenu = "Shown Popup Menu";

    /** The text the named component of the open editor shows, written with
        a terminating zero into text (at most size bytes): the message
        bar's ("Message Manager") line, the preset list header's count of
        listed presets ("PRL Header"), the preset list's rows ("PRL Body":
        one a line, the columns joined by " | "), the items of the shown
        popup menu (kShownMenu: one a line, " (off)" after one that cannot
        be chosen), what an area standing in for an unavailable view says
        while it is on the screen (its headline, a line break, its reason),
        a widget's own text; empty without an open editor or such a
        component. */
    virtual void PLUGIN_API GetShownText(const char* componentName, char* text, std::int32_t size) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IEditorTexts, 0x3F86B2C1, 0x54D04A9E, 0xB7E2163A, 0x9C0D5F48)

} // namespace Corvane::WrapperLib
