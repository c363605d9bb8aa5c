// Logs of many ordinary positions, for runs whose documents must grow large.
#pragma once

#include <cstdio>
#include <string>

namespace lorvane::robustness {

// `count` positions one second apart (up to a day's worth), each an RMC and
// a GGA sentence; the document of such a log takes about 1.5 KB per position.
inline std::string PositionLog(int count) {
  std::string log;
  for (int second = 0; second < count; ++second) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", second / 3600 % 24, second / 60 % 60,
                  second % 60);
    log += "$GPRMC,";
    log += time;
    log += ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n$GPGGA,";
    log += time;
    log += ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  }
  return log;
}

}  // namespace lorvane::robustness
