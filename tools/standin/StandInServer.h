#pragma once

#include "Answer.h"
#include "FaultTable.h"
#include "RequestLog.h"
#include "ServiceApi.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
class SSLServer;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

// The local stand-in of the service: the API on plain HTTP and on HTTPS, a record of
// every request, fault knobs per path and a control API under /__standin/.
class StandInServer
{
public:
    struct Options
    {
        std::string bindAddress = "127.0.0.1";
        int httpPort = 18080;  // 0 = any free port, -1 = none
        int httpsPort = 18443; // 0 = any free port, -1 = none
        std::string certDir;
        std::string dataDir;
        std::string today; // "YYYY-MM-DD" or empty for the clock
        int threads = 64;
    };

    explicit StandInServer(const Options& options);
    ~StandInServer();

    bool start(std::string* error);
    void stop();          // waits for the requests in progress
    void stopListening(); // refuses new connections and lets hanging requests go, without waiting
    int httpPort() const { return m_httpPort; }
    int httpsPort() const { return m_httpsPort; }

private:
    int bindListener(httplib::Server& server, int port, std::string* error);
    void install(httplib::Server& server, const std::string& scheme);
    void handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader,
                const std::string& scheme);
    void handleControl(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void readBody(const httplib::Request& req, const httplib::ContentReader* reader, Incoming* in, std::string* body);
    void send(Answer answer, const std::optional<Fault>& fault, httplib::Response& res);
    Answer applyFault(Answer answer, const Fault& fault, const Incoming& in);

    // Waits that end early when the server stops; a hang also ends on reset.
    void sleepFor(int ms);
    void hangUntilReleased();
    void releaseHangs();

    Options m_options;
    ServiceApi m_api;
    FaultTable m_faults;
    RequestLog m_log;
    std::unique_ptr<httplib::Server> m_http;
    std::unique_ptr<httplib::SSLServer> m_https;
    std::thread m_httpThread;
    std::thread m_httpsThread;
    int m_httpPort = -1;
    int m_httpsPort = -1;

    std::mutex m_waitMutex;
    std::condition_variable m_waitCondition;
    int m_releaseGeneration = 0;
    std::atomic<bool> m_stopping { false };
};
