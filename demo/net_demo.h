// The demo's network part: talks to the test bed's framed JSON server and fetches a file from
// its HTTP server, printing what went over the wire.
#pragma once

namespace demo {

// Ports of servers already listening on 127.0.0.1; 0 skips that part.
void RunNetworkDemo(unsigned short framedPort, unsigned short httpPort);

}  // namespace demo
