/*
 * Puts a host answer behind the callback library's installHost entry, loading the library at run
 * time when the process has none. On Windows the entry is the imported installHost itself, so no
 * file is searched. Elsewhere installHost is looked up among the loaded objects; when it is
 * absent, XLCall32.so is searched beside the running program, then beside the add-in, loaded
 * globally and looked up again. Each failure comes back as a message saying what was tried.
 */
#include "command_line/callback_library_lookup.h"

#include <filesystem>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace korva {

namespace {

using InstallEntry = void (*)(HostAnswer);

#if defined(_WIN32)
InstallEntry loadedInstallEntry() { return &installHost; }
#else
InstallEntry loadedInstallEntry() {
    // RTLD_DEFAULT searches the process's global scope, so this finds installHost only once some
    // loaded object exports it, and gives nullptr otherwise.
    return reinterpret_cast<InstallEntry>(dlsym(RTLD_DEFAULT, "installHost"));
}

constexpr const char* libraryFile = "XLCall32.so";

std::filesystem::path programDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read, the path is empty and the first place tried becomes the
    // bare file name.
    return error ? std::filesystem::path() : program.parent_path();
}
#endif

}  // namespace

bool installHostIfLoaded(HostAnswer answer) {
    const InstallEntry install = loadedInstallEntry();
    if (install == nullptr) {
        return false;
    }
    install(answer);
    return true;
}

std::string installHostFindingLibrary(HostAnswer answer, const std::string& addinPath) {
    if (installHostIfLoaded(answer)) {
        return {};
    }
#if defined(_WIN32)
    (void)addinPath;
    return "the callback library XLCall32.dll is not loaded";
#else
    std::vector<std::filesystem::path> places = {programDirectory()};
    // The add-in's folder is added only when it differs from the program's, so one place is not
    // tried twice.
    if (const std::filesystem::path beside = std::filesystem::path(addinPath).parent_path(); beside != places[0]) {
        places.push_back(beside);
    }
    std::string tried;
    for (const std::filesystem::path& place : places) {
        const std::filesystem::path file = place / libraryFile;
        tried += (tried.empty() ? "" : ", ") + file.string();
        if (!std::filesystem::exists(file)) {
            continue;
        }
        // Global, so that the add-in's own need of XLCall32.so is met by
        // this copy (the loader matches it by its soname). Kept loaded for
        // the life of the process, as a linked library would be.
        if (dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
            const char* why = dlerror();
            return "cannot load the callback library " + file.string() + ": " +
                   (why != nullptr ? why : "unknown loader error");
        }
        // The file loaded but still exports no installHost, so it is some other XLCall32.so.
        if (installHostIfLoaded(answer)) {
            return {};
        }
        return file.string() + " is not korva-host's callback library: it exports no installHost; "
                               "copy XLCall32.so from the same build as korva-host";
    }
    return std::string("cannot find the callback library ") + libraryFile +
           ", which every add-in links against: looked for " + tried +
           "; copy XLCall32.so from the build's dist/ folder next to korva-host";
#endif
}

}  // namespace korva
