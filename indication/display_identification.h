#pragma once
// Plane numbers, their display names, and the identification of the aircraft from a display export.
#include <cstdint>
#include <string>
#include <vector>

#include "indication/indication.h"

namespace kestrune {

namespace PlaneType {
enum : int32_t {
  None = 0,
  FA18C = 1,
  A10C = 2,
  AV8B = 3,
  Ka50 = 4,
  M2000C = 5,
  F16C = 6,
  F16CBms = 7,
};
}

// Display name of a plane ("A10-C Warthog", ...); "Unknown" for 0 and anything outside 1 to 7.
const char* PlaneTypeName(int32_t plane);
// The same for a plane held as a 64-bit value (the current plane); "Unknown" for anything outside 1 to 7.
const char* PlaneTypeName(int64_t plane);
// True for the planes 1 to 7.
bool IsKnownPlane(int64_t plane);

struct DisplaySignature {
  int32_t planeType;
  int32_t device;
  const char* displayName;
  std::vector<const char*> elementNames;
};

// The 40 signatures in table order (the first match wins), built on first use.
const std::vector<DisplaySignature>& DisplaySignatures();

// The plane of the first signature of `device` whose element names begin with the list's node names, position by
// position over the shorter of the two sequences; 0 when the list is null or nothing matches.
int32_t IdentifyDisplay(const IndicationNode* list, int32_t device);

}  // namespace kestrune
