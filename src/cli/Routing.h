#pragma once
// Where a call of the tool runs. quillory-cli itself is standard C++ only and answers what
// needs no Qt: the overview and the pages, the version and layouts. Every other call runs in
// one of its parts, shared modules loaded when needed: the host part (Qt Core and
// quillory-host: info, rendition, invoke) or the drawing part (Qt Gui and quillory-app:
// export, proof, and the requests that read fonts or the screen). The host part brings in the
// drawing part for pictures only Qt's image plugins read, and the EXIF part (Exiv2) the first
// time it reads a photo's orientation.

#include "CommandPages.h"

#include <optional>

namespace quillory::cli {

// True when the call needs a GUI application: an export or a proof (text is drawn), or the
// font list or a screen sample through `invoke`.
bool needsDrawing(const Words& words);

// The exit status of a call answered here, after its output; none for a call that a part
// runs. The answers are those the parts give the same words.
std::optional<int> answerAlone(const Words& words);

} // namespace quillory::cli
