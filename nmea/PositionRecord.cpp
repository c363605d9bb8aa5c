#include "nmea/PositionRecord.h"

namespace lorvane::nmea {

void ResetPositionRecord(PositionRecord& record) {
  record.Longitude = "0";
  record.Latitude = "0";
  record.Time = "00:00:00";
  record.SpeedKnots = "0";
  record.Altitude = "0";
  record.GeoidSeparation = "0";
  record.SatellitesInView = "3";
  record.RecordSets.clear();
}

}  // namespace lorvane::nmea
