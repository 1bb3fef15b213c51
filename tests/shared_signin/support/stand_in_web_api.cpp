/*
 * Runs a python3 HTTPS server as a child process and talks to it through files in one temporary
 * folder: certificate and key, routes.json with the answers to give, and requests.log with what
 * arrived. The constructor makes the certificate, writes the routes and starts the child in that
 * order, and sets the origin last, so ready() turns true only after a port was read. A changed
 * answer rewrites routes.json from the map in memory, and reading requests parses the log anew.
 */
#include "tests/shared_signin/support/stand_in_web_api.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "platform/process.hpp"
#include "shared-signin/src/web_api.hpp"

#ifndef KELMO_SIGNIN_TEST_SUPPORT_DIR
#error "KELMO_SIGNIN_TEST_SUPPORT_DIR must name the folder of stand_in_web_api.py"
#endif

namespace kelmo::shared_signin::testing {

// Does not throw when openssl fails or the server prints no port: both early returns leave origin_
// empty, so callers must check ready() first.
StandInWebApi::StandInWebApi() {
  const auto cert = (dir_ / "cert.pem").string();
  const auto key = (dir_ / "key.pem").string();
  const auto made = platform::run_and_wait(
      {"openssl",
       {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
        "subjectAltName=IP:127.0.0.1,DNS:localhost"}});
  if (!made || *made != 0) return;
  write_routes();
  kelmo::testing::ChildOptions options;
  options.capture_stdout = true;
  server_ = std::make_unique<kelmo::testing::ChildProcess>(
      std::vector<std::string>{
          "python3", std::string(KELMO_SIGNIN_TEST_SUPPORT_DIR) + "/stand_in_web_api.py", "--cert",
          cert, "--key", key, "--routes", (dir_ / "routes.json").string(), "--log",
          (dir_ / "requests.log").string()},
      options);
  // No port is passed on the command line; the child reports its own as its first line of output,
  // hence the captured stdout.
  const auto port = server_->read_line();
  if (!port || port->empty()) return;
  origin_ = "https://127.0.0.1:" + *port;
  ca_file_ = cert;
}

void StandInWebApi::write_routes() const {
  kelmo::testing::write_file(dir_ / "routes.json", routes_.dump());
}

void StandInWebApi::answer(const std::string& path, RouteAnswer answer) {
  routes_[path] = {{"status", answer.status},
                   {"body", answer.body},
                   {"headers_delay_ms", answer.headers_delay_ms},
                   {"body_delay_ms", answer.body_delay_ms},
                   {"body_repeat", answer.body_repeat}};
  write_routes();
}

void StandInWebApi::answer_json(const std::string& path, int status, const nlohmann::json& body) {
  answer(path, RouteAnswer{status, body.dump()});
}

// The child keeps running, so the origin and the certificate stay valid across resets.
void StandInWebApi::reset() {
  routes_ = nlohmann::json::object();
  write_routes();
  kelmo::testing::write_file(dir_ / "requests.log", "");
}

std::vector<RecordedRequest> StandInWebApi::requests() const {
  std::vector<RecordedRequest> recorded;
  std::istringstream lines(kelmo::testing::read_file(dir_ / "requests.log"));
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that is not JSON comes back as discarded and is skipped instead
    // of ending the test.
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_discarded()) continue;
    recorded.push_back({entry.value("path", ""), entry.value("headers", nlohmann::json::object()),
                        entry.value("body", "")});
  }
  return recorded;
}

std::vector<RecordedRequest> StandInWebApi::requests_to(const std::string& path) const {
  std::vector<RecordedRequest> matching;
  for (auto& request : requests()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

kelmo::shared_signin::HttpClientSettings StandInWebApi::client_settings() const {
  auto settings = kelmo::shared_signin::signin_client_settings();
  settings.ca_file = ca_file_;
  return settings;
}

kelmo::shared_signin::HttpClient StandInWebApi::client() const {
  return kelmo::shared_signin::HttpClient(client_settings());
}

int closed_port() {
  // Bind a port, note it, and close it again: nothing listens there after.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so sin_port is 0 and the kernel picks a free port; getsockname then reads back which
  // one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port on the loopback address");
  }
  const int port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace kelmo::shared_signin::testing
