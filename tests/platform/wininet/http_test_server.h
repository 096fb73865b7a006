// The test bed's HTTP server over a scratch folder, with per-resource controls, for the tests of
// the WinINet subset and of Engine's downloads.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/scratch_folder.h"
#include "support/testbed_server.h"

namespace qvtest {

// The body the server generates for a resource of a given size (a repeating 0..250 pattern).
inline std::string GeneratedBody(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i % 251);
  return body;
}

class HttpTestServer {
 public:
  // Serves folder's "www" and the resources given as the members of a JSON object, for example
  // R"("/slow.bin": {"size": 5000, "chunk": 128, "pause": 0.05})".
  explicit HttpTestServer(const ScratchFolder& folder, const std::string& resources = "") : folder_(folder) {
    folder_.Write("www/.keep", "");
    folder_.Write("resources.json", "{\"resources\": {" + resources + "}}");
    server_ = std::make_unique<TestbedServer>(
        "http", std::vector<std::string>{"--root", folder_.Host("www"), "--resources", folder_.Host("resources.json"),
                                         "--record", folder_.Host("requests.jsonl")});
  }

  int port() const { return server_->port(); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
  // Stops the server; afterwards the record of the requests is complete.
  void Stop() { server_->Stop(); }
  // One JSON line per request answered (method, target, headers as [name, value] pairs...).
  std::string Record() const { return folder_.Read("requests.jsonl"); }

 private:
  const ScratchFolder& folder_;
  std::unique_ptr<TestbedServer> server_;
};

}  // namespace qvtest
