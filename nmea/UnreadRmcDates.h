// Dates from the RMC sentences that a reading passes over. A receiver may
// write its date only in the RMC sentences of one talker ($GNRMC) and its
// fixes in another's ($GPGGA): the time stamps take the date from the RMC
// sentences of any talker, whatever the positions are read from.
#pragma once

#include <string_view>

#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

// With TimeStamps: an RMC sentence of a talker that the reading does not
// read. Its date dates the epoch of its time: the open one when the times
// match, else the next to open with that time (it is kept waiting). A
// sentence that is not a whole RMC, or has no date, does nothing.
void NoteUnreadRmcDate(ConversionRun& run, std::string_view sentence);

// Called whenever an epoch opens or comes back: gives the record the
// waiting date when its time is the record's, or when the record has no
// date yet (better a date a second off than none).
void TakeWaitingDate(ConversionRun& run);

}  // namespace lorvane::nmea
