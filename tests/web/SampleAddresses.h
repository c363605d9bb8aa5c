// The addresses of the site that the converted sample log's document holds:
// what a viewer of that document will ask the site for.
#pragma once

#include <string>
#include <vector>

namespace lorvane::webtest {

// Converts examples/sample.nmea with lorvane-convert --defaults (in a
// folder of its own) and returns every distinct address in the document
// that points at the site (the build's web base or map-layer address):
// <href> elements, and the HREF and SRC attributes of the descriptions'
// HTML. Each is given as path and query, to be asked of any origin, with
// the blanks that a document may hold percent-encoded as a browser sends
// them.
std::vector<std::string> SampleDocumentSiteAddresses();

// Converts examples/sample.nmea with lorvane-convert --defaults and
// SelfContainedDocument on (in a folder of its own) and returns doc.kml as
// the archive holds it. Throws std::runtime_error when that fails.
std::string SampleSelfContainedDocument();

}  // namespace lorvane::webtest
