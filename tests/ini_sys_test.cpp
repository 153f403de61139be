// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_system.h"
#include "settings/ini_sys.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Drives the ini reader and writer through its free functions against real files in a temporary
// folder. The functions share state kept between calls: the current file system, the file name and
// the last error, which taking it resets to 0. So a test first sets name and content, then reads
// or writes, then takes the code. Read tests run twice, straight from the file and within an
// IniLoadScope. Write tests compare the whole file byte for byte, and FaultyFileSystem makes one
// chosen step fail, to show that the old file survives.
void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so tests that
// care about the difference ask fs::exists as well.
std::string Get(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Each test runs in a fresh temporary folder that is its current folder.
class IniSysTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir_ = fs::current_path();
        // mkdtemp replaces the six X in place, so it needs a buffer it may write to, and the
        // folder's real name is in pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "ini_sys_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
        // File system, name and last error outlive a single test, so all three are put back here.
        // The last call is made for its effect: it clears a code left by an earlier test.
        IniSetFileSystem(LocalFileSystem());
        IniSetFileName("clock.ini");
        IniLastError();
    }

    // A FaultyFileSystem is a local of its test and is gone by now, so the local file system is
    // put back first. The folder is left before it is removed, or the next test would start in a
    // current folder that no longer exists.
    void TearDown() override {
        IniSetFileSystem(LocalFileSystem());
        fs::current_path(oldDir_);
        fs::remove_all(dir_);
    }

    // Reads section/key and returns value, second value and the last error.
    static std::tuple<std::string, std::string, int> Read(const std::string& section,
                                                          const std::string& key) {
        // The code is taken after the read it belongs to, and taking it clears it, so two calls of
        // Read in a row do not mix their errors.
        const TIniEntry entry = IniReadValue(section, key);
        return {entry.Value, entry.SecondValue, IniLastError()};
    }

private:
    fs::path oldDir_;
    fs::path dir_;
};

using Result = std::tuple<std::string, std::string, int>;

// Reads run once each straight from the file and once within a load, which reads the file once
// and must answer every read the same.
class IniReadTest : public IniSysTest, public ::testing::WithParamInterface<bool> {
protected:
    // Starts a fresh load after the file has changed, when the test runs within loads.
    void Reload() {
        // The old load has to end before the new one starts, since a load begun inside another
        // does not read the file again.
        load_.reset();
        if (GetParam()) {
            load_.emplace();
        }
    }

    void TearDown() override {
        // The load ends while its file system and folder are still in place; the base class then
        // resets both.
        load_.reset();
        IniSysTest::TearDown();
    }

private:
    std::optional<IniLoadScope> load_;
};

