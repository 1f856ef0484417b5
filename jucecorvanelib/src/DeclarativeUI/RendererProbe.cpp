// The X headers the GUI library includes on request: for its display.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "jucecorvanelib/src/DeclarativeUI/RendererProbe.h"

#include <GL/glx.h>

#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

RendererProbe::RendererProbe(juce::Component& host, Answer answer) : mAnswer(std::move(answer))
{
    mPixel.setInterceptsMouseClicks(false, false);
    mPixel.setBounds(0, 0, 1, 1);
    host.addAndMakeVisible(mPixel);
    mContext.setComponentPaintingEnabled(false);
    mContext.setContinuousRepainting(false);
    mContext.setRenderer(this);
    mContext.attachTo(mPixel);
}

RendererProbe::~RendererProbe()
{
    mSelf.reset();
    mContext.detach();
    if (auto* host = mPixel.getParentComponent())
        host->removeChildComponent(&mPixel);
}

bool RendererProbe::IsStarting() const
{
    return mContext.isAttached() && mPixel.isShowing();
}

void RendererProbe::LoadDriver()
{
    auto* windowing = juce::XWindowSystem::getInstance();
    ::Display* display = windowing != nullptr ? windowing->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Choosing a configuration loads the screen's driver, as a context's visual does.
    const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
    int count = 0;
    if (GLXFBConfig* configs = glXChooseFBConfig(display, juce::X11Symbols::getInstance()->xDefaultScreen(display),
                                                 attributes, &count))
        juce::X11Symbols::getInstance()->xFree(configs);
}

RendererChoice::Learned RendererProbe::ReadCurrentContext()
{
    const auto read = [](unsigned int name) {
        const auto* text = juce::gl::glGetString(name);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    };
    return {read(juce::gl::GL_RENDERER), read(juce::gl::GL_VERSION)};
}

void RendererProbe::newOpenGLContextCreated()
{
    std::weak_ptr<RendererProbe*> self = mToken;
    juce::MessageManager::callAsync([self, driver = ReadCurrentContext()] {
        const auto probe = self.lock();
        if (probe == nullptr)
            return;
        // The answer may destroy the probe: it runs from a copy.
        const Answer answer = std::exchange((*probe)->mAnswer, nullptr);
        if (answer)
            answer(driver.renderer, driver.version);
    });
    // As the editor's own context: GLX frees a context only once it is no
    // longer current on this thread.
    juce::OpenGLContext::deactivateCurrentContext();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
