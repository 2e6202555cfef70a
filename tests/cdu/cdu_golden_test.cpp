// Every hand-written golden screen in data/*.cdu, run through the real parser and the renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "cdu/cdu_fixture.h"

namespace kestrune {
namespace {

class CduGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(CduGolden, RendersCellForCell) { EXPECT_TRUE(testing_cdu::RendersAsCduFixture(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Fixtures, CduGolden, ::testing::ValuesIn(testing_cdu::ListCduFixtures(KESTRUNE_TEST_DATA)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kestrune
