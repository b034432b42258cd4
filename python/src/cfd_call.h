#pragma once

#include "python/src/numpy_api.h"

namespace korva::python {

// cfd_command(arguments): korva-cfd's command (cfd/cfd_command.h) with these
// arguments, a sequence of texts as the tool takes them after its name.
// Answers (exit code, standard output, standard error) as texts the tool
// would print; files it names are written as the tool writes them.
PyObject* cfdCommand(PyObject* module, PyObject* arguments);

}  // namespace korva::python
