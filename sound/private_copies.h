// The sound objects' private copies in the temporary folder, named
// sound<process id>-<number>-<shared name> so that the saver that made
// one can be told from the name.
#pragma once

#include "scene/document/kv_string.h"

// A name no other copy has, in this process or another, for a copy of the
// stored path.
kv_string PrivateCopyName(const kv_string& storedPath);

// Deletes the copies left by savers that ended without deleting them
// (killed outright), never those of a saver still running.
void DeleteCopiesOfEndedSavers();
