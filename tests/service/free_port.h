#pragma once
// A free TCP port on 127.0.0.1 at the time of asking. A server started on it
// may still lose it to someone else before it binds; callers try again then.
int FreeLoopbackPort();
