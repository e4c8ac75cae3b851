// What the fuzz targets share: the cut of an input into the files and the
// script it holds, and the check that ends a run when an invariant is
// broken. Scratch folders and host files come from scratch_folder.h, as
// for the tests.
//
// Invariant: a broken check prints what broke and aborts, so libFuzzer
// keeps the input that broke it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"

namespace qvfuzz {

// The input cut at its first `parts - 1` NUL bytes into `parts` pieces
// (the NULs dropped); pieces past the end of the input are empty.
std::vector<std::string_view> splitAtNul(std::string_view input, std::size_t parts);

// Whether `path` is `folder` or lies below it, comparing the normalised
// paths component by component.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

// Aborts with the message when the condition does not hold.
void require(bool holds, const char* what);

} // namespace qvfuzz
