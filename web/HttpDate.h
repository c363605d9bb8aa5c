// The time as HTTP writes it in a Date line.
#pragma once

#include <ctime>
#include <string>

namespace lorvane::web {

// "Sun, 06 Nov 1994 08:49:37 GMT" for 784111777: the IMF-fixdate form,
// always in UTC and English, whatever the locale.
std::string HttpDate(std::time_t when);

}  // namespace lorvane::web
