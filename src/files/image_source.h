// The bytes of an image file in order from its start, for the decoders: a block already in memory,
// or an open file read through a fixed buffer, so a decoder that stops at the end of its picture
// never reads what follows and no copy of the whole file is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/regular_file.h"

namespace tessaly {

class ImageSource {
 public:
  ImageSource(const std::uint8_t* data, std::size_t size);
  explicit ImageSource(RegularFile& file);

  // The length of the whole file, which bounds how much picture it can honestly hold.
  std::uint64_t length() const { return length_; }
  // The next bytes, at most most of them, taken: empty at the end of the file or after a read
  // error.
  std::span<const std::uint8_t> next(std::size_t most);
  // The next count bytes (at most the buffer's size) without taking them; fewer at the end.
  std::span<const std::uint8_t> peek(std::size_t count);
  // Copies the next count bytes to out; false when the file ends first or a read fails.
  bool readExactly(std::uint8_t* out, std::size_t count);
  // Why the file stopped giving bytes: None when it ended.
  const FileReadFailure& failure() const { return failure_; }

 private:
  // Reads more of the file after what the buffer holds; false when none came.
  bool fill();

  RegularFile* file_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* data_;
  std::size_t begin_ = 0;  // the bytes of data_ not yet taken are [begin_, end_)
  std::size_t end_;
  std::uint64_t length_;
  FileReadFailure failure_;
};

}  // namespace tessaly
