// "Falcon BMS.exe" stand-in. Creates "FalconSharedMemoryArea" (the DED lines at offset 236, the inverse flags at
// offset 366, five rows of 26 bytes each) and "FalconSharedMemoryArea2", writes a fixed DED, prints "ready" and
// waits until it is told to exit.
//
//   "Falcon BMS.exe" [--event NAME] [--stdin] [--no-area2]
//
//   --event NAME  exit when the named event is set (default "Local\KestruneBmsStandInExit")
//   --stdin       also exit when standard input reaches its end
//   --no-area2    publish only the first area
//
// The DED it writes (byte 1 and byte 2 are the simulator's special glyphs):
//   row 0  "COM1 \x01" "305.00" "\x01"          no inverse characters
//   row 1  "STPT  8 \x02" "AUTO"                columns 0 to 3 inverse (flag 2)
//   row 2  "BMS STAND-IN"
//   row 3  ""
//   row 4  "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
// Rows are padded with blanks to 26 characters.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/text_convert.h"

namespace {

constexpr DWORD kAreaSize = 4096;  // room for the whole flight-data block; the reader needs the first 496 bytes
constexpr DWORD kArea2Size = 4096;
constexpr size_t kLinesOffset = 236;
constexpr size_t kInverseOffset = 366;
constexpr size_t kColumns = 26;

const char* const kRows[5] = {"COM1 \x01" "305.00" "\x01", "STPT  8 \x02" "AUTO", "BMS STAND-IN", "",
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};

void WriteDed(unsigned char* area) {
  for (size_t row = 0; row < 5; ++row) {
    unsigned char* line = area + kLinesOffset + row * kColumns;
    std::memset(line, ' ', kColumns);
    std::memcpy(line, kRows[row], std::strlen(kRows[row]));
  }
  unsigned char* flags = area + kInverseOffset + 1 * kColumns;
  for (size_t column = 0; column < 4; ++column) flags[column] = 2;
}

HANDLE CreateArea(const wchar_t* name, DWORD size) {
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
}

DWORD WINAPI WatchStdin(void* exitEvent) {
  char chunk[256];
  DWORD read = 0;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  while (ReadFile(input, chunk, sizeof chunk, &read, nullptr) && read > 0) {
  }
  SetEvent(static_cast<HANDLE>(exitEvent));
  return 0;
}


}  // namespace

int main(int argc, char** argv) {
  std::wstring eventName = L"Local\\KestruneBmsStandInExit";
  bool watchStdin = false;
  bool withArea2 = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--event" && i + 1 < argc) {
      eventName = kestrune::Widen(argv[++i]);
    } else if (arg == "--stdin") {
      watchStdin = true;
    } else if (arg == "--no-area2") {
      withArea2 = false;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
  }

  const HANDLE exitEvent = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
  if (!exitEvent) {
    std::fprintf(stderr, "cannot create the exit event (%lu)\n", GetLastError());
    return 1;
  }
  const HANDLE area = CreateArea(L"FalconSharedMemoryArea", kAreaSize);
  const HANDLE area2 = withArea2 ? CreateArea(L"FalconSharedMemoryArea2", kArea2Size) : nullptr;
  if (!area || (withArea2 && !area2)) {
    std::fprintf(stderr, "cannot create the shared-memory areas (%lu)\n", GetLastError());
    return 1;
  }
  auto* view = static_cast<unsigned char*>(MapViewOfFile(area, FILE_MAP_WRITE, 0, 0, 0));
  if (!view) {
    std::fprintf(stderr, "cannot map the first area (%lu)\n", GetLastError());
    return 1;
  }
  WriteDed(view);

  if (watchStdin) {
    const HANDLE watcher = CreateThread(nullptr, 0, WatchStdin, exitEvent, 0, nullptr);
    if (watcher) CloseHandle(watcher);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  WaitForSingleObject(exitEvent, INFINITE);
  UnmapViewOfFile(view);
  if (area2) CloseHandle(area2);
  CloseHandle(area);
  CloseHandle(exitEvent);
  return 0;
}
