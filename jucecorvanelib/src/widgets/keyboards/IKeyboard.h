#pragma once

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

/** What every on-screen keyboard answers: the velocity of a press from its
    height in the key. */
class IKeyboard
{
public:
    virtual ~IKeyboard() = default;
    /** Velocity 1 … 127 for a press at y on a key of the given height; with
        blackKey false or plain true, every keyboard answers PlainVelocity. */
    virtual int ComputeVelocity(bool blackKey, bool plain, int y, int height) const = 0;

    /** int(clamp(y / height, 1/127, 1) × 127), never below 1: the float
        product at the top of a key may fall just short of 1. */
    static int VelocityOfRatio(float ratio)
    {
        const int velocity = static_cast<int>(std::clamp(ratio, 1.0f / 127.0f, 1.0f) * 127.0f);
        return std::clamp(velocity, 1, 127);
    }
    /** Pitch classes 1, 3, 6, 8 and 10. */
    static bool IsBlackNote(int note)
    {
        constexpr int kBlackMask = 1354;
        const int pitch = ((note % 12) + 12) % 12;
        return ((kBlackMask >> pitch) & 1) != 0;
    }
    /** The front-to-back order of keyboards whose white keys have an upper
        and a lower part, so that every part overlaps its neighbours as the
        images were drawn: pairs from both ends inwards. front(note, lower)
        raises one part and skips absent ones. */
    template <typename Front>
    static void BringTwoPartKeysToFront(int first, int count, Front&& front)
    {
        for (int i = 0; i < count / 2; ++i)
        {
            front(first + i + 1, false);
            front(first + count - i - 2, false);
            front(first + i, true);
            front(first + count - i - 1, true);
            if (!IsBlackNote(first + i) && !IsBlackNote(first + i + 1))
                front(first + i + 1, false);
            if (!IsBlackNote(first + count - i - 1) && !IsBlackNote(first + count - i - 2))
                front(first + count - i - 2, false);
        }
        if (!IsBlackNote(first + count / 2))
            front(first + count / 2, true);
    }
    static int PlainVelocity(int y, int height)
    {
        return VelocityOfRatio(height > 0 ? static_cast<float>(y) / static_cast<float>(height) : 1.0f);
    }
};

} // namespace Corvane::JuceCorvaneLib
