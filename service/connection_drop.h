#pragma once

#include <httplib.h>

// Ends the TCP connection that carried req before any byte of the answer is
// written: the client sees the connection close (FIN) where it expects a
// status line. httplib gives a handler no access to its socket, so the
// socket is found among the process's descriptors by its address pair; it
// is only shut down, never closed, so httplib still owns and closes it (its
// own write of the answer then fails and it gives up on the connection).
// Returns false when the socket could not be found.
bool DropConnection(const httplib::Request& req);

// The socket that carries req, found the same way; -1 when it is not
// found. Only to look at (poll): httplib owns it.
int ConnectionSocket(const httplib::Request& req);
