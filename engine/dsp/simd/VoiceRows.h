#pragma once

#include "engine/dsp/contract/DspConstants.h"

namespace Corvane::Processor
{

/** Moves samples between the voices' own buffers and rows of voices side by
    side (row i holds sample i of every voice, kVoiceSlots floats a row),
    four voices and four samples at a time. Lanes first..last are moved;
    a lane whose voice takes no part reads from or writes into a scratch
    buffer of at least `count` floats instead. */
void VoicesToRows(const float* const* voices, int first, int last, int count, float* rows) noexcept;
void RowsToVoices(const float* rows, float* const* voices, int first, int last, int count) noexcept;
/** As RowsToVoices, adding the rows' samples to what the voices hold. */
void AddRowsToVoices(const float* rows, float* const* voices, int first, int last, int count) noexcept;

} // namespace Corvane::Processor
