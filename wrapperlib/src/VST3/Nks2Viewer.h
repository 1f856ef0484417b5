#pragma once

#include "wrapperlib/src/VST3/ParamSections.h"

#include <ostream>
#include <vector>

namespace juce
{
class PopupMenu;
}

namespace Corvane::WrapperLib
{

/** The developer's view of the NKS pages: the knob list and the section
    tree as text lines and as a menu of the same entries. */
class Nks2Viewer
{
public:
    /** Writes the lines to `out` and fills `menu`: a "Performance" submenu of
        the knobs, then a submenu per section (with a submenu per group when
        it has two or more), every entry an enabled item whose id counts
        from 1 across the menu. */
    static void Build(const std::vector<KnobParam>& knobs, const ParamSections& sections, std::ostream& out,
                      juce::PopupMenu& menu);
};

} // namespace Corvane::WrapperLib
