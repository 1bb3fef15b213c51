// The stand-in for the platform's sign-in web API: a local HTTPS server
// (python3's standard library) with a self-signed certificate made when it
// starts. Tests set each path's answer, then read what the program sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shared-signin/src/net.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::shared_signin::testing {

struct RouteAnswer {
  int status = 200;
  std::string body;
  int headers_delay_ms = 0;
  int body_delay_ms = 0;
  int body_repeat = 1;
};

struct RecordedRequest {
  std::string path;
  nlohmann::json headers;
  std::string body;
};

class StandInWebApi {
 public:
  StandInWebApi();

  bool ready() const { return !origin_.empty(); }
  // "https://127.0.0.1:PORT", handed to the web calls in place of the build's origin.
  const std::string& origin() const { return origin_; }
  const std::string& ca_file() const { return ca_file_; }

  void answer(const std::string& path, RouteAnswer answer);
  void answer_json(const std::string& path, int status, const nlohmann::json& body);
  // Forgets every answer and every recorded request.
  void reset();
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(const std::string& path) const;

  // The sign-in client's settings, trusting this server's certificate.
  kelmo::shared_signin::HttpClientSettings client_settings() const;
  kelmo::shared_signin::HttpClient client() const;

 private:
  kelmo::testing::TempFolder dir_;
  nlohmann::json routes_ = nlohmann::json::object();
  std::unique_ptr<kelmo::testing::ChildProcess> server_;
  std::string origin_;
  std::string ca_file_;
  void write_routes() const;
};

// A port on 127.0.0.1 where nothing listens.
int closed_port();

}  // namespace kelmo::shared_signin::testing
