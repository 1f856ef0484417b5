#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What a browser row shows of its node; the defaults stand for no node. */
struct MCBItemInfo
{
    bool isFactory = true;
    bool isLeaf = true;
    bool isRemovable = true;
    std::string displayName;
};

} // namespace Corvane::JuceCorvaneLib
