#include "kml/LookAt.h"

#include <string>

#include "kml/KmlLine.h"

namespace lorvane::kml {

void WriteLookAt(KmlTarget& target, std::string_view longitude, std::string_view latitude,
                 std::string_view range) {
  WriteKmlLine(target, "<LookAt>");
  WriteKmlLine(target, "<longitude>" + std::string(longitude) + "</longitude>");
  WriteKmlLine(target, "<latitude>" + std::string(latitude) + "</latitude>");
  WriteKmlLine(target, "<altitude>0</altitude>");
  WriteKmlLine(target, "<range>" + std::string(range) + "</range>");
  WriteKmlLine(target, "<tilt>0</tilt>");
  WriteKmlLine(target, "<heading>0</heading>");
  WriteKmlLine(target, "</LookAt>");
}

void WriteKml22LookAt(KmlTarget& target, std::string_view longitude, std::string_view latitude,
                      std::string_view range) {
  WriteKmlLine(target, "<LookAt>");
  WriteKmlLine(target, "<longitude>" + std::string(longitude) + "</longitude>");
  WriteKmlLine(target, "<latitude>" + std::string(latitude) + "</latitude>");
  WriteKmlLine(target, "<altitude>0</altitude>");
  WriteKmlLine(target, "<heading>0</heading>");
  WriteKmlLine(target, "<tilt>0</tilt>");
  WriteKmlLine(target, "<range>" + std::string(range) + "</range>");
  WriteKmlLine(target, "</LookAt>");
}

}  // namespace lorvane::kml
