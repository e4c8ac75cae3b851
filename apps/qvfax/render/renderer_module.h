// The renderer's module as the host finds it: libqvfaxrender.so, looked
// for where the library's modules are (platform/modules.h), opened the
// first time it is needed and kept for the rest of the process.
#pragma once

#include "render_entries.h"

namespace qvfax::render {

// The module's entry table, the module opened on the first call. Throws
// RendererUnavailable naming the file and why when it is not there, does
// not open, or is not this build's renderer; a later call tries again.
const RenderEntries& rendererEntries();

} // namespace qvfax::render
