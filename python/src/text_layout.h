#pragma once

#include <string>
#include <string_view>
#include <vector>

// Plain-text layout for the docstrings.
namespace korva::python {

// A sentence broken into lines of at most 72 characters.
std::string wrapped(std::string_view text);

// Every line of `text` indented by four spaces.
std::string indented(std::string_view text);

// Rows of cells as columns aligned by their width in characters (the unit
// symbols are UTF-8), each line indented by four spaces.
std::string alignedColumns(const std::vector<std::vector<std::string>>& rows);

}  // namespace korva::python
