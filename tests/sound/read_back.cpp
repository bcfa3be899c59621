#include "read_back.h"

#include "scene/document/kv_iof_r.h"

std::unique_ptr<KV_ABObj_Constructor> ReadBack(const Bytes& bytes, bool* endedExactly)
{
    const HeldBytes held(bytes);
    ResourceBuffer buffer = held.Buffer();
    KV_IOF_R<ResourceBuffer> archive(buffer);
    std::unique_ptr<KV_ABObj_Constructor> read = KV_ABObj_Constructor::ReadNew(archive);
    *endedExactly = !archive.Failed() && buffer.Remaining() == 0;
    return read;
}
