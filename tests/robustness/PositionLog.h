// Logs of many ordinary positions, for runs whose documents must grow large.
#pragma once

#include <cstdio>
#include <string>

namespace lorvane::robustness {

// `count` positions one second apart (up to a day's worth), each an RMC and
// a GGA sentence; the document of such a log takes about 1.5 KB per position.
// With `movingSky`, each position has a GSV sentence too, of a satellite
// that moves a degree a second: every position a sky plot of its own.
inline std::string PositionLog(int count, bool movingSky = false) {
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
    if (movingSky) {
      char body[48];
      std::snprintf(body, sizeof body, "GPGSV,1,1,01,07,%02d,%03d,42", 10 + second / 360 % 80,
                    second % 360);
      unsigned checksum = 0;
      for (const char* c = body; *c != '\0'; ++c) checksum ^= static_cast<unsigned char>(*c);
      char sentence[64];
      std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, checksum);
      log += sentence;
    }
  }
  return log;
}

}  // namespace lorvane::robustness
