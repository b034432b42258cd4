#pragma once

#include <cstddef>
#include <string>

#include "python/src/numpy_api.h"

namespace korva::python {

// A text the C interface writes into the caller's buffer, as a str: asked
// once for its length, then written whole. `write(buffer, size)` is the C
// call with the caller's arguments bound, answering the text's length.
template <class Write>
PyObject* writtenText(const Write& write) {
    std::string text(write(nullptr, std::size_t{0}), '\0');
    write(text.data(), text.size() + 1);
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

}  // namespace korva::python
