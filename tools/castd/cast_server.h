// zontara-castd's TCP server: one thread a client connection, each request answered on it in
// order; a reader's values are pushed on the connection that joined it. A client that leaves takes
// its readers and writers out of their groups.
//
// It listens on the loopback address unless told otherwise; on any other address it serves only
// peers whose address is in the allowed list.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "multicast.h"

namespace ztr::cast {

struct ServerSettings {
    std::string listen = "127.0.0.1";
    int port = kDefaultPortOfServer();
    std::vector<std::string> allowed;  // dotted addresses; loopback peers are always served

    static int kDefaultPortOfServer();
};

class CCastServer {
public:
    explicit CCastServer(ServerSettings settings);
    ~CCastServer();

    // Binds and starts accepting; false with the system's text.
    bool Start(std::string* error);
    void Stop();
    int Port() const { return m_port; }
    CMultiCast& Component() { return m_component; }

private:
    struct Client;
    void AcceptLoop();
    void Serve(std::shared_ptr<Client> client);
    bool Allowed(const std::string& peer) const;

    ServerSettings m_settings;
    CMultiCast m_component;
    int m_listener = -1;
    int m_stopFd = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_clientsLock;
    std::vector<std::shared_ptr<Client>> m_clients;
    // Each client's thread; those of clients that left are joined at the next accept.
    std::vector<std::pair<std::shared_ptr<Client>, std::thread>> m_threads;
};

}  // namespace ztr::cast
