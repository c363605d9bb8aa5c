#include "bench/NmeaLogGenerator.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace lorvane::bench {
namespace {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  bool OneIn(std::uint32_t n) { return n != 0 && Next() % n == 0; }

 private:
  std::uint64_t state_;
};

struct Satellite {
  int Prn;
  double Elevation;
  double Azimuth;
  int Snr;
};

std::string Format(const char* pattern, auto... values) {
  std::array<char, 256> buffer;
  const int length = std::snprintf(buffer.data(), buffer.size(), pattern, values...);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void WriteSentence(std::ostream& out, const std::string& body) {
  unsigned checksum = 0;
  for (const char c : body) checksum ^= static_cast<unsigned char>(c);
  out << '$' << body << Format("*%02X", checksum) << "\r\n";
}

// ddmm.mmmm / dddmm.mmmm and the hemisphere letter.
std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  const char hemisphere = degrees < 0 ? negative : positive;
  degrees = std::fabs(degrees);
  const int whole = static_cast<int>(degrees);
  const double minutes = (degrees - whole) * 60.0;
  return Format(degreeDigits == 2 ? "%02d%07.4f,%c" : "%03d%07.4f,%c", whole, minutes, hemisphere);
}

}  // namespace

void GenerateNmeaLog(const GeneratorSettings& settings, std::ostream& out) {
  Random random(settings.Seed);
  double latitude = 48.1173 + random.Unit() * 0.05;
  double longitude = 11.5167 + random.Unit() * 0.05;
  double altitude = 520.0;
  double heading = random.Unit() * 360.0;
  double speedKnots = 0.0;
  int secondOfDay = 8 * 3600 + static_cast<int>(random.Unit() * 1800);
  int day = 14;

  std::array<Satellite, 12> satellites;
  for (std::size_t i = 0; i < satellites.size(); ++i) {
    satellites[i] = {static_cast<int>(2 + i * 2 + random.Next() % 2), 5 + random.Unit() * 80,
                     random.Unit() * 360, 0};
  }

  for (std::uint64_t epoch = 0; epoch < settings.Epochs; ++epoch) {
    // Drive: speed drifts towards a target, heading turns slowly.
    const double targetSpeed = 15 + 30 * (0.5 + 0.5 * std::sin(epoch / 97.0));
    speedKnots += (targetSpeed - speedKnots) * 0.05 + (random.Unit() - 0.5);
    if (speedKnots < 0) speedKnots = 0;
    heading = std::fmod(heading + (random.Unit() - 0.5) * 6 + 360.0, 360.0);
    const double metres = speedKnots * 1852.0 / 3600.0;
    latitude += metres * std::cos(heading * kPi / 180) / 111320.0;
    longitude +=
        metres * std::sin(heading * kPi / 180) / (111320.0 * std::cos(latitude * kPi / 180));
    altitude += (random.Unit() - 0.5) * 2;

    const int hours = secondOfDay / 3600;
    const int minutes = secondOfDay / 60 % 60;
    const int seconds = secondOfDay % 60;
    const std::string time = Format("%02d%02d%02d.00", hours, minutes, seconds);
    const std::string date = Format("%02d1226", day);
    const bool fix = !random.OneIn(settings.NoFixEvery);

    int used = 0;
    std::array<int, 12> usedPrns{};
    for (auto& satellite : satellites) {
      satellite.Azimuth = std::fmod(satellite.Azimuth + 0.01, 360.0);
      satellite.Snr = satellite.Elevation < 10 ? 0 : 25 + static_cast<int>(random.Next() % 20);
      if (fix && satellite.Snr > 30 && used < 12) usedPrns[used++] = satellite.Prn;
    }
    if (fix && used < 4) {
      for (const auto& satellite : satellites) {
        if (used >= 4) break;
        if (satellite.Snr > 0 && satellite.Snr <= 30) usedPrns[used++] = satellite.Prn;
      }
    }
    const double hdop = fix ? 0.7 + random.Unit() * 2.5 : 99.99;

    if (fix) {
      WriteSentence(out, Format("GPRMC,%s,A,%s,%s,%.1f,%.1f,%s,,,A", time.c_str(),
                                Coordinate(latitude, 2, 'N', 'S').c_str(),
                                Coordinate(longitude, 3, 'E', 'W').c_str(), speedKnots, heading,
                                date.c_str()));
      WriteSentence(out, Format("GPGGA,%s,%s,%s,1,%02d,%.1f,%.1f,M,47.9,M,,", time.c_str(),
                                Coordinate(latitude, 2, 'N', 'S').c_str(),
                                Coordinate(longitude, 3, 'E', 'W').c_str(), used, hdop, altitude));
    } else {
      WriteSentence(out, Format("GPRMC,%s,V,,,,,,,%s,,,N", time.c_str(), date.c_str()));
      WriteSentence(out, Format("GPGGA,%s,,,,,0,00,99.9,,M,,M,,", time.c_str()));
    }
    std::string gsa = fix ? "GPGSA,A,3" : "GPGSA,A,1";
    for (int i = 0; i < 12; ++i) {
      gsa += i < used ? Format(",%02d", usedPrns[i]) : std::string(",");
    }
    gsa += fix ? Format(",%.1f,%.1f,%.1f", hdop + 0.6, hdop, hdop + 0.3) : ",99.9,99.9,99.9";
    WriteSentence(out, gsa);
    for (int message = 0; message < 3; ++message) {
      std::string gsv = Format("GPGSV,3,%d,12", message + 1);
      for (int k = 0; k < 4; ++k) {
        const auto& satellite = satellites[static_cast<std::size_t>(message * 4 + k)];
        gsv += Format(",%02d,%02d,%03d,", satellite.Prn, static_cast<int>(satellite.Elevation),
                      static_cast<int>(satellite.Azimuth));
        if (satellite.Snr > 0) gsv += Format("%02d", satellite.Snr);
      }
      WriteSentence(out, gsv);
    }
    if (settings.WaypointEvery != 0 &&
        epoch % settings.WaypointEvery == settings.WaypointEvery / 2) {
      WriteSentence(out, Format("GPWPL,%s,%s,WP%03llu", Coordinate(latitude, 2, 'N', 'S').c_str(),
                                Coordinate(longitude, 3, 'E', 'W').c_str(),
                                static_cast<unsigned long long>(epoch / settings.WaypointEvery)));
    }
    if (random.OneIn(settings.JunkEvery)) {
      if (random.Next() % 2 == 0) {
        out << "-- receiver restarted, logging resumed --\r\n";
      } else {
        for (int k = 0; k < 24; ++k) out.put(static_cast<char>(random.Next() & 0xFF));
        out << "\r\n";
      }
    }

    if (++secondOfDay == 24 * 3600) {
      secondOfDay = 0;
      ++day;
    }
  }
}

}  // namespace lorvane::bench
