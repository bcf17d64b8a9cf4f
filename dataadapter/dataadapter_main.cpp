// The plug-in's entry: registers the class QuorbitDataAdapter with the host.
#include "dataadapter.h"

QUORBIT_EXPORT int main(void) {
    return devobj_main(&dataadapter_channel_type());
}
