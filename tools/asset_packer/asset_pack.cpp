#include "tools/asset_packer/asset_pack.hpp"

#include <fstream>
#include <iterator>
#include <map>

#include <brotli/decode.h>

#include "tools/asset_packer/script_hash.hpp"

namespace kelmo::asset_packer {
namespace {

std::expected<Bytes, std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + path);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected("cannot read " + path);
  return bytes;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Formats whose content is compressed already gain nothing from a second
// pass; they are stored as they are.
bool is_precompressed(std::string_view key) { return ends_with(key, ".woff2"); }

bool decodes_to(const Bytes& stream, const Bytes& content) {
  Bytes decoded(content.size());
  std::size_t size = decoded.size();
  return BrotliDecoderDecompress(stream.size(), stream.data(), &size, decoded.data()) ==
             BROTLI_DECODER_RESULT_SUCCESS &&
         size == content.size() && decoded == content;
}

}  // namespace

std::expected<AssetPack, std::string> pack_assets(const PackRequest& request) {
  AssetPack pack;
  std::map<std::string, std::size_t> stream_of;
  std::map<std::string, Bytes> content_of;
  for (const auto& file : request.files) {
    if (file.key.empty() || file.key.front() != '/') {
      return std::unexpected("asset key must begin with \"/\": " + file.key);
    }
    if (stream_of.contains(file.key)) return std::unexpected("asset key given twice: " + file.key);
    auto content = read_file(file.path);
    if (!content) return std::unexpected(content.error());
    Bytes stream;
    if (is_precompressed(file.key)) {
      stream = brotli_store(*content);
    } else {
      auto compressed = brotli_compress(*content);
      if (!compressed) return std::unexpected(compressed.error() + ": " + file.path);
      stream = std::move(*compressed);
    }
    if (!decodes_to(stream, *content)) {
      return std::unexpected("stream of " + file.key + " does not decode to its file");
    }
    stream_of[file.key] = pack.streams.size();
    pack.keys.push_back({file.key, pack.streams.size()});
    pack.streams.push_back(std::move(stream));
    content_of[file.key] = std::move(*content);
  }
  for (const auto& alias : request.aliases) {
    const auto target = stream_of.find(alias.target);
    if (target == stream_of.end()) {
      return std::unexpected("alias " + alias.key + " names no packed file: " + alias.target);
    }
    if (!stream_of.emplace(alias.key, target->second).second) {
      return std::unexpected("asset key given twice: " + alias.key);
    }
    pack.keys.push_back({alias.key, target->second});
  }
  for (const auto& key : request.script_hash_keys) {
    const auto content = content_of.find(key);
    if (content == content_of.end()) return std::unexpected("script to hash is not packed: " + key);
    pack.script_hashes.push_back(csp_script_hash(content->second));
  }
  return pack;
}

}  // namespace kelmo::asset_packer
