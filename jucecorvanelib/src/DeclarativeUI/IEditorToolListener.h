#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class BaseView;
class SShared;

/** A listener of every built component that serves a developer tool (the
    debug window, the tutorial editor): the builder hands it its base
    view and build context. */
class IEditorToolListener : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;

    virtual void SetBaseView(BaseView* /*baseView*/) {}
    virtual void SetBuildContext(SShared* /*context*/) {}
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
