#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"

namespace Corvane::JuceCorvaneLib
{

/** Owns the reference position a panel is currently placed against. */
class ReferencePositionHandler
{
public:
    ReferencePositionHandler() = default;
    virtual ~ReferencePositionHandler() = default;

    ReferencePositionHandler(const ReferencePositionHandler&) = delete;
    ReferencePositionHandler& operator=(const ReferencePositionHandler&) = delete;

    DeclarativeUI::ReferencePosition& GetReferencePosition() { return mReferencePosition; }

protected:
    DeclarativeUI::ReferencePosition mReferencePosition;
};

} // namespace Corvane::JuceCorvaneLib
