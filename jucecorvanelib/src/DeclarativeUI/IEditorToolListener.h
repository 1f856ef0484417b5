#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** A listener of every built component that serves a developer tool (the
    debug window, the tutorial editor): the builder hands it its tool
    pointer and build context. */
class IEditorToolListener : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;

    virtual void SetToolPointer(void* /*tool*/) {}
    virtual void SetBuildContext(SShared* /*context*/) {}
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
