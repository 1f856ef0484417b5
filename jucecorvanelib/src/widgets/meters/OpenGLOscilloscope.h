#pragma once

#include "jucecorvanelib/src/widgets/meters/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/meters/ScopeBandPainter.h"

#include <mutex>

namespace Corvane::JuceCorvaneLib
{

/** The oscilloscope drawn in the editor's OpenGL pass as glowing bands
    round the trace. The render runs on the context's thread and draws a
    copy of the columns, gain and size that the message thread publishes
    under the widget's lock whenever they change. */
class OpenGLOscilloscope : public Oscilloscope
{
public:
    /** What a render draws. */
    struct Snapshot
    {
        std::vector<float> columns;
        float gain = 1.0f;
        float scale = 1.0f;
        int width = 0;
        int height = 0;
    };

    OpenGLOscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds);

    /** The "opengl_oscilloscope" element. Throws CException. */
    static std::unique_ptr<OpenGLOscilloscope> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    /** Context thread. */
    void RenderOpenGL() override;
    /** Draws a snapshot through a painter; any thread. */
    static void RenderTrace(ScopeBandPainter& painter, const Snapshot& snapshot);

    void Draw(juce::Graphics& g) override;
    void resized() override;

    /** Tests draw through their own painter; not owned, null restores OpenGL. */
    void SetPainter(ScopeBandPainter* painter);
    Snapshot GetSnapshot() const;

protected:
    void OnColumnsBuilt() override;

private:
    mutable std::mutex mSnapshotLock;
    Snapshot mSnapshot;
    ScopeBandPainter* mPainter = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
