// Small files that claim enormous pictures, and files far larger than any document, end the
// command with a message under a tight memory limit: refused before anything large is allocated,
// or, past a raised limit, caught when the memory runs out. Never an abort. What a small file
// carries besides its picture costs nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "cli_processes.h"
#include "cli_test_files.h"
#include "support/image_file_encoders.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// AddressSanitizer reserves far more address space than it uses, so a limit on it stops the
// sanitizer itself; there the allocator is limited instead.
ProcessSetup withTwoGigabytes(const std::string& errorFile) {
  ProcessSetup setup;
  setup.errorFile = errorFile;
  if (kSanitized) {
    setup.environment = {
        "ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=2000:"
        "detect_leaks=1"};
  } else {
    setup.addressSpace = 2000000000;
  }
  return setup;
}

Bytes oneBitPng(int side) {
  PngPicture png;
  png.width = side;
  png.height = side;
  png.colourType = PNG_COLOR_TYPE_GRAY;
  png.bitDepth = 1;
  png.compressionLevel = 9;
  png.samples.assign(std::size_t((side + 7) / 8) * std::size_t(side), 0);
  return encodePng(png);
}

Bytes runLengthBmp(int side) {
  BmpPicture bmp;
  bmp.width = side;
  bmp.height = side;
  bmp.bitsPerPixel = 8;
  bmp.compression = 1;
  bmp.palette.assign(2, {0, 0, 0});
  bmp.pixels = Bytes(262000, 0);
  bmp.pixels[1] = 1;  // an end of bitmap at once
  return encodeBmp(bmp);
}

// A 64 x 64 JPEG with its header patched to 20000 x 20000, followed by zeros.
Bytes patchedJpeg() {
  Bytes samples(64 * 64 * 3, 128);
  Bytes jpeg = encodeJpeg(64, 64, JCS_RGB, samples, 90);
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 7] = 20000 >> 8;
      jpeg[i + 6] = jpeg[i + 8] = 20000 & 0xFF;
      break;
    }
  }
  jpeg.resize(jpeg.size() - 2);
  jpeg.insert(jpeg.end(), 98 * 1024, 0);
  return jpeg;
}

struct Bomb {
  std::string file;
  std::vector<std::string> extra;  // options besides the input and the output
  std::string message;             // what the error line says, PATH standing for the file
};

TEST(MemoryBombs, EachEndsWithAMessageUnderATwoGigabyteLimit) {
  TempDir dir;
  writeFile(dir.file("bits32767.png"), oneBitPng(32767));
  writeFile(dir.file("bits20000.png"), oneBitPng(20000));
  writeFile(dir.file("rle32767.bmp"), runLengthBmp(32767));
  writeFile(dir.file("patched.jpg"), patchedJpeg());
  writeText(dir.file("sparse.anf"), "");
  fs::resize_file(dir.file("sparse.anf"), std::uintmax_t{2} << 30);
  {
    std::ofstream lines(dir.file("lines.anf"), std::ios::binary);
    for (int i = 0; i < 10 * 1000 * 1000; ++i)
      lines << "a=\n";
  }
  const std::string limit = " pixels, more than the limit of ";
  std::vector<Bomb> bombs = {
      {"bits32767.png", {}, "cannot read PATH: a picture of 32767 x 32767" + limit},
      {"bits20000.png", {}, "cannot read PATH: a picture of 20000 x 20000" + limit},
      // Run-length data cannot honestly fill more than a few hundred pixels per byte.
      {"rle32767.bmp", {}, "cannot read PATH: not a PNG, JPEG or BMP image, or damaged"},
      {"patched.jpg", {}, "cannot read PATH: a picture of 20000 x 20000" + limit},
      {"sparse.anf", {}, "cannot read document PATH: larger than 16 MiB"},
      {"lines.anf", {}, "cannot read document PATH: larger than 16 MiB"},
  };
  // Past a raised limit the picture is allocated for, and the allocation fails. The sanitizer's
  // allocator ends the program there instead of failing the allocation, so this is for the plain
  // build only.
  if (!kSanitized) {
    bombs.push_back({"bits32767.png",
                     {"--max-pixels", "1073676289"},
                     "not enough memory to load PATH (32767 x 32767)"});
  }
  for (const Bomb& bomb : bombs) {
    SCOPED_TRACE(bomb.file + (bomb.extra.empty() ? "" : " " + bomb.extra[0]));
    const bool document = bomb.file.ends_with(".anf");
    std::vector<std::string> args;
    if (document) {
      args = {"export", dir.file(bomb.file), "-o", dir.file("out.png")};
    } else {
      args = {"slice", dir.file(bomb.file), "--frame", "64x64", "-o", dir.file("out")};
    }
    args.insert(args.end(), bomb.extra.begin(), bomb.extra.end());
    const Ending ending = runCli(args, withTwoGigabytes(dir.file("stderr")));
    EXPECT_FALSE(ending.signalled) << "signal " << ending.code;
    EXPECT_EQ(ending.code, 1);
    std::string message = bomb.message;
    message.replace(message.find("PATH"), 4, dir.file(bomb.file));
    EXPECT_NE(readText(dir.file("stderr")).find("tessaly-cli: error: " + message),
              std::string::npos)
        << readText(dir.file("stderr"));
    EXPECT_FALSE(fs::exists(dir.file("out")));
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
  }
}

