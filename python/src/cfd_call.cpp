// korva.cfd reaches korva-cfd's own code through this call: the fit is
// written once, in C++ on korva.h (cfd/).
#include "python/src/cfd_call.h"

#include <string>
#include <vector>

#include "cfd/cfd_command.h"

namespace korva::python {

PyObject* cfdCommand(PyObject* /*module*/, PyObject* arguments) {
    PyObject* sequence = nullptr;
    if (!PyArg_ParseTuple(arguments, "O", &sequence)) {
        return nullptr;
    }
    // PySequence_Size answers -1 with an error set for an argument that is not a sequence, and
    // that error is returned as it is.
    const Py_ssize_t n = PySequence_Size(sequence);
    if (n < 0) {
        return nullptr;
    }
    std::vector<std::string> texts;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_GetItem(sequence, i);
        if (item == nullptr) {
            return nullptr;
        }
        Py_ssize_t length = 0;
        // An item that is not a str gives a null text with no Python error, so a TypeError is set
        // below. A str that fails to encode keeps its own error.
        const char* text = PyUnicode_Check(item) ? PyUnicode_AsUTF8AndSize(item, &length) : nullptr;
        if (text == nullptr) {
            Py_DECREF(item);
            if (PyErr_Occurred() == nullptr) {
                PyErr_SetString(PyExc_TypeError, "cfd_command: every argument must be a str");
            }
            return nullptr;
        }
        // The length is passed so that a text holding a NUL is kept whole.
        texts.emplace_back(text, static_cast<std::size_t>(length));
        Py_DECREF(item);
    }
    std::string out, err;
    int code = 0;
    // The GIL is released while the command runs, so other Python threads go on. The command works
    // only on the copied std::strings, never on Python objects.
    Py_BEGIN_ALLOW_THREADS
    code = cfd::runCommand(texts, out, err);
    Py_END_ALLOW_THREADS
    return Py_BuildValue("is#s#", code, out.data(), static_cast<Py_ssize_t>(out.size()), err.data(),
                         static_cast<Py_ssize_t>(err.size()));
}

}  // namespace korva::python
