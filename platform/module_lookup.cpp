#include "module_lookup.h"

#include "module_loader.h"

namespace qplatform {

namespace {

#if defined(_WIN32)
// The module that holds address, its reference count left as it was.
HMODULE module_of(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}
#endif

} // namespace

std::filesystem::path module_file(const void* address) {
#if defined(_WIN32)
    HMODULE module = module_of(address);
    if (!module)
        return {};
    // Paths longer than MAX_PATH are possible; the buffer grows until the
    // name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return {};
        if (n < name.size()) {
            name.resize(n);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
#else
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname);
#endif
}

void* module_symbol(const void* address, const char* name) {
#if defined(_WIN32)
    HMODULE module = module_of(address);
    if (!module)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, name));
#else
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return nullptr;
    // RTLD_NOLOAD: the module is in the process already; this only takes a
    // reference for the look-up, given back at once.
    void* module = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!module)
        return nullptr;
    void* symbol = dlsym(module, name);
    dlclose(module);
    return symbol;
#endif
}

} // namespace qplatform
