#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <atomic>

namespace Corvane::JuceCorvaneLib
{

/** The container of one instrument slot's GUI in the editor's OpenGL tree.
    A slot's GUI may be built after the context exists: the first render
    tells the subtree that the context was created. Draws nothing itself. */
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    explicit BaseViewOpenGLAdapter(const std::string& name) : SmartComponent(name) { SetOpenGLRendered(true); }

    void OpenGLContextCreated() override
    {
        mContextCreated = true;
        SmartComponent::OpenGLContextCreated();
    }
    void RenderOpenGL() override
    {
        if (!mContextCreated)
            OpenGLContextCreated();
    }
    bool IsContextCreated() const { return mContextCreated; }

private:
    std::atomic<bool> mContextCreated{false};
};

} // namespace Corvane::JuceCorvaneLib
