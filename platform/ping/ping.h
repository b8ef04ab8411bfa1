#pragma once

// The ping library of the client: one object runs ping series against one host.
//
// Result codes handed to the callback: 0 a reply (roundTripTime in ms), 1 no reply within the
// time-out (roundTripTime = the time-out), 2 the host or a router answered with an error
// (unreachable), 3 the series could not be run at all (no ICMP right and no usable ping tool).
// Every series reports exactly `count` results unless it is stopped.
//
// The backend is ICMP through liboping when the process may open raw sockets, otherwise the system
// ping tool. The environment variable TARVO_PING_BACKEND set to "icmp" or "tool" forces one.

typedef void (*PingReplyCallback)(unsigned long roundTripTime, int resultCode, const void *context);

enum PingInitError {
    PingInitOk = 0,
    PingInitBadArguments = 1,   // empty host, count or time-out out of range
    PingInitUnknownHost = 2,    // the host name does not resolve
    PingInitBusy = 3,           // a series of this object is running
};

enum PingAddressFamily {
    PingAnyFamily = 0,
    PingIPv4 = 1,
    PingIPv6 = 2,
};

class PingInstance
{
public:
    // host: name or address (local 8-bit text); family: PingAddressFamily; count: 1..1000 echo
    // requests; timeoutMs: 1..60000 per request. Resolves the host (may block on DNS).
    virtual int init(const char *host, int family, int count, int timeoutMs) = 0;
    // Runs the series set up by init and returns when it has ended or was stopped. The callback
    // runs on the calling thread, once per request.
    virtual void start(PingReplyCallback callback, const void *context) = 0;
    // Ends a running series early (from any thread); start returns soon after. A stop between
    // init and start makes that start return at once.
    virtual void stop() = 0;
    // Stops a running series, waits until start has returned and frees the object.
    virtual void release() = 0;

protected:
    virtual ~PingInstance() = default;
};

PingInstance *creatPingInstance();
