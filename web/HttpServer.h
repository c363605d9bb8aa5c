// The one place where the site meets HTTP: cpp-httplib, with the bounds that
// a server open to strangers needs.
#pragma once

#include "web/ServerCommandLine.h"
#include "web/Site.h"

namespace lorvane::web {

// Serves `site` on the command's address until SIGINT or SIGTERM, logging
// each request on standard output unless the command is quiet. Says on
// standard error where it listens. Returns the exit status: 0 after a
// signal, 1 when it cannot listen there (the port is in use, say).
int ServeSite(Site& site, const ServerCommandLine& command);

}  // namespace lorvane::web
