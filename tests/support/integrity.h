// The one check of a whole scene that the format tests run after every load
// and the native fuzz runs after every input: the counters agree with the
// tables, the tables have no holes, every record is of a known kind and refers
// only to records that exist, every name ends inside its field, every number
// is finite, and MemoryUsed is the sum of the records' nominal sizes.
// Portable: it sees only the record store.
#pragma once

#include <stdint.h>

#include <string>

namespace qntest {

// Where the records of one load begin: objects from `firstObject` on may
// refer only to points from `firstPoint` on (a format that shares the points
// already in the scene on purpose does not pass a scope).
struct LoadScope {
    int32_t firstPoint;
    int32_t firstObject;
};

// The first fault found, described in words; empty when the scene is sound.
std::string SceneIntegrityFault(const LoadScope* scope = nullptr);

}  // namespace qntest
