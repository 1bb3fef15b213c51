// kelmo-asset-packer: packs the front end's files into the program.
//
//   kelmo-asset-packer OUTPUT.cpp [--asset KEY=FILE]... [--alias KEY=KEY]...
//                      [--script-hash KEY]...
//
// Each --asset stores FILE under the URL path KEY as one Brotli stream; an
// --alias serves the stream of an earlier key under a second key; each
// --script-hash adds the content-security hash of that script, in the order
// given. The output is written only when its text changes, so an unchanged
// table does not rebuild the program.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tools/asset_packer/asset_pack.hpp"
#include "tools/asset_packer/table_writer.hpp"

namespace {

using kelmo::asset_packer::PackRequest;

std::expected<PackRequest, std::string> parse_arguments(int argc, char** argv) {
  PackRequest request;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return std::unexpected("missing value after " + std::string(option));
    const std::string value = argv[++i];
    const auto equals = value.find('=');
    if (option == "--script-hash") {
      request.script_hash_keys.push_back(value);
    } else if (equals == std::string::npos) {
      return std::unexpected("expected KEY=VALUE after " + std::string(option));
    } else if (option == "--asset") {
      request.files.push_back({value.substr(0, equals), value.substr(equals + 1)});
    } else if (option == "--alias") {
      request.aliases.push_back({value.substr(0, equals), value.substr(equals + 1)});
    } else {
      return std::unexpected("unknown option " + std::string(option));
    }
  }
  return request;
}

bool write_if_changed(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), {}) == text) return true;
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(
        "usage: kelmo-asset-packer OUTPUT.cpp [--asset KEY=FILE]... [--alias KEY=KEY]... "
        "[--script-hash KEY]...\n",
        stderr);
    return 2;
  }
  auto request = parse_arguments(argc, argv);
  if (!request) {
    std::fprintf(stderr, "kelmo-asset-packer: %s\n", request.error().c_str());
    return 2;
  }
  auto pack = kelmo::asset_packer::pack_assets(*request);
  if (!pack) {
    std::fprintf(stderr, "kelmo-asset-packer: %s\n", pack.error().c_str());
    return 1;
  }
  auto source = kelmo::asset_packer::asset_table_source(*pack);
  if (!source) {
    std::fprintf(stderr, "kelmo-asset-packer: %s\n", source.error().c_str());
    return 1;
  }
  if (!write_if_changed(argv[1], *source)) {
    std::fprintf(stderr, "kelmo-asset-packer: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
