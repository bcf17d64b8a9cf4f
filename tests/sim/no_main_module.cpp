// A module that loads but exports no "main": what quorbit-sim must refuse as
// a plug-in, naming the system's reason.
#if defined(_WIN32)
#define NO_MAIN_EXPORT __declspec(dllexport)
#else
#define NO_MAIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" NO_MAIN_EXPORT int not_main(void) {
    return 0;
}
