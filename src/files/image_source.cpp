/*
 * Hands decoders the bytes of an image either from a block the caller owns or from a file refilled
 * into one fixed buffer. next and readExactly take bytes from the window [begin_, end_) of data_,
 * peek only looks into it, and fill, which does nothing for a memory block, refills it.
 */
#include "files/image_source.h"

#include <algorithm>
#include <cstring>

namespace tessaly {
namespace {

// Large enough that reading costs few system calls, small enough to cost nothing beside a picture.
constexpr std::size_t kBufferBytes = std::size_t{64} << 10;

}  // namespace

ImageSource::ImageSource(const std::uint8_t* data, std::size_t size)
    : data_(data), end_(data == nullptr ? 0 : size), length_(end_) {}

ImageSource::ImageSource(RegularFile& file)
    : file_(&file), buffer_(kBufferBytes), data_(buffer_.data()), end_(0), length_(file.length()) {}

bool ImageSource::fill() {
  if (file_ == nullptr || failure_.kind != FileReadFailure::Kind::None) return false;
  // Unread bytes move to the front first, so bytes that peek left untaken stay in one run with
  // those read after them.
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  const auto got = file_->read(buffer_.data() + end_, buffer_.size() - end_, failure_);
  // A failed read is kept in failure_, and the check at the top then stops every later read.
  if (!got || *got == 0) return false;
  end_ += *got;
  return true;
}

std::span<const std::uint8_t> ImageSource::next(std::size_t most) {
  if (begin_ == end_) fill();
  const std::size_t count = std::min(most, end_ - begin_);
  const std::span<const std::uint8_t> bytes(data_ + begin_, count);
  begin_ += count;
  return bytes;
}

std::span<const std::uint8_t> ImageSource::peek(std::size_t count) {
  while (end_ - begin_ < count && fill()) {
  }
  return {data_ + begin_, std::min(count, end_ - begin_)};
}

bool ImageSource::readExactly(std::uint8_t* out, std::size_t count) {
  while (count > 0) {
    const auto bytes = next(count);
    if (bytes.empty()) return false;
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
    count -= bytes.size();
  }
  return true;
}

}  // namespace tessaly
