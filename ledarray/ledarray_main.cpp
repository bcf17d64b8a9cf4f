// The plug-in's entry: registers the class QuorbitLEDArray with the host.
#include "ledarray.h"

QUORBIT_EXPORT int main(void) {
    return devobj_main(&ledarray_channel_type());
}
