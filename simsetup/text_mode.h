#pragma once
// The C runtime's text-mode line-end conversions, done here on bytes so that both builds write the same files.
#include <string>
#include <string_view>

namespace kestrune {

// Reading in text mode: every CR LF pair becomes one LF; a CR not followed by LF stays.
std::string CrLfToLf(std::string_view bytes);

// Writing in text mode: every LF becomes CR LF. An LF that already follows a CR is left alone, so text read in
// binary from a CR LF file is not written back with doubled CRs.
std::string LfToCrLf(std::string_view bytes);

}  // namespace kestrune
