// A description read from record bytes, as the document reader reads it.
#pragma once

#include <memory>

#include "scene/model/abobj_constructor.h"
#include "support/document_bytes.h"

// endedExactly: the reading succeeded and used every byte.
std::unique_ptr<KV_ABObj_Constructor> ReadBack(const Bytes& bytes, bool* endedExactly);
