// Whether the process is ending: for a library's static destructors, which
// run on every platform at exit but, on Windows, only after the system has
// ended every other thread of the process.
#pragma once

namespace qplatform {

// True while a Windows process that is ending destroys its DLLs' static
// objects: every thread but the one calling has been ended, wherever it was,
// perhaps in the middle of a wait on a lock or condition, so a destructor must
// neither wake nor join one. Always false elsewhere, where the threads still
// run while static objects are destroyed.
bool process_is_exiting();

} // namespace qplatform
