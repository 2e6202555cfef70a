#pragma once
// The one check that decides whether a file may replace the program: a valid Authenticode signature made by the
// same certificate that signs the reference executable (the running program, or the executable the updater
// replaces), and a version newer than the reference's. There is no switch that turns any part of it off: an
// unsigned reference lets nothing pass.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_flow.h"

namespace kestrune {

// WinVerifyTrust's answer for the file's embedded signature (revocation is not checked): 0 for a valid signature,
// TRUST_E_NOSIGNATURE (0x800B0100) for none, TRUST_E_BAD_DIGEST (0x80096010) for a file changed after signing.
LONG VerifyEmbeddedSignature(const std::wstring& path);

// The DER bytes of the certificate that signed the file; empty when it carries no readable signature.
std::vector<uint8_t> SignerCertificate(const std::wstring& path);

// The ProductVersion text of the file's version resource (first translation), UTF-8; nothing when unreadable.
std::optional<std::string> ReadProductVersionText(const std::wstring& path);

// True when `candidate` may replace `reference`: both carry a valid signature, both signer certificates are the
// same, the candidate's product version is newer than the reference's, and, when offeredVersion is not empty, it
// equals the offered one.
bool IsTrustedReplacement(const std::wstring& candidate, const std::wstring& reference,
                          std::string_view offeredVersion);

// The module file name of the running executable; empty on failure.
std::wstring RunningExecutablePath();

// The update dialog's verifier: the reference is always the running executable.
class AuthenticodeVerifier : public IUpdateVerifier {
 public:
  bool Verify(const std::string& path, const std::string& offeredVersion) override;
};

}  // namespace kestrune
