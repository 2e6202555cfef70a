#include "ded_test_support.h"

#include <fstream>
#include <sstream>

namespace kestrune::test {

std::string ExportText(const std::vector<ExportItem>& items) {
  std::string text;
  for (const ExportItem& item : items) {
    text += "-----------------------------------------\n";
    text += item.name;
    text += '\n';
    if (item.value != nullptr) {
      text += item.value;
      text += '\n';
    }
  }
  return text;
}

IndicationList ParseExport(const std::string& text) {
  std::vector<char> bytes(text.begin(), text.end());
  return ParseIndicationList(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

IndicationList ParseItems(const std::vector<ExportItem>& items) { return ParseExport(ExportText(items)); }

std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(KESTRUNE_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

ScreenPicture PictureOf(const uint8_t* screen) {
  ScreenPicture picture;
  for (int row = 0; row < kDedRows; ++row) {
    for (int column = 0; column < kDedColumns; ++column) {
      const uint8_t character = screen[2 * (row * kDedColumns + column)];
      const uint8_t attribute = screen[2 * (row * kDedColumns + column) + 1];
      const bool drawable = attribute <= 1 && !(character == 0 && attribute != 0);
      picture.rows[row] += !drawable ? '?' : character == 0 ? '~' : static_cast<char>(character);
      picture.attributes[row] += !drawable ? '?' : attribute == 1 ? '^' : ' ';
    }
  }
  return picture;
}

DedScreen ScreenFromPicture(const ScreenPicture& picture) {
  DedScreen screen{};
  for (int row = 0; row < kDedRows; ++row) {
    for (int column = 0; column < kDedColumns; ++column) {
      const char character = picture.rows[row].at(column);
      // An attribute row left empty means a row drawn all normal.
      const char attribute = picture.attributes[row].empty() ? ' ' : picture.attributes[row].at(column);
      screen[2 * (row * kDedColumns + column)] = character == '~' ? 0 : static_cast<uint8_t>(character);
      screen[2 * (row * kDedColumns + column) + 1] = attribute == '^' ? 1 : 0;
    }
  }
  return screen;
}

std::string Describe(const ScreenPicture& picture) {
  std::string text;
  for (int row = 0; row < kDedRows; ++row) {
    text += "|" + picture.rows[row] + "|   |" + picture.attributes[row] + "|\n";
  }
  return text;
}

}  // namespace kestrune::test
