#include "process_exit.h"

#if defined(_WIN32)
// Exported by ntdll.dll (and declared by no MinGW header): true while the
// loader detaches DLLs from a process that is ending.
extern "C" __declspec(dllimport) unsigned char __stdcall RtlDllShutdownInProgress(void);
#endif

namespace qplatform {

bool process_is_exiting() {
#if defined(_WIN32)
    return RtlDllShutdownInProgress() != 0;
#else
    return false;
#endif
}

} // namespace qplatform
