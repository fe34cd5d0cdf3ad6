#pragma once

// The table cases of the error reasons' tests, shared by the tests of both
// systems' own codes.

#include "platform/error_reason.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <system_error>

namespace error_reason_test {

struct KindCase {
  const char* name;
  std::error_code code;
  error_reason::Kind kind;
};

inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class ErrorKinds : public ::testing::TestWithParam<KindCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; }

}  // namespace error_reason_test
