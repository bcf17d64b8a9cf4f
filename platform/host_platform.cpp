/*
 * Gives a host program the few system services it needs, with a Windows and a POSIX branch inside
 * each public function. Loading a plug-in opens the module, looks up its main and, at whichever
 * step fails, turns the system's error into text through system_text or loader_text. That text has
 * to be fetched right after the failing call, because a later call can replace or clear it.
 * Failures come back as empty or null results, not as exceptions of their own. Nothing here
 * remembers or unloads a module, so the handle in LoadedModule is the caller's only record of it.
 */
#include "host_platform.h"

#include <cstdio>

#include "module_loader.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#else
#include <unistd.h>
#endif

namespace qplatform {

namespace {

#if defined(_WIN32)
// The system's text for an error code, without its line break.
std::string system_text(DWORD code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
    // argument, which is why the address of text is passed under a cast. IGNORE_INSERTS leaves
    // marks such as %1 alone, as no arguments are supplied for them.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // A code the system has no text for gives n = 0 and falls back to its number, as in "error
    // 1234". The text is copied here because the buffer is freed next.
    std::string s = n && text ? std::string(text, n) : "error " + std::to_string(code);
    LocalFree(text);
    // System messages end in a line break, so "Access is denied.\r\n" becomes "Access is denied."
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}
#else
// dlerror's text, without the path it begins with when it names the module.
std::string loader_text(const std::string& path) {
    // dlerror returns null when no error is pending, and a std::string must not be built from
    // null. Reading the error also clears it, so it can be fetched only once.
    const char* why = dlerror();
    std::string s = why ? why : "unknown error";
    const std::string prefix = path + ": ";
    // Searching backwards from position 0 can match only at the start. For the path ./a.so,
    // "./a.so: undefined symbol: main" becomes "undefined symbol: main"; a message that begins
    // otherwise is kept whole.
    if (s.rfind(prefix, 0) == 0)
        s.erase(0, prefix.size());
    return s;
}
#endif

} // namespace

std::string executable_folder() {
    std::string path;
#if defined(_WIN32)
    char buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A path that does not fit is cut short and reported as the full buffer size, so n must be
    // smaller than the buffer; otherwise path stays empty.
    if (n > 0 && n < sizeof buffer)
        path.assign(buffer, n);
#else
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink adds no terminating zero and cuts a long path without an error, so the length is
    // taken from n, and a completely filled buffer counts as a failure. The result -1 is ruled out
    // before the cast to an unsigned type.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer)
        path.assign(buffer, static_cast<std::size_t>(n));
#endif
    // Either kind of slash ends the folder, so /opt/host/app gives /opt/host without a trailing
    // slash. An empty path has no slash and gives an empty folder.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

LoadedModule load_plugin_module(const std::string& path) {
    LoadedModule m;
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (!h) {
        m.error = system_text(GetLastError());
        return m;
    }
    m.handle = reinterpret_cast<void*>(h);
    m.main = reinterpret_cast<PluginMain>(reinterpret_cast<void*>(GetProcAddress(h, "main")));
    // The handle stays set when main is missing, so a caller must test main, not handle, to know
    // that the plug-in can be run.
    if (!m.main)
        m.error = system_text(GetLastError());
#else
    // RTLD_NOW resolves the module's undefined functions during loading, so a missing one fails
    // here with a reason instead of at its first call. RTLD_LOCAL keeps the module's symbols, its
    // main among them, from serving modules loaded later.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        m.error = loader_text(path);
        return m;
    }
    m.handle = h;
    // Clears an error left from before, so that the text read after a failed lookup belongs to
    // this dlsym.
    dlerror();
    m.main = reinterpret_cast<PluginMain>(dlsym(h, "main"));
    if (!m.main)
        m.error = loader_text(path);
#endif
    return m;
}

bool stdin_is_terminal() {
#if defined(_WIN32)
    // The C runtime's isatty says yes for any character device, the null
    // device included; only a console has a console mode.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
    // Descriptor 0 is standard input; a file, a pipe or the null device gives false.
    return isatty(0) != 0;
#endif
}

void stdout_binary_mode() {
#if defined(_WIN32)
    // Text already buffered is written out under the old mode, so the switch affects only what is
    // printed afterwards.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

} // namespace qplatform
