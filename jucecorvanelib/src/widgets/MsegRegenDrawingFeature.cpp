// The drawing and regeneration tools over the basic multi-segment editor,
// made once here for the "regen-drawing_multisegment" element.
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

namespace Corvane::JuceCorvaneLib
{

template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;

} // namespace Corvane::JuceCorvaneLib
