// generate-nmea-log [--epochs N] [--seed S] [OUTPUT]
// Writes a realistic NMEA log (see NmeaLogGenerator.h) to OUTPUT or stdout.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/NmeaLogGenerator.h"

int main(int argc, char* argv[]) {
  lorvane::bench::GeneratorSettings settings;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--epochs" || argument == "--seed") && i + 1 < argc) {
      const unsigned long long value = std::strtoull(argv[++i], nullptr, 10);
      (argument == "--epochs" ? settings.Epochs : settings.Seed) = value;
    } else if (!argument.empty() && argument[0] != '-' && output.empty()) {
      output = argument;
    } else {
      std::cerr << "usage: generate-nmea-log [--epochs N] [--seed S] [OUTPUT]\n";
      return 2;
    }
  }
  if (output.empty()) {
    lorvane::bench::GenerateNmeaLog(settings, std::cout);
    return std::cout ? 0 : 1;
  }
  std::ofstream file(output, std::ios::binary);
  lorvane::bench::GenerateNmeaLog(settings, file);
  file.close();
  return file ? 0 : 1;
}
