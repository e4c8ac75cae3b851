// Received faxes' TIFFs (render.h's readFaxTiff and drawFaxTiffPages) in
// the module: read from their files by libtiff, pages written as PNG by
// libpng.
#pragma once

#include <filesystem>

#include "render.h"

namespace qvfax::render {

FaxTiff readFaxTiffFile(const std::filesystem::path& tiff);
int drawFaxTiffFilePages(const std::filesystem::path& tiff, const FaxPageSink& sink);

} // namespace qvfax::render
