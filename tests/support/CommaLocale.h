// A global locale whose decimal separator is ',' for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>

namespace lorvane::support {

// Installs, for the length of a test, a global C++ and C locale whose decimal
// separator is ',' (if the system has one), so that the number readers and writers can show
// that they ignore it.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
      try {
        const std::locale candidate(name);
        if (std::use_facet<std::numpunct<char>>(candidate).decimal_point() != ',') continue;
        previous_ = std::locale::global(candidate);
        installed_ = true;
        return;
      } catch (const std::runtime_error&) {
        // Not installed here; try the next one.
      }
    }
    GTEST_SKIP() << "no locale with ',' as decimal separator is installed";
  }

  void TearDown() override {
    if (installed_) {
      std::locale::global(previous_);
      std::setlocale(LC_ALL, "C");
    }
  }

 private:
  std::locale previous_;
  bool installed_ = false;
};

}  // namespace lorvane::support
