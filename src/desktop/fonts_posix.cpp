#include "desktop/fonts_face.h"

namespace desktop {

// No Linux desktop has Windows' "MS Sans Serif", so the font asks for its
// substitute by name. Asking for the missing name first, or for a list of
// faces, would make Qt go through fontconfig's substitution for every font
// it loads, only to end at the same face; where Liberation Sans itself is
// missing, fontconfig's own aliases for it (Arimo among them) answer.
QStringList SansSerifFamilies() { return {MetricFallbacks().first()}; }

}  // namespace desktop
