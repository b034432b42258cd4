// Python.h comes before any standard header, as Python asks.
// clang-format off
#include "python/src/numpy_api.h"
// clang-format on
#include "python/src/interruption.h"

#include <atomic>

namespace korva::python {

namespace {

// Stays 0 until recordMainThread runs with the GIL at init; onMainThread reads it without the GIL.
std::atomic<unsigned long> mainThread{0};
// Kept per thread: an interrupt is remembered only on the thread whose loop saw it.
thread_local bool stopped = false;

}  // namespace

bool recordMainThread() {
    PyObject* threading = PyImport_ImportModule("threading");
    PyObject* thread = threading == nullptr ? nullptr : PyObject_CallMethod(threading, "main_thread", nullptr);
    PyObject* ident = thread == nullptr ? nullptr : PyObject_GetAttrString(thread, "ident");
    // Any failure on the way leaves value at 0 with a Python error set, and the check below
    // reports that as false.
    const unsigned long value = ident == nullptr ? 0 : PyLong_AsUnsignedLong(ident);
    Py_XDECREF(ident);
    Py_XDECREF(thread);
    Py_XDECREF(threading);
    if (PyErr_Occurred() != nullptr) {
        return false;
    }
    mainThread.store(value, std::memory_order_relaxed);
    return true;
}

bool onMainThread() { return PyThread_get_thread_ident() == mainThread.load(std::memory_order_relaxed); }

bool interruptedNow() {
    const PyGILState_STATE gil = PyGILState_Ensure();
    const bool interrupted = PyErr_CheckSignals() != 0;
    PyGILState_Release(gil);
    // Once set, stopped stays true until stoppedEarlier finds the error cleared.
    stopped = stopped || interrupted;
    return interrupted;
}

bool stoppedEarlier() {
    if (!stopped) {
        return false;
    }
    const PyGILState_STATE gil = PyGILState_Ensure();
    // When Python has cleared the exception, the flag resets so that later calls on this thread
    // run normally.
    stopped = PyErr_Occurred() != nullptr;
    PyGILState_Release(gil);
    return stopped;
}

}  // namespace korva::python
