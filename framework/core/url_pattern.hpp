// URL patterns for page origins, compiled from texts such as
// "https://*.kelmo.io". A component the text leaves out or gives empty
// matches anything (path "/" too); a host given without a port admits only
// the scheme's default port; "*" in the host or path stands for any run of
// characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/result.hpp"
#include "framework/core/url.hpp"

namespace fw {

class UrlPattern {
 public:
  static Result<UrlPattern> compile(std::string_view text);

  bool matches(std::string_view url) const;
  bool matches(const Url& url) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string scheme_;
  std::string host_;
  std::optional<std::uint16_t> port_;  // nullopt: the default port only
  std::string path_ = "*";
  std::string query_ = "*";
  std::string fragment_ = "*";
};

}  // namespace fw
