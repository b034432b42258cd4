// The Windows test programs' OutputDebugStringA, in place of the system's.
//
// GoogleTest copies every failure and skip it reports to a debugger with
// OutputDebugStringA, which raises an exception (DBG_PRINTEXCEPTION_C) that
// the system catches again when no debugger listens. The first such report
// also starts a second thread (GoogleTest's watcher of thread-local values).
// Where Wine's 32-bit loader runs under user-mode emulation (qemu-user), its
// exception dispatch in one thread once a second thread exists leaves the
// first with the other's thread state: the test program dies, with a
// segmentation fault or, at times, with exit code 0 and no summary. There
// (KORVA_I386_MODE=emulated, set by scripts/test-windows.sh) the copy for a
// debugger is dropped: none can be attached to an emulated program. Elsewhere
// the system's OutputDebugStringA is called, as before.
//
// The test framework calls the function through the import pointer
// __imp__OutputDebugStringA@4; defined here, the link takes this one and not
// the import library's.
#include <windows.h>

#include <cstring>

namespace {

bool underEmulation() {
    char mode[16] = {};
    const DWORD n = GetEnvironmentVariableA("KORVA_I386_MODE", mode, sizeof mode);
    return n > 0 && n < sizeof mode && std::strcmp(mode, "emulated") == 0;
}

void WINAPI testOutputDebugStringA(LPCSTR text) {
    static const bool emulated = underEmulation();
    if (emulated) {
        return;
    }
    using Entry = void(WINAPI*)(LPCSTR);
    static const auto system = reinterpret_cast<Entry>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "OutputDebugStringA")));
    if (system != nullptr) {
        system(text);
    }
}

}  // namespace

// Only the 32-bit test programs have this file (tests/CMakeLists.txt).
extern "C" void(WINAPI* testImportOutputDebugStringA)(LPCSTR) __asm__("__imp__OutputDebugStringA@4");
void(WINAPI* testImportOutputDebugStringA)(LPCSTR) = testOutputDebugStringA;
