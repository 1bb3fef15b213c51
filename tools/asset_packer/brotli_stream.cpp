#include "tools/asset_packer/brotli_stream.hpp"

#include <algorithm>
#include <memory>

#include <brotli/encode.h>

namespace kelmo::asset_packer {
namespace {

// Writes bits least significant first, as a Brotli stream is laid out.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}

  void put(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ == 0) out_.push_back(0);
      out_.back() |= static_cast<std::uint8_t>(((value >> i) & 1) << used_);
      used_ = (used_ + 1) % 8;
    }
  }

  // The rest of the current byte stays zero.
  void pad_to_byte() { used_ = 0; }

 private:
  Bytes& out_;
  int used_ = 0;
};

constexpr std::size_t max_meta_block = std::size_t{1} << 24;

}  // namespace

std::expected<Bytes, std::string> brotli_compress(std::span<const std::uint8_t> content) {
  std::unique_ptr<BrotliEncoderState, decltype(&BrotliEncoderDestroyInstance)> encoder(
      BrotliEncoderCreateInstance(nullptr, nullptr, nullptr), &BrotliEncoderDestroyInstance);
  if (!encoder) return std::unexpected("cannot create a Brotli encoder");
  BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_QUALITY, BROTLI_MAX_QUALITY);
  BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_LGWIN, stream_window_bits);
  BrotliEncoderSetParameter(
      encoder.get(), BROTLI_PARAM_SIZE_HINT,
      static_cast<std::uint32_t>(std::min<std::size_t>(content.size(), 1u << 30)));

  Bytes out(BrotliEncoderMaxCompressedSize(content.size()));
  std::size_t available_in = content.size();
  const std::uint8_t* next_in = content.data();
  std::size_t available_out = out.size();
  std::uint8_t* next_out = out.data();
  if (!BrotliEncoderCompressStream(encoder.get(), BROTLI_OPERATION_FINISH, &available_in, &next_in,
                                   &available_out, &next_out, nullptr) ||
      !BrotliEncoderIsFinished(encoder.get())) {
    return std::unexpected("Brotli compression failed");
  }
  out.resize(out.size() - available_out);
  return out;
}

Bytes brotli_store(std::span<const std::uint8_t> content) {
  Bytes out;
  out.reserve(content.size() + 8 * (content.size() / max_meta_block + 1));
  BitWriter bits(out);
  // Stream header: WBITS 22 is a set bit, then 22 - 17 in three bits.
  bits.put(1, 1);
  bits.put(stream_window_bits - 17, 3);

  for (std::size_t at = 0; at < content.size(); at += max_meta_block) {
    const std::size_t length = std::min(max_meta_block, content.size() - at);
    // MLEN - 1 in the fewest nibbles allowed (4 to 6): a longer form with a
    // zero last nibble is invalid.
    const std::uint64_t mlen_minus_1 = length - 1;
    int nibbles = 4;
    while (nibbles < 6 && (mlen_minus_1 >> (4 * nibbles)) != 0) ++nibbles;
    bits.put(0, 1);            // ISLAST
    bits.put(nibbles - 4, 2);  // MNIBBLES
    bits.put(mlen_minus_1, 4 * nibbles);
    bits.put(1, 1);  // ISUNCOMPRESSED
    bits.pad_to_byte();
    out.insert(out.end(), content.begin() + at, content.begin() + at + length);
  }
  bits.put(1, 1);  // ISLAST
  bits.put(1, 1);  // ISLASTEMPTY
  return out;
}

}  // namespace kelmo::asset_packer
