#pragma once

// Ctrl+C during a long array call. Python runs its signal handlers (Ctrl+C's
// raises KeyboardInterrupt) only on its main thread and only with the GIL,
// while the loops run without it: so a loop on the main thread works in
// chunks and, between them, takes the GIL for a moment to let the handlers
// run. No Python header here: the loops' headers include this.
namespace korva::python {

// Notes Python's main thread; the module's init calls it, with the GIL.
bool recordMainThread();

// Whether this is Python's main thread, where signal handlers run. Needs no GIL.
bool onMainThread();

// Runs Python's pending signal handlers (taking the GIL for it): true when one
// raised, its exception left set for the caller to return.
bool interruptedNow();

// Whether a loop on this thread stopped for an interrupt whose exception is
// still set: NumPy may call a loop again for the rest of an array before it
// sees the error, and those calls should do nothing.
bool stoppedEarlier();

}  // namespace korva::python
