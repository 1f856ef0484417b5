#pragma once

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteList.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeRange.h"

#include <cstddef>

namespace Corvane::JuceCorvaneLib
{

/** What follows the roll's notes and selection range (the velocity lane,
    the range strip). Listeners are never deleted through this interface. */
template <std::size_t N>
class FreeZerodRollListener
{
public:
    virtual void NotesChanged(const FreeNoteList& list) = 0;
    virtual void RangeChanged(float start, float end) = 0;

protected:
    ~FreeZerodRollListener() = default;
};

} // namespace Corvane::JuceCorvaneLib
