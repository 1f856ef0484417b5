#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_Point.h"

#include <cstdint>

/** Kind of native window a view container holds. */
enum AAX_EViewContainer_Type : std::int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    /** A Cocoa view. */
    AAX_eViewContainer_Type_NSView = 1,
    /** A UIKit view. */
    AAX_eViewContainer_Type_UIView = 2,
    /** A Windows window handle. */
    AAX_eViewContainer_Type_HWND = 3,
    /** An X11 window id (this layer's kind for Linux hosts). */
    AAX_eViewContainer_Type_X11Window = 4
};

/** The host's window for a plug-in editor: its native window, the keyboard
    modifiers of the current event, the editor size the host lays out, and
    the parameter mouse events the host uses for its own gestures (for
    example automation shortcuts on a control). */
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    /** An AAX_EViewContainer_Type. */
    virtual std::int32_t GetType() = 0;
    /** The native window (handle, view or X11 window id as a pointer). */
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers(std::uint32_t* modifiers) = 0;
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;

    virtual AAX_Result HandleParameterMouseDown(AAX_CParamID parameterId, std::uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag(AAX_CParamID parameterId, std::uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp(AAX_CParamID parameterId, std::uint32_t modifiers) = 0;
};
