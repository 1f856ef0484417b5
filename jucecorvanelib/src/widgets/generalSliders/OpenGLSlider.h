#pragma once

#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSliderAttribute.h"
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSliderPainter.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

#include <mutex>

namespace Corvane::JuceCorvaneLib
{

/** A general slider drawn as a vector knob in the view's OpenGL pass
    ("opengl_knob"): a dark ring with a gap, a coloured value arc over a
    dimmed inner band, a sliding indicator and dots, optionally bipolar
    around the middle of the travel.

    The render runs on the context's thread: it draws a snapshot of the
    value, size and learn state that the message thread copies under the
    widget's own lock at every change, so the two threads share nothing
    else. Everything else is message thread only. */
class OpenGLSlider : public Slider, public SOpenGLSliderAttribute
{
public:
    /** What a render draws. */
    struct Snapshot
    {
        float value = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        juce::Colour disc{0u};
        bool bipolar = false;
        juce::Colour overlay{0u};
        bool selectedFrame = false;
    };

    OpenGLSlider(const std::string& name, const SSliderAttribute& settings, const SOpenGLSliderAttribute& knob,
                 DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Throws CException. */
    static std::unique_ptr<OpenGLSlider> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    /** Context thread. */
    void RenderOpenGL() override;
    /** Draws a snapshot through a painter; any thread. */
    void RenderKnob(OpenGLSliderPainter& painter, const Snapshot& snapshot) const;

    void SetValue(float x) override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;
    void resized() override;

    /** Tests draw through their own painter; not owned, null restores OpenGL. */
    void SetPainter(OpenGLSliderPainter* painter) { mPainter = painter; }
    Snapshot GetSnapshot() const;
    /** Copies value, size and learn state for the next render. */
    void RefreshSnapshot();

private:
    mutable std::mutex mSnapshotLock;
    Snapshot mSnapshot;
    OpenGLSliderPainter* mPainter = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
