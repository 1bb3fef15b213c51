// Replies of the sign-in web API, any status and any body: judged by the
// status alone outside 2xx, and a complete 2xx body answers exactly the
// JSON value it holds or a bad reply, without harm however deep or long.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "shared-signin/src/web_api.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  kelmo::shared_signin::HttpReply reply;
  reply.status =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<long>(199, 404) : in.ConsumeIntegral<long>();
  reply.body_complete = in.ConsumeIntegralInRange<int>(0, 7) != 0;
  reply.body = in.ConsumeRemainingBytesAsString();
  const auto judged = kelmo::shared_signin::read_json_reply(reply);
  const std::string report =
      "status " + std::to_string(reply.status) + " body " + kelmo::fuzz::shown(reply.body);
  using Kind = kelmo::shared_signin::ReplyErrorKind;
  if (reply.status == 401 || reply.status == 403) {
    FUZZ_CHECK(!judged && judged.error() == Kind::rejected, report);
  } else if (reply.status < 200 || reply.status > 299) {
    FUZZ_CHECK(!judged && judged.error() == Kind::unavailable, report);
  } else if (!reply.body_complete) {
    FUZZ_CHECK(!judged && judged.error() == Kind::bad_reply, report);
  } else {
    const nlohmann::json expected = nlohmann::json::parse(reply.body, nullptr, false);
    if (expected.is_discarded()) {
      FUZZ_CHECK(!judged && judged.error() == Kind::bad_reply, report);
    } else {
      FUZZ_CHECK(judged && *judged == expected, report);
    }
  }
  return 0;
}
