#include "update/authenticode_win32.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include "base/text_convert.h"
#include "update/update_info.h"

namespace kestrune {
namespace {

// The signer's certificate from the file's embedded PKCS #7 signature.
std::vector<uint8_t> ReadSignerCertificate(const std::wstring& path) {
  HCERTSTORE store = nullptr;
  HCRYPTMSG message = nullptr;
  DWORD encoding = 0, contentType = 0, formatType = 0;
  if (!::CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                          CERT_QUERY_FORMAT_FLAG_BINARY, 0, &encoding, &contentType, &formatType, &store, &message,
                          nullptr)) {
    return {};
  }
  std::vector<uint8_t> der;
  DWORD size = 0;
  if (::CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) && size != 0) {
    std::vector<uint8_t> buffer(size);
    if (::CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
      const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
      CERT_INFO wanted{};
      wanted.Issuer = signer->Issuer;
      wanted.SerialNumber = signer->SerialNumber;
      if (PCCERT_CONTEXT certificate = ::CertFindCertificateInStore(
              store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_SUBJECT_CERT, &wanted, nullptr)) {
        der.assign(certificate->pbCertEncoded, certificate->pbCertEncoded + certificate->cbCertEncoded);
        ::CertFreeCertificateContext(certificate);
      }
    }
  }
  ::CryptMsgClose(message);
  ::CertCloseStore(store, 0);
  return der;
}

}  // namespace

LONG VerifyEmbeddedSignature(const std::wstring& path) {
  WINTRUST_FILE_INFO file{};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path.c_str();
  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG result = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return result;
}

std::vector<uint8_t> SignerCertificate(const std::wstring& path) { return ReadSignerCertificate(path); }

std::optional<std::string> ReadProductVersionText(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<uint8_t> info(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return std::nullopt;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translation = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
      length < sizeof(Translation)) {
    return std::nullopt;
  }
  wchar_t query[64];
  ::wsprintfW(query, L"\\StringFileInfo\\%04X%04X\\ProductVersion", translation->language, translation->codePage);
  wchar_t* text = nullptr;
  if (!::VerQueryValueW(info.data(), query, reinterpret_cast<void**>(&text), &length) || text == nullptr ||
      length == 0) {
    return std::nullopt;
  }
  return Narrow(std::wstring_view(text, ::wcsnlen(text, length)));
}

bool IsTrustedReplacement(const std::wstring& candidate, const std::wstring& reference,
                          std::string_view offeredVersion) {
  if (VerifyEmbeddedSignature(reference) != 0 || VerifyEmbeddedSignature(candidate) != 0) return false;
  const std::vector<uint8_t> referenceSigner = ReadSignerCertificate(reference);
  if (referenceSigner.empty() || ReadSignerCertificate(candidate) != referenceSigner) return false;
  const std::optional<std::string> candidateText = ReadProductVersionText(candidate);
  if (!candidateText) return false;
  const uint32_t candidateVersion = ParseVersion(*candidateText);
  if (!offeredVersion.empty() && candidateVersion != ParseVersion(offeredVersion)) return false;
  // Never back to an older or the same version, whatever the update information says.
  const uint32_t referenceVersion = ParseVersion(ReadProductVersionText(reference).value_or(""));
  return candidateVersion > referenceVersion;
}

std::wstring RunningExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool AuthenticodeVerifier::Verify(const std::string& path, const std::string& offeredVersion) {
  const std::optional<std::wstring> candidate = WidenStrict(path);
  if (!candidate || offeredVersion.empty()) return false;
  return IsTrustedReplacement(*candidate, RunningExecutablePath(), offeredVersion);
}

}  // namespace kestrune
