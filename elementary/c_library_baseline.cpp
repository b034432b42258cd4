// The baseline build's object library needs a source; its functions are all
// inline in c_library_baseline.h.
#include "elementary/elementary.h"
