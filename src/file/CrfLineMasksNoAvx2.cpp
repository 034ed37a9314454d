// Builds without the AVX2 classifier: the Windows build, where GCC cannot
// keep 32-byte values on the stack aligned, so the SSE2 classifier serves.
#include "CrfLineMasks.h"

CrfLineClassifier avx2LineClassifier()
{
    return nullptr;
}
