// The one place where the site meets HTTP: Boost.Beast on Boost.Asio, with
// the bounds that a server open to strangers needs. See HttpSession.h for a
// connection's life.
#pragma once

#include "web/ServerCommandLine.h"
#include "web/Site.h"

namespace lorvane::web {

// Serves `site` on the command's address (or on the socket that the service
// manager hands over) until SIGINT or SIGTERM, logging each request on
// standard output unless the command is quiet. Says on standard error where
// it listens. Returns the exit status: 0 after a signal, 1 when it cannot
// listen there (the port is in use, say) or the listening socket fails.
int ServeSite(Site& site, const ServerCommandLine& command);

}  // namespace lorvane::web
