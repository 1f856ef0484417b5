#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <optional>
#include <string>

namespace Corvane::Vst2
{

/** The state a host hands over when a VST3 instance replaces a VST2 one: a
    'VstW' header, then an FXB bank ('FBCh') or program ('FPCh') that carries
    an opaque chunk. Every size is checked against the bytes the stream
    holds. */
struct Vst2PersistenceState
{
    /** The chunk bytes; empty for a bank or program of plain values. */
    std::string mChunk;
};

/** Reads the state from the stream's position. Absent (the position is then
    undefined) when the stream does not hold such a state or is cut short. */
std::optional<Vst2PersistenceState> TryReadVst2PersistenceState(Steinberg::IBStream& stream);

} // namespace Corvane::Vst2
