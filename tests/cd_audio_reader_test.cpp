// SPDX-License-Identifier: GPL-3.0-or-later
// Both ways of reading a disc's audio, against the real libraries on a generated image: libcdio
// straight from the image, and cdio-paranoia as it reads a drive.
#include "cd_test_disc.h"
#include "media/cd_audio_reader.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

class CdAudioReaderTest : public ::testing::TestWithParam<
                              std::function<std::unique_ptr<CdAudioReader>(const std::string&)>> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cd_reader_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        bin = WriteCdImage(Cue(), {{100, 440}, {80, 660}});
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Cue() const { return dir / "disc.cue"; }
    // Reads frames [from, from + count) as the player does, a few at a time.
    std::string ReadFrames(CdAudioReader& reader, int from, int count, int& read) {
        std::string out(std::size_t(count) * CdSectorBytes, '\0');
        read = 0;
        while (read < count) {
            const int ask = std::min(15, count - read);
            const int got = reader.Read(from + read, ask,
                                        reinterpret_cast<std::uint8_t*>(out.data()) +
                                            std::size_t(read) * CdSectorBytes);
            read += got;
            if (got < ask) {
                break;
            }
        }
        return out.substr(0, std::size_t(read) * CdSectorBytes);
    }

    fs::path dir;
    std::string bin;
};

TEST_P(CdAudioReaderTest, ReadsTheSectorsAsTheImageHoldsThem) {
    auto reader = GetParam()(Cue().string());
    ASSERT_NE(reader, nullptr);
    int read = 0;
    EXPECT_TRUE(ReadFrames(*reader, 0, 180, read) == bin);
    EXPECT_EQ(read, 180);
    // Out of order, as after a seek.
    EXPECT_TRUE(ReadFrames(*reader, 120, 30, read) == CdFrames(bin, 120, 150));
    EXPECT_TRUE(ReadFrames(*reader, 7, 20, read) == CdFrames(bin, 7, 27));
}

// Paranoia reads ahead in blocks, so it may give up a little before the first missing sector;
// it never returns anything for a sector that is not there.
TEST_P(CdAudioReaderTest, StopsWhereTheImageIsCut) {
    auto reader = GetParam()(Cue().string());
    ASSERT_NE(reader, nullptr);
    fs::resize_file(dir / "disc.bin", 50 * CdSectorBytes);
    int read = 0;
    const std::string got = ReadFrames(*reader, 40, 30, read);
    EXPECT_LE(read, 10);
    EXPECT_TRUE(got == CdFrames(bin, 40, 40 + read));
}

// The image is read a run at a time: a BIN that ends inside the run gives every whole sector
// before the cut, and the cut sector with silence after its last byte.
TEST_F(CdAudioReaderTest, AnImageCutInsideASectorReadsToTheCutThenSilence) {
    auto reader = OpenCdImageReader(Cue().string());
    ASSERT_NE(reader, nullptr);
    const std::size_t cut = 50 * CdSectorBytes + 1000;
    fs::resize_file(dir / "disc.bin", cut);
    const std::string heard = bin.substr(40 * CdSectorBytes, cut - 40 * CdSectorBytes) +
                              std::string(CdSectorBytes - 1000, '\0');
    // Past the cut, and ending with the cut sector.
    for (const int count : {30, 11}) {
        std::string got(std::size_t(count) * CdSectorBytes, 'x');
        EXPECT_EQ(reader->Read(40, count, reinterpret_cast<std::uint8_t*>(got.data())), 11);
        got.resize(11 * CdSectorBytes);
        EXPECT_TRUE(got == heard) << count;
    }
    // A run the BIN holds whole, after one that went past the cut.
    std::string got(30 * CdSectorBytes, 'x');
    EXPECT_EQ(reader->Read(10, 30, reinterpret_cast<std::uint8_t*>(got.data())), 30);
}

INSTANTIATE_TEST_SUITE_P(Readers, CdAudioReaderTest,
                         ::testing::Values(OpenCdImageReader, OpenCdParanoiaReader),
                         [](const auto& param) { return param.index == 0 ? "Image" : "Paranoia"; });

TEST(CdAudioReaderOpenTest, NothingToReadGivesNoReader) {
    EXPECT_EQ(OpenCdImageReader("/nonexistent/disc.cue"), nullptr);
    EXPECT_EQ(OpenCdParanoiaReader("/nonexistent/sr9"), nullptr);
    EXPECT_EQ(OpenCdParanoiaReader("/dev/null"), nullptr);
}

} // namespace
