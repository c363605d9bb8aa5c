#include "nmea/PositionRecord.h"

#include "nmea/NmeaCoordinate.h"

namespace lorvane::nmea {

void ResetPositionRecord(PositionRecord& record) {
  record.Longitude = "0";
  record.Latitude = "0";
  record.CoordinatesRaw = false;
  record.Time = "00:00:00";
  record.SpeedKnots = "0";
  record.Altitude = "0";
  record.GeoidSeparation = "0";
  record.SatellitesInView = "3";
  record.RecordSets.clear();
  record.UsedSetOfThisEpoch = false;
  record.UsedSystemsOfThisEpoch = 0;
  record.InViewOfSystem.fill(-1);
}

void ResolveCoordinates(PositionRecord& record) {
  if (!record.CoordinatesRaw) return;
  NmeaCoordToDegrees(record.LatitudeHemisphere, record.Latitude);
  NmeaCoordToDegrees(record.LongitudeHemisphere, record.Longitude);
  record.CoordinatesRaw = false;
}

}  // namespace lorvane::nmea