// Bool() gives false, shown as File, and true, shown as Load, so a failing test name tells which
// way of reading went wrong.
INSTANTIATE_TEST_SUITE_P(FromFileAndWithinLoad, IniReadTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Load" : "File"; });

// The key ends at the first "=". The value runs from there to the first comma and may hold another
// "=", so "A=1=2,3" gives "1=2" and "3". The second value starts after that comma, may hold
// further commas and ends at a following "=", so "A=1,2=3" gives "1" and "2".
TEST_P(IniReadTest, SplitsEntryLinesByThreeScans) {
    struct Case {
        std::string line, key;
        Result expected;
    };
    // A part that is empty or absent reads as "?", yet the code is 0 because the key was found.
    // Blanks belong to the key and the values and are not trimmed. The s suffix keeps the NUL
    // bytes in the last case, where a plain literal would end at the first one.
    const Case cases[] = {
        {"Coordinates=357,618", "Coordinates", {"357", "618", 0}},
        {"A=1,2,3", "A", {"1", "2,3", 0}},
        {"A=1,2=3", "A", {"1", "2", 0}},
        {"A=1=2,3", "A", {"1=2", "3", 0}},
        {"Flag", "Flag", {"?", "?", 0}},
        {"A=", "A", {"?", "?", 0}},
        {"A=5", "A", {"5", "?", 0}},
        {"A=,x", "A", {"?", "x", 0}},
        {"A=5,", "A", {"5", "?", 0}},
        {" A = 1 , 2 ", " A ", {" 1 ", " 2 ", 0}},
        {"=v", "", {"v", "?", 0}},
        {"N=a\0b,c\0"s, "N", {"a\0b"s, "c\0"s, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Put("clock.ini", "[S]\r\n" + c.line + "\r\n");
        // Within a load the file of the case before would still answer, so Reload has to follow
        // each Put.
        Reload();
        EXPECT_EQ(Read("S", c.key), c.expected);
    }
}

// Each entry has a value of its own, so a wrong result shows which line was taken: 4 is the stray
// line after the empty one, 7 the entry of the second [Colors].
TEST_P(IniReadTest, FindsKeysOnlyInTheFirstExactSectionUpToItsEnd) {
    Put("clock.ini", "[Colors]\r\n"
                     "Background=1\r\n"
                     "Numbers=2\r\n"
                     "Numbers=3\r\n"
                     "\r\n"
                     "Stray=4\r\n"
                     "[colors]\r\n"
                     "Lower=5\r\n"
                     "[Other] \r\n"
                     "Trail=6\r\n"
                     "[Colors]\r\n"
                     "Second=7\r\n"
                     "[Last]\r\n"
                     "Final=8");
    Reload();
    struct Case {
        std::string section, key;
        Result expected;
    };
    // Code 5 with "?" twice means that the file was read but the section or the key was not found.
    // A file that cannot be opened gives empty strings and code 1 instead.
    const Result missing{"?", "?", 5};
    const Case cases[] = {
        {"Colors", "Background", {"1", "?", 0}},
        {"Colors", "Numbers", {"2", "?", 0}}, // first of two
        {"Colors", "Stray", missing},         // after an empty line
        {"Colors", "background", missing},    // keys are case-sensitive
        {"COLORS", "Background", missing},    // so are sections
        {"colors", "Lower", {"5", "?", 0}},
        {"Colors", "Lower", missing},     // a header ends the section
        {"Other", "Trail", missing},      // header with a trailing blank
        {"Colors", "Second", missing},    // only the first header counts
        {"Last", "Final", {"8", "?", 0}}, // last line without a line end
        {"Missing", "Background", missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key);
        EXPECT_EQ(Read(c.section, c.key), c.expected);
    }
}

TEST_P(IniReadTest, LinesEndAtCrLfOrCrLfAndByte26EndsTheFile) {
    // The CR LF pair split across the reader's 64 KiB chunks must still be one line end.
    std::string straddling = "[S]\r\nA=";
    // The text so far has 7 bytes, so 65528 times "x" puts the CR at index 65535, the last byte of
    // the first chunk, and the LF at index 65536, the first of the second. Taken as two line ends,
    // they would make an empty line, which ends the section, and B would be missing.
    straddling += std::string(65535 - straddling.size(), 'x') + "\r\nB=2\r\n";
    ASSERT_EQ(straddling[65535], '\r');
    struct Case {
        std::string name, content;
        Result expected;
    };
    // LF CR makes an empty line after the header, so the section is over before B and the code is
    // 5. Byte 26 cuts even within a line: "B=2", byte 26, ",3" has the value 2 and no second
    // value.
    const Case cases[] = {
        {"crlf", "[S]\r\nA=1\r\nB=2\r\n", {"2", "?", 0}},
        {"lf", "[S]\nA=1\nB=2\n", {"2", "?", 0}},
        {"cr", "[S]\rA=1\rB=2\r", {"2", "?", 0}},
        {"mixed", "[S]\r\nA=1\nB=2", {"2", "?", 0}},
        {"straddling", straddling, {"2", "?", 0}},
        {"lf cr is two line ends", "[S]\n\rB=2\r\n", {"?", "?", 5}},
        {"byte 26 before the key", "[S]\r\n\x1a\r\nB=2\r\n", {"?", "?", 5}},
        {"byte 26 after the value", "[S]\r\nB=2\x1a,3\r\n", {"2", "?", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("clock.ini", c.content);
        Reload();
        EXPECT_EQ(Read("S", "B"), c.expected);
    }
}

TEST_P(IniReadTest, MissingFileReadsEmptyWithCode1AndIsCreatedByAWrite) {
    // The load starts while there is no file, so within a load the write below has to replace what
    // the load knows.
    Reload();
    EXPECT_EQ(Read("S", "K"), Result("", "", 1));
    IniWriteValue("S", "K", "V", "");
    EXPECT_EQ(IniLastError(), 0);
    // A new section is set off by an empty line even when nothing stands before it, hence the
    // leading CR LF.
    EXPECT_EQ(Get("clock.ini"), "\r\n[S]\r\nK=V\r\n");
    EXPECT_FALSE(fs::exists("ini_____.tmp"));
    // There is no Reload before this read: a write has to show in the running load by itself.
    EXPECT_EQ(Read("S", "K"), Result("V", "?", 0));
}

// The writer copies the file and changes one section, the first whose header matches exactly. A
// key found there keeps its place, a new key goes right under the header, and a missing section is
// added at the end after an empty line. For K=1, X=0, K=2 a write of 9 gives K=9, X=0: the first K
// is replaced and the second dropped.
TEST_F(IniSysTest, WriteReplacesTheKeysFirstLineInItsSectionAndDropsItsOtherLinesThere) {
    struct Case {
        std::string name, before, section, key, value, second, after;
    };
    // An empty second value writes no comma, while "v" and "w" give "K=v,w". An empty line ends
    // the section for writing as for reading, so the stray K=old stays and a new K goes under the
    // header. Each line comes out with CR LF, also a last one that had no line end, and what
    // follows byte 26 is not copied.
    const Case cases[] = {
        {"empty file", "", "S", "K", "V", "", "\r\n[S]\r\nK=V\r\n"},
        {"two old lines", "[S]\r\nK=1\r\nX=0\r\nK=2\r\n", "S", "K", "9", "",
         "[S]\r\nK=9\r\nX=0\r\n"},
        {"keeps its line", "[S]\r\nA=1\r\nK=2\r\nB=3\r\nK=4\r\n\r\n[T]\r\n", "S", "K", "9", "",
         "[S]\r\nA=1\r\nK=9\r\nB=3\r\n\r\n[T]\r\n"},
        {"new key goes first", "[S]\r\nA=1\r\n[T]\r\n", "S", "K", "9", "",
         "[S]\r\nK=9\r\nA=1\r\n[T]\r\n"},
        {"only the exact key", "[S]\r\nKey=1\r\nKey =2\r\nkey=3\r\n", "S", "Key", "9", "",
         "[S]\r\nKey=9\r\nKey =2\r\nkey=3\r\n"},
        {"stray line after an empty line", "[S]\r\nA=1\r\n\r\nK=old\r\n", "S", "K", "new", "",
         "[S]\r\nK=new\r\nA=1\r\n\r\nK=old\r\n"},
        {"header in other case", "[s]\r\nK=1\r\n", "S", "K", "v", "",
         "[s]\r\nK=1\r\n\r\n[S]\r\nK=v\r\n"},
        {"header with a trailing blank", "[S] \r\nK=1\r\n", "S", "K", "v", "",
         "[S] \r\nK=1\r\n\r\n[S]\r\nK=v\r\n"},
        {"first of two headers", "[S]\r\nK=1\r\n[S]\r\nK=2\r\n", "S", "K", "v", "w",
         "[S]\r\nK=v,w\r\n[S]\r\nK=2\r\n"},
        {"same key in another section", "[S]\r\nK=1\r\n[T]\r\nK=2\r\n", "T", "K", "v", "",
         "[S]\r\nK=1\r\n[T]\r\nK=v\r\n"},
        {"lf lines come out as cr lf", "[S]\nA=1\nB=2", "S", "C", "3", "",
         "[S]\r\nC=3\r\nA=1\r\nB=2\r\n"},
        {"nothing after byte 26", "[S]\r\nA=1\r\n\x1a[T]\r\n", "S", "A", "2", "", "[S]\r\nA=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("clock.ini", c.before);
        IniWriteValue(c.section, c.key, c.value, c.second);
        EXPECT_EQ(IniLastError(), 0);
        EXPECT_EQ(Get("clock.ini"), c.after);
    }
}

TEST_F(IniSysTest, LaterWriteGoesAboveEarlierOneAndSuccessKeepsTheLastError) {
    Put("clock.ini", "[S]\r\n");
    // The key is missing, so this read leaves code 5. The two writes that follow succeed and must
    // not clear it; only taking it does, which is why the second IniLastError gives 0.
    IniReadValue("S", "A");
    IniWriteValue("S", "A", "1", "");
    IniWriteValue("S", "B", "2", "");
    EXPECT_EQ(IniLastError(), 5);
    EXPECT_EQ(IniLastError(), 0);
    // Both keys were new and each went right under the header, so the later B stands above A.
    EXPECT_EQ(Get("clock.ini"), "[S]\r\nB=2\r\nA=1\r\n");
}

TEST_F(IniSysTest, LongLinesAreReadAndCopiedIntact) {
    const std::string megabyte(1 << 20, 'm');
    Put("clock.ini", "[S]\r\nBig=" + megabyte + "," + megabyte + "\r\n");
    // The lengths run from a short line to 1 MiB, with 70000 just above one chunk of 65536 bytes,
    // so that a line is put together from more than one chunk.
    for (const std::size_t length : {253u, 300u, 70000u, 1u << 20}) {
        SCOPED_TRACE(length);
        const std::string value(length, 'v');
        // The comma in the tail must come back as part of the second value, since only the first
        // comma of the line separates.
        const std::string second = std::string(length, 's') + ",tail";
        IniWriteValue("S", "K", value, second);
        EXPECT_EQ(Read("S", "K"), Result(value, second, 0));
        // Each write copies the Big line too, so this read shows whether a line of over 2 MiB came
        // through the copy whole.
        EXPECT_EQ(Read("S", "Big"), Result(megabyte, megabyte, 0));
    }
}

TEST_F(IniSysTest, HugeFileWithNulBytesIsStreamedAndCopiedByteForByte) {
    std::string line(1 << 20, '\0');
    for (std::size_t i = 0; i < line.size(); i += 7) {
        // The bytes set here lie between 0x80 and 0xE3 and the rest are NUL, so no CR, LF or byte
        // 26 breaks up the line.
        line[i] = char(0x80 + i % 100);
    }
    std::string junk;
    for (int i = 0; i < 50; ++i) {
        junk += line + "\r\n";
    }
    // The 50 lines stand before the section, so over 50 MB must be passed over before K is found,
    // and copied when it is written.
    Put("clock.ini", junk + "[S]\r\nK=1\r\n");
    EXPECT_EQ(Read("S", "K"), Result("1", "?", 0));
    IniWriteValue("S", "K", "2", "");
    EXPECT_EQ(IniLastError(), 0);
    // EXPECT_TRUE on the comparison, as EXPECT_EQ would print both huge strings on a failure.
    EXPECT_TRUE(Get("clock.ini") == junk + "[S]\r\nK=2\r\n");
}

TEST_F(IniSysTest, RandomBinaryFileNeitherCrashesNorHidesANewEntry) {
    // The fixed seed gives the same bytes on every run, so the expectation below that they hold no
    // entry K in a section S cannot change by chance.
    std::mt19937 random(26);
    std::string bytes(1 << 22, '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return char(random()); });
    // Byte 26 ends the file. Among 4 MiB of random bytes about 16000 would have this value, and
    // the reader would stop at the first and leave nearly all of the content untried.
    std::replace(bytes.begin(), bytes.end(), '\x1a', '\x1b');
    Put("clock.ini", bytes);
    EXPECT_EQ(Read("S", "K"), Result("?", "?", 5));
    IniWriteValue("S", "K", "1", "2");
    EXPECT_EQ(Read("S", "K"), Result("1", "2", 0));
}

// Passes every call to the local file system and records it, except for one step that fails.
enum class Step { None, Open, MayWrite, CreateTemp, Read, Write, Sync, Close, Rename };

// The files it hands out are wrapped too and keep a reference to it, for the failing step and the
// record. It must therefore outlive them, and a test has to set another file system before this
// one goes out of scope if more calls follow.
class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(Step failing) : failing_(failing) {}

    // Calls stand in the order they were made. Reads and ResolveLinks are not recorded, and calls
    // on an open file to be written carry no name.
    std::vector<std::string> Calls;

    std::unique_ptr<ReadableFile> OpenRead(const std::string& name) override {
        Calls.push_back("open " + name);
        // The real file is opened even when the step is to fail; returning nullptr then closes it
        // again through its owner. A missing file also stays nullptr and is not wrapped.
        auto file = real_.OpenRead(name);
        if (failing_ == Step::Open || !file) {
            return nullptr;
        }
        return std::make_unique<Readable>(std::move(file), *this);
    }

    // Fails along with OpenRead under Step::Open. The real call is then not reached, so a file
    // that cannot be opened is not made anew and its content stays.
    bool CreateEmpty(const std::string& name) override {
        Calls.push_back("create empty " + name);
        return failing_ != Step::Open && real_.CreateEmpty(name);
    }

    std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                    const std::string& original) override {
        Calls.push_back("create " + name);
        // Returns before the real call, so this failure leaves no temporary file behind.
        if (failing_ == Step::CreateTemp) {
            return nullptr;
        }
        auto file = real_.CreateReplacement(name, original);
        if (!file) {
            return nullptr;
        }
        return std::make_unique<Writable>(std::move(file), *this);
    }

    bool Rename(const std::string& from, const std::string& to) override {
        Calls.push_back("rename " + from + " " + to);
        // On the failing step the real rename is not made: the finished temporary file is still
        // there, and the writer has to remove it.
        return failing_ != Step::Rename && real_.Rename(from, to);
    }

    // No step makes this fail, so the clean-up after any other failure can do its work.
    bool Remove(const std::string& name) override {
        Calls.push_back("remove " + name);
        return real_.Remove(name);
    }

    bool MayWrite(const std::string& name) override {
        Calls.push_back("may write " + name);
        return failing_ != Step::MayWrite && real_.MayWrite(name);
    }

    // Passed on without a record, so the expected list of calls in the rename test does not name
    // it.
    std::string ResolveLinks(const std::string& name) override { return real_.ResolveLinks(name); }

    // Counts openings of clock.ini alone; those of other.ini or of the temporary file do not match
    // the text.
    int Opens() const { return int(std::count(Calls.begin(), Calls.end(), "open clock.ini")); }

private:
    struct Readable final : ReadableFile {
        Readable(std::unique_ptr<ReadableFile> file, FaultyFileSystem& owner)
            : file_(std::move(file)), owner_(owner) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override {
            // A negative count reports a failed read, as opposed to 0 bytes.
            return owner_.failing_ == Step::Read ? -1 : file_->Read(buffer, size);
        }
        std::unique_ptr<ReadableFile> file_;
        FaultyFileSystem& owner_;
    };

    struct Writable final : WritableFile {
        Writable(std::unique_ptr<WritableFile> file, FaultyFileSystem& owner)
            : file_(std::move(file)), owner_(owner) {}
        // The call is recorded first, and on the failing step nothing reaches the real file.
        bool Write(const char* data, std::size_t size) override {
            return Passes(Step::Write, "write") && file_->Write(data, size);
        }
        bool Sync() override { return Passes(Step::Sync, "sync") && file_->Sync(); }
        // The order is turned round here: the real file is closed even when the step is to fail,
        // so no open file is left over, and "close" is recorded only once the real close has
        // succeeded.
        bool Close() override { return file_->Close() && Passes(Step::Close, "close"); }
        // Records the call also when it is the one to fail, and returns false just for that step.
        bool Passes(Step step, const char* call) {
            owner_.Calls.push_back(call);
            return owner_.failing_ != step;
        }
        std::unique_ptr<WritableFile> file_;
        FaultyFileSystem& owner_;
    };

    FileSystem& real_ = LocalFileSystem();
    Step failing_;
};

TEST_F(IniSysTest, WriteSyncsTheCopyAndReplacesTheFileByOneRename) {
    Put("clock.ini", "[S]\r\nK=1\r\n");
    FaultyFileSystem files(Step::None);
    IniSetFileSystem(files);
    IniWriteValue("S", "K", "2", "");
    EXPECT_EQ(IniLastError(), 0);
    // The copy may go out in any number of writes. Joining equal neighbours turns "write",
    // "write", "sync" into "write", "sync", so the list does not depend on how many there were.
    files.Calls.erase(std::unique(files.Calls.begin(), files.Calls.end()), files.Calls.end());
    // The order is what keeps the settings whole: permission is asked before a temporary file
    // exists, and the copy is synced and closed before the rename gives it the real name. A rename
    // before the sync could leave an incomplete file after a power cut.
    EXPECT_EQ(files.Calls, (std::vector<std::string>{"open clock.ini", "may write clock.ini",
                                                     "create ini_____.tmp", "write", "sync",
                                                     "close", "rename ini_____.tmp clock.ini"}));
    EXPECT_EQ(Get("clock.ini"), "[S]\r\nK=2\r\n");
}

TEST_F(IniSysTest, FailureAtAnyStepOfAWriteKeepsTheOldFileWithItsCodeAndNoTempFile) {
    // The long line makes the file larger than three chunks of 64 KiB.
    const std::string before = "[S]\r\nK=1\r\nLong=" + std::string(200000, 'l') + "\r\n";
    // Several steps share a code: 3 stands for a failure while reading or writing the copy, up to
    // its close. Code 5 is the failed rename here, while after a read it means a missing entry.
    const std::pair<Step, int> cases[] = {
        {Step::Open, 1},  {Step::MayWrite, 4}, {Step::CreateTemp, 2}, {Step::Read, 3},
        {Step::Write, 3}, {Step::Sync, 3},     {Step::Close, 3},      {Step::Rename, 5},
    };
    for (const auto& [step, code] : cases) {
        SCOPED_TRACE(int(step));
        Put("clock.ini", before);
        FaultyFileSystem files(step);
        IniSetFileSystem(files);
        IniWriteValue("S", "K", "2", "");
        EXPECT_EQ(IniLastError(), code);
        // Put back before the checks, so that they see the real file, and before files goes out of
        // scope at the end of this round.
        IniSetFileSystem(LocalFileSystem());
        EXPECT_TRUE(Get("clock.ini") == before);
        EXPECT_EQ(Read("S", "K"), Result("1", "?", 0));
        EXPECT_FALSE(fs::exists("ini_____.tmp"));
    }
}

TEST_F(IniSysTest, OneLoadOpensTheFileOnceAndSeesItsOwnWrites) {
    Put("clock.ini", "[S]\r\nA=1\r\n[T]\r\nB=2,3\r\n");
    Put("other.ini", "[S]\r\nA=other\r\n");
    FaultyFileSystem files(Step::None);
    IniSetFileSystem(files);
    {
        const IniLoadScope load;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(Read("S", "A"), Result("1", "?", 0));
            EXPECT_EQ(Read("T", "B"), Result("2", "3", 0));
            // A miss must be answered from the load as well, without another look at the file.
            EXPECT_EQ(Read("U", "C"), Result("?", "?", 5));
        }
        EXPECT_EQ(files.Opens(), 1);
        {
            // The inner load takes over what the outer one has read, and its end must not drop it:
            // the read after it still leaves the count at 1.
            const IniLoadScope nested;
            EXPECT_EQ(Read("S", "A"), Result("1", "?", 0));
        }
        EXPECT_EQ(Read("T", "B"), Result("2", "3", 0));
        EXPECT_EQ(files.Opens(), 1);

        // The load has to follow both changes at once: a write shows its new value, and a new file
        // name must not be answered from the old file's content.
        IniWriteValue("S", "A", "4", "");
        EXPECT_EQ(Read("S", "A"), Result("4", "?", 0));
        IniSetFileName("other.ini");
        EXPECT_EQ(Read("S", "A"), Result("other", "?", 0));
        IniSetFileName("clock.ini");
    }
    // Outside a load every read opens the file again and sees what others wrote meanwhile.
    const int opens = files.Opens();
    // Put goes past the ini functions, as another program would.
    Put("clock.ini", "[S]\r\nA=5\r\n");
    EXPECT_EQ(Read("S", "A"), Result("5", "?", 0));
    EXPECT_EQ(Read("S", "A"), Result("5", "?", 0));
    EXPECT_EQ(files.Opens(), opens + 2);
}

TEST_F(IniSysTest, LinkedSettingsFileKeepsItsLinkAndTargetGetsTheNewContent) {
    fs::create_directory("store");
    Put("store/settings.ini", "[S]\r\nK=1\r\n");
    fs::create_symlink("store/settings.ini", "clock.ini");
    // A rename onto clock.ini would put a plain file in place of the link, so the new content has
    // to go to the name the link leads to. The temporary file may be in neither folder afterwards.
    IniWriteValue("S", "K", "2", "");
    EXPECT_EQ(IniLastError(), 0);
    EXPECT_TRUE(fs::is_symlink("clock.ini"));
    EXPECT_EQ(Get("store/settings.ini"), "[S]\r\nK=2\r\n");
    EXPECT_FALSE(fs::exists("ini_____.tmp"));
    EXPECT_FALSE(fs::exists("store/ini_____.tmp"));
}

TEST_F(IniSysTest, DanglingLinkIsNeitherReplacedNorFollowed) {
    fs::create_symlink("nowhere.ini", "clock.ini");
    // The link's target does not exist, so the file cannot be opened. Creating it must not go
    // through the link either, which would make nowhere.ini; the write gives up with code 1.
    IniWriteValue("S", "K", "1", "");
    EXPECT_EQ(IniLastError(), 1);
    EXPECT_TRUE(fs::is_symlink("clock.ini"));
    EXPECT_FALSE(fs::exists("nowhere.ini"));
}

TEST_F(IniSysTest, ReplacementKeepsPermissionsAndNeverWritesThroughAStaleTempLink) {
    Put("clock.ini", "[S]\r\nK=1\r\n");
    // Read and write for the owner alone is narrower than the usual rights of a new file, so a
    // replacement made without regard to the original would show.
    fs::permissions("clock.ini", fs::perms::owner_read | fs::perms::owner_write);
    Put("victim", "keep");
    // A link left under the temporary name: opening that name for writing in the ordinary way
    // would follow it and overwrite victim.
    fs::create_symlink("victim", "ini_____.tmp");
    IniWriteValue("S", "K", "2", "");
    EXPECT_EQ(IniLastError(), 0);
    EXPECT_EQ(Get("clock.ini"), "[S]\r\nK=2\r\n");
    EXPECT_EQ(fs::status("clock.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Get("victim"), "keep");
}

// Runs job as an ordinary user and returns its result (0 to 254). Permission bits do not bind
// root, so under root the job runs in a child process that has given up root's rights, and
// what it is to touch is handed over to that user first.
int AsOrdinaryUser(const std::vector<std::string>& owned, const std::function<int()>& job) {
    if (geteuid() != 0) {
        return job();
    }
    constexpr uid_t kNobody = 65534;
    for (const std::string& name : owned) {
        // lchown changes a link itself, where chown would go on to its target.
        if (lchown(name.c_str(), kNobody, kNobody) != 0) {
            return 255;
        }
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, since the process has no right to do so once it has given up
        // the root user. _exit ends the child at once, so it does not go on with the test run or
        // flush output buffers copied from the parent.
        _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? job() : 255);
    }
    int status = 0;
    // An exit status carries only 8 bits, and 255 is kept for a failed preparation or a child that
    // did not exit by itself, so a job must return less than that.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// Writing and taking the code belong in one job: under root it runs in a child with its own copy
// of the last error, and only the returned number reaches the test.
int WriteAndTakeCode() {
    IniWriteValue("S", "K", "2", "");
    return IniLastError();
}

TEST_F(IniSysTest, FileTheUserMayNotWriteIsNeverReplaced) {
    fs::create_directory("store");
    Put("store/settings.ini", "[S]\r\nK=1\r\n");
    fs::create_symlink("store/settings.ini", "linked.ini");
    Put("clock.ini", "[S]\r\nK=1\r\n");
    // The folders are handed over too, so the user could create and rename files in them. The
    // refusal with code 4 then comes from the rights of the file alone; a folder closed to the
    // user would give 2.
    const std::vector<std::string> owned = {".", "store", "store/settings.ini", "linked.ini",
                                            "clock.ini"};
    for (const char* name : {"clock.ini", "store/settings.ini"}) {
        fs::permissions(name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The second name is a link to the read-only file in store, so the rights that count are those
    // of its target.
    for (const char* name : {"clock.ini", "linked.ini"}) {
        SCOPED_TRACE(name);
        IniSetFileName(name);
        EXPECT_EQ(AsOrdinaryUser(owned, WriteAndTakeCode), 4);
        EXPECT_EQ(Get(name), "[S]\r\nK=1\r\n");
        EXPECT_FALSE(fs::exists("ini_____.tmp"));
        EXPECT_FALSE(fs::exists("store/ini_____.tmp"));
    }
    // Once the user may write it again, it is written.
    fs::permissions("clock.ini", fs::perms::owner_write, fs::perm_options::add);
    IniSetFileName("clock.ini");
    // The same call as above with only the write bit added, which shows that this bit made the
    // difference.
    EXPECT_EQ(AsOrdinaryUser(owned, WriteAndTakeCode), 0);
    EXPECT_EQ(Get("clock.ini"), "[S]\r\nK=2\r\n");
}

TEST_F(IniSysTest, OddFilesGiveTheirCodesAndAreLeftAlone) {
    // A folder and a FIFO in place of the settings file: not readable as settings, not replaced.
    fs::create_directory("folder.ini");
    // An ordinary open of a FIFO for reading waits until someone opens it for writing, and nobody
    // does here, so a reader that did so would hang the test.
    ASSERT_EQ(mkfifo("fifo.ini", 0600), 0);
    for (const char* name : {"folder.ini", "fifo.ini", "nofolder/clock.ini"}) {
        SCOPED_TRACE(name);
        IniSetFileName(name);
        EXPECT_EQ(Read("S", "K"), Result("", "", 1));
        IniWriteValue("S", "K", "1", "");
        // Code 1 covers a name that can be neither opened as a file nor created.
        EXPECT_EQ(IniLastError(), 1);
    }
    EXPECT_TRUE(fs::is_directory("folder.ini"));
    EXPECT_TRUE(fs::is_fifo("fifo.ini"));

    // A folder where the temporary file belongs.
    IniSetFileName("clock.ini");
    Put("clock.ini", "[S]\r\nK=1\r\n");
    // Unlike a leftover file or link, a folder under this name cannot simply be unlinked, so the
    // temporary file cannot be made and the code is 2.
    fs::create_directory("ini_____.tmp");
    IniWriteValue("S", "K", "2", "");
    EXPECT_EQ(IniLastError(), 2);
    EXPECT_EQ(Get("clock.ini"), "[S]\r\nK=1\r\n");
}

TEST_F(IniSysTest, NameWithAFolderKeepsTheTempFileBesideIt) {
    fs::create_directory("sub");
    IniSetFileName("sub/clock.ini");
    IniWriteValue("S", "K", "1", "");
    EXPECT_EQ(IniLastError(), 0);
    EXPECT_EQ(Get("sub/clock.ini"), "\r\n[S]\r\nK=1\r\n");
    // Neither the current folder nor sub may keep a temporary file after the write.
    EXPECT_FALSE(fs::exists("ini_____.tmp"));
    EXPECT_FALSE(fs::exists("sub/ini_____.tmp"));
}

TEST_F(IniSysTest, UnwritableFolderFailsWritesWithTheirCodes) {
    fs::create_directory("empty");
    fs::create_directory("full");
    Put("full/clock.ini", "[S]\r\nK=1\r\n");
    const std::vector<std::string> owned = {".", "empty", "full", "full/clock.ini"};
    // In "empty" the settings file itself cannot be created, which gives 1. In "full" it can be
    // opened and may be written, but no temporary file can be made beside it, which gives 2.
    const std::pair<const char*, int> cases[] = {{"empty/clock.ini", 1}, {"full/clock.ini", 2}};
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        // The owner may enter and list the folder but not create anything in it.
        fs::permissions(fs::path(name).parent_path(),
                        fs::perms::owner_read | fs::perms::owner_exec);
        IniSetFileName(name);
        EXPECT_EQ(AsOrdinaryUser(owned, WriteAndTakeCode), code);
        // The rights are given back, or an ordinary user could not remove the folder's content in
        // TearDown.
        fs::permissions(fs::path(name).parent_path(), fs::perms::owner_all);
    }
    EXPECT_EQ(Get("full/clock.ini"), "[S]\r\nK=1\r\n");
}

} // namespace
