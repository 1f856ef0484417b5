#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_CMidiStream.h"

class AAX_ITransport;

/** A MIDI node of the algorithm context: the block's input packets, a place
    to post output packets, and (on a transport node) the transport. */
class AAX_IMIDINode
{
public:
    virtual ~AAX_IMIDINode() = default;

    /** The packets of this block (input nodes), or null. */
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
    /** Sends one packet out (output nodes). */
    virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) = 0;
    /** The host's transport (transport nodes), or null. */
    virtual AAX_ITransport* GetTransport() = 0;
};
