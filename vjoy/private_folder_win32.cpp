#include "vjoy/private_folder_win32.h"

#include <bcrypt.h>

#include <vector>

namespace kestrune {
namespace {

// The owner SID of new objects of this process's token: Administrators when elevated, else the user.
std::vector<uint8_t> TokenOwnerSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenOwner, nullptr, 0, &size);
  std::vector<uint8_t> info(size);
  std::vector<uint8_t> sid;
  if (size != 0 && GetTokenInformation(token, TokenOwner, info.data(), size, &size)) {
    PSID owner = reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner;
    const DWORD length = GetLengthSid(owner);
    sid.resize(length);
    CopySid(length, sid.data(), owner);
  }
  CloseHandle(token);
  return sid;
}

std::vector<uint8_t> SystemSid() {
  DWORD size = SECURITY_MAX_SID_SIZE;
  std::vector<uint8_t> sid(size);
  if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, sid.data(), &size)) return {};
  sid.resize(size);
  return sid;
}

std::wstring RandomHex(size_t bytes) {
  std::vector<uint8_t> random(bytes);
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(random.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return {};
  }
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text;
  for (uint8_t b : random) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

}  // namespace

std::wstring GetTempFolder() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

std::wstring CreatePrivateFolder(const std::wstring& parent, const std::wstring& prefix) {
  if (parent.empty()) return {};
  std::vector<uint8_t> owner = TokenOwnerSid();
  std::vector<uint8_t> system = SystemSid();
  if (owner.empty() || system.empty()) return {};

  // Full control for the owner and the system, inherited by the files; nothing inherited from the parent.
  const DWORD aclSize = sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) +
                        static_cast<DWORD>(owner.size() + system.size());
  std::vector<uint8_t> aclBuffer(aclSize);
  auto* acl = reinterpret_cast<ACL*>(aclBuffer.data());
  const DWORD inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
      !AddAccessAllowedAceEx(acl, ACL_REVISION, inherit, GENERIC_ALL, owner.data()) ||
      !AddAccessAllowedAceEx(acl, ACL_REVISION, inherit, GENERIC_ALL, system.data())) {
    return {};
  }
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
      !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
    return {};
  }
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};

  // A name that already exists (left over, or put there by someone else) is never reused.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::wstring random = RandomHex(16);
    if (random.empty()) return {};
    std::wstring folder = parent + prefix + random;
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder + L"\\";
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace kestrune
