/*
 * Pins how one filter pair becomes text: name, equals sign, value and ampersand, or nothing for an
 * empty value.
 */
#include "report/EventosJasper.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

namespace {
TEST(JASPER_addFiltro, APairWithItsSeparatorOrNothingForAnEmptyValue) {
  EXPECT_EQ(JASPER_addFiltro("P_USU", "7"), "P_USU=7&");
  EXPECT_EQ(JASPER_addFiltro("P_USU", "0"), "P_USU=0&");
  EXPECT_EQ(JASPER_addFiltro("P_USU", ""), "");
  EXPECT_EQ(JASPER_addFiltro("", "x"), "=x&");
}
}  // namespace
