// The test pages of the host program, served under "/test/" on the local
// scheme beside the program's real embedded front end.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/core/asset_provider.hpp"

namespace fw::gtk::testing {

// Answers the pages in `pages` (key -> content) first, then `rest`.
class TestPages final : public fw::AssetProvider {
 public:
  TestPages(std::map<std::string, std::string, std::less<>> pages,
            std::shared_ptr<const fw::AssetProvider> rest);

  std::optional<std::vector<std::uint8_t>> asset_get(std::string_view key) const override;
  std::vector<fw::AssetEntry> asset_list() const override;
  std::vector<std::string_view> asset_script_hashes(std::string_view page_key) const override;

 private:
  std::map<std::string, std::string, std::less<>> pages_;
  std::shared_ptr<const fw::AssetProvider> rest_;
};

// The pages the end-to-end tests open.
std::map<std::string, std::string, std::less<>> host_test_pages();

}  // namespace fw::gtk::testing
