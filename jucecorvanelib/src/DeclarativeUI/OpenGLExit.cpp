/*
 * Ends OpenGL rendering at process exit by walking every desktop window's component tree and
 * detaching the contexts found. MakeContextRecord belongs early, before the exit stop is
 * registered, since statics and exit handlers run in reverse order.
 */
#include "jucecorvanelib/src/DeclarativeUI/OpenGLExit.h"

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void OpenGLExit::MakeContextRecord()
{
    // The record is a function's static, made by its first reader.
    [[maybe_unused]] const auto* current = juce::OpenGLContext::getCurrentContext();
}

int OpenGLExit::DetachAll()
{
    std::vector<juce::Component*> pending;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        pending.push_back(desktop.getComponent(i));
    int detached = 0;
    while (!pending.empty())
    {
        // An explicit stack replaces recursion, and a component's children are listed only after
        // its own context is detached.
        juce::Component* component = pending.back();
        pending.pop_back();
        if (component == nullptr)
            continue;
        if (auto* context = juce::OpenGLContext::getContextAttachedTo(*component))
        {
            context->detach();
            ++detached;
        }
        for (int i = 0; i < component->getNumChildComponents(); ++i)
            pending.push_back(component->getChildComponent(i));
    }
    return detached;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
