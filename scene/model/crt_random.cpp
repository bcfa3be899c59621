#include "scene/model/crt_random.h"

#include <cstdint>

namespace {

uint32_t g_randomState = 1;
unsigned long long g_randomCount = 0;

} // namespace

int kv_rand()
{
    ++g_randomCount;
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFFu);
}

void kv_srand(unsigned int seed)
{
    g_randomState = seed;
}

unsigned int kv_rand_state()
{
    return g_randomState;
}

unsigned long long kv_rand_count()
{
    return g_randomCount;
}