// Chunks the picture does not need are skipped unread: 300 text chunks, each 7.9 MB of text
// deflated to 8 KB, would hold 2.3 GB if they were inflated and kept.
TEST(MemoryBombs, TextChunksAreNeverInflated) {
  TempDir dir;
  PngPicture picture;
  picture.width = picture.height = 16;
  picture.samples.assign(16 * 16 * 3, 200);
  writeFile(dir.file("texts.png"),
            withChunksAfterHeader(encodePng(picture), compressedTextChunk(7900000), 300));
  ProcessSetup setup;
  setup.errorFile = dir.file("stderr");
  const Ending ending =
      runCli({"slice", dir.file("texts.png"), "--frame", "8x8", "-o", dir.file("out")}, setup);
  EXPECT_FALSE(ending.signalled) << "signal " << ending.code;
  EXPECT_EQ(ending.code, 0) << readText(dir.file("stderr"));
  EXPECT_LT(ending.peakMemoryKib, 512 * 1024);
  EXPECT_EQ(namesUnder(dir.path() / "out").size(), 4u);
}

// A 10 x 7 picture followed by 256 MiB of zeros (a sparse file) is sliced without reading them:
// the readers stop at the end of the picture and keep no copy of the file.
TEST(MemoryBombs, BytesAfterThePictureAreNeverRead) {
  TempDir dir;
  PngPicture png;
  png.width = 10;
  png.height = 7;
  png.samples.assign(10 * 7 * 3, 90);
  BmpPicture bmp;
  bmp.width = 10;
  bmp.height = 7;
  bmp.pixels.assign(32 * 7, 90);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"picture.png", encodePng(png)},
      {"picture.jpg", encodeJpeg(10, 7, JCS_RGB, Bytes(10 * 7 * 3, 90), 90)},
      {"picture.bmp", encodeBmp(bmp)},
  };
  // Against the same command on the picture alone, so the program's own footprint (larger under
  // the sanitizers) does not count: the 256 MiB after the picture must add next to nothing.
  const auto peakOfSlice = [&](const std::string& name) {
    ProcessSetup setup;
    setup.errorFile = dir.file("stderr");
    const Ending ending =
        runCli({"slice", dir.file(name), "--frame", "5x7", "-o", dir.file(name + ".out")}, setup);
    EXPECT_EQ(ending.code, 0) << readText(dir.file("stderr"));
    return ending.peakMemoryKib;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string padded = std::string("padded-") + c.name;
    writeFile(dir.file(c.name), c.file);
    writeFile(dir.file(padded), c.file);
    fs::resize_file(dir.file(padded), std::uintmax_t{256} << 20);
    EXPECT_LT(peakOfSlice(padded), peakOfSlice(c.name) + 32 * 1024);
  }
}

// Jobs whose pictures would pass the limits are refused from their numbers, before anything is
// copied, mirrored or scaled: 65,536 frames of one mirrored cell share one image, and three
// frames of 1024 x 1024 are never scaled to 16384 x 16384.
TEST(MemoryBombs, JobsPastTheLimitsAreRefusedBeforeTheWork) {
  TempDir dir;
  writePng(dir.file("cell.png"), 64, 64, packRGBA(10, 20, 30, 255));
  {
    std::ofstream document(dir.file("mirrors.anf"), std::ios::binary);
    document << "type = 1\r\nfile$ = " << dir.file("cell.png")
             << "\r\nFrameW = 64\r\nFrameH = 64\r\n[frames]\r\n";
    for (int i = 0; i < 65536; ++i)
      document << "mirroredCell = 0\r\n";
  }
  fs::create_directory(dir.path() / "large");
  for (const char* name : {"a.png", "b.png", "c.png"})
    writePng(dir.file(std::string("large/") + name), 1024, 1024, packRGBA(1, 2, 3, 255));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } jobs[] = {
      {{"export", dir.file("mirrors.anf"), "-o", dir.file("out.png"), "--max-pixels", "16777216"},
       " pixels, more than the limit of 16777216 pixels (--max-pixels)\n"},
      {{"pack", dir.file("large"), "-o", dir.file("out.png"), "--layout", "maxrects", "--scale",
        "16"},
       "frame frame_0000.png takes 16384x16384 pixels, more than a page of 4096x4096 "
       "(--max-size)\n"},
      {{"pack", dir.file("large"), "-o", dir.file("out.png"), "--layout", "maxrects", "--scale",
        "16", "--max-size", "32767", "--multipack"},
       " pixels, more than the limit of " + std::to_string(defaultDecodedPixelLimit()) +
           " pixels (--max-pixels)\n"},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.args[0] + " " + job.args.back());
    const Ending ending = runCli(job.args, withTwoGigabytes(dir.file("stderr")));
    EXPECT_FALSE(ending.signalled) << "signal " << ending.code;
    EXPECT_EQ(ending.code, 1);
    const std::string said = readText(dir.file("stderr"));
    EXPECT_TRUE(said.starts_with("tessaly-cli: error: ") && said.ends_with(job.message)) << said;
    EXPECT_LT(ending.peakMemoryKib, 512 * 1024);
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
  }
}

}  // namespace
}  // namespace tessaly::testing
