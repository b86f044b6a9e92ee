// The depth of bitmaps compatible with the emulated screen.
#include "platform/host/host.h"
#include "platform/image/bitmap.h"

namespace qn {

namespace {

// Below 16 bits the bitmaps take 16, from 24 up 32. Bitmaps exist only in 16 and 32 bits, so a
// screen reporting 17 to 23 bits is served with 16-bit bitmaps as well.
int depthFromReported(int reported) {
    return reported >= 24 ? 32 : 16;
}

} // namespace

int screenDepth() {
    // Asked of the host once per process and remembered.
    static const int depth = depthFromReported(hostScreen().depth);
    return depth;
}

} // namespace qn
