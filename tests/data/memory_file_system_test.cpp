// The in-memory file system of the tests and the fuzz targets answers as the
// real one does: each script runs on both and must give the same results.
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/text_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

// What a script saw: one entry per call (errno, and any bytes read).
using Outcome = std::vector<std::string>;

// Reads until a call succeeds with no bytes, which marks the end. An error replaces the whole text
// with a fixed marker, so a failure on one file system alone shows up as a difference between the
// outcomes.
std::string readAll(FileSystem& fs, const FileHandle& handle) {
    std::string bytes;
    // With three bytes at a time, "hello world" needs four reads that bring data and one more that
    // finds the end.
    char buffer[3];  // small, so reads come in pieces
    std::size_t got = 0;
    do {
        if (fs.read(handle.id(), buffer, sizeof buffer, got) != 0) return "read failed";
        bytes.append(buffer, got);
    } while (got > 0);
    return bytes;
}

// Writes through a handle of its own and records each step. A refused open leaves a single entry,
// because there is no handle to write to or close.
void put(FileSystem& fs, const std::string& name, const std::string& bytes, WriteMode mode, Outcome& out) {
    FileHandle handle;
    out.push_back("open " + std::to_string(fs.openWrite(name, mode, handle)));
    if (!handle.isOpen()) return;
    out.push_back("write " + std::to_string(fs.write(handle.id(), bytes.data(), bytes.size())));
    // Closed by hand so that its result gets into the outcome; the handle's own closing at the end
    // of the scope would not record one.
    out.push_back("close " + std::to_string(handle.close()));
}

void get(FileSystem& fs, const std::string& name, Outcome& out) {
    FileHandle handle;
    const int error = fs.openRead(name, handle);
    out.push_back("openRead " + std::to_string(error));
    if (error != 0) return;
    // Starts at 0 so that the entry below holds a defined number even if fileSize fails.
    std::size_t size = 0;
    const int sizeError = fs.fileSize(handle.id(), size);
    out.push_back("size " + std::to_string(sizeError) + " " + std::to_string(size));
    out.push_back("bytes " + readAll(fs, handle));
    handle.close();
}

// Each step relies on the names left by the ones before it, so moving a call changes what the
// later ones see. The script ends with c.yyy still in place, which matters to a script run after
// it in the same directory.
Outcome filesAndNames(FileSystem& fs) {
    Outcome out;
    get(fs, "missing", out);
    put(fs, "a.yyy", "hello", WriteMode::Truncate, out);
    put(fs, "a.yyy", " world", WriteMode::Append, out);
    get(fs, "a.yyy", out);
    put(fs, "a.yyy", "x", WriteMode::Truncate, out);
    get(fs, "a.yyy", out);
    put(fs, "b.yyy", "bee", WriteMode::Truncate, out);
    // The target exists with other bytes; the two reads that follow show whose content it now
    // holds and that the old name is gone.
    out.push_back("rename over " + std::to_string(fs.rename("b.yyy", "a.yyy")));
    get(fs, "a.yyy", out);
    get(fs, "b.yyy", out);
    out.push_back("rename missing " + std::to_string(fs.rename("b.yyy", "c.yyy")));
    out.push_back("remove " + std::to_string(fs.remove("a.yyy")));
    out.push_back("remove again " + std::to_string(fs.remove("a.yyy")));
    int attributes = -1;
    out.push_back("attributes missing " + std::to_string(fs.getAttributes("a.yyy", attributes)));
    // A value no attribute set has, so a getAttributes that reports success without filling in the
    // result would show as -1.
    attributes = -1;
    put(fs, "c.yyy", "c", WriteMode::Truncate, out);
    out.push_back("set " + std::to_string(fs.setAttributes("c.yyy", attribute::Hidden + attribute::Archive)));
    const int attributesError = fs.getAttributes("c.yyy", attributes);
    out.push_back("get " + std::to_string(attributesError) + " " + std::to_string(attributes));
    return out;
}

// Covers folders, handles that outlive their file's name, staging copies, exclusive creation and
// truncation. Handle variables are used again after closing, so a handle left open by an earlier
// step would disturb the later ones.
Outcome foldersAndHandles(FileSystem& fs) {
    Outcome out;
    out.push_back("mkdir " + std::to_string(fs.makeDirectory("old")));
    out.push_back("mkdir again " + std::to_string(fs.makeDirectory("old")));
    get(fs, "old", out);  // a folder where a file should be
    FileHandle folder;
    out.push_back("openDirectory " + std::to_string(fs.openDirectory("old", folder)));
    FileHandle handle;
    out.push_back("create " + std::to_string(fs.createInDirectory(folder.id(), "aa22.yyy", handle)));
    out.push_back("write " + std::to_string(fs.write(handle.id(), "kept", 4)));
    handle.close();
    // The name exists by now, so this create must be refused and the "kept" bytes must still be
    // there for the read that follows.
    out.push_back("create taken " + std::to_string(fs.createInDirectory(folder.id(), "aa22.yyy", handle)));
    get(fs, "old/aa22.yyy", out);
    out.push_back("remove in " + std::to_string(fs.removeInDirectory(folder.id(), "aa22.yyy")));
    get(fs, "old/aa22.yyy", out);
    folder.close();
    put(fs, "plain", "p", WriteMode::Truncate, out);
    out.push_back("openDirectory file " + std::to_string(fs.openDirectory("plain", folder)));
    out.push_back("openDirectory missing " + std::to_string(fs.openDirectory("none", folder)));

    // A file removed while open is still read through its handle.
    out.push_back("reopen " + std::to_string(fs.openRead("plain", handle)));
    // Takes away the name only: on a POSIX system the data stays until the last open handle is
    // closed.
    fs.remove("plain");
    out.push_back("bytes after remove " + readAll(fs, handle));
    handle.close();

    // A staging copy: a new name after the prefix, then copied into by range.
    put(fs, "source", "0123456789", WriteMode::Truncate, out);
    std::string staged;
    FileHandle to;
    out.push_back("unique " + std::to_string(fs.createUnique("source.", staged, to)));
    // The generated ending may differ between the two file systems, so only the name's length and
    // the seven characters of "source." are recorded.
    out.push_back("unique name " + std::to_string(staged.size()) + " " + staged.substr(0, 7));
    {
        FileHandle from;
        fs.openRead("source", from);
        std::size_t copied = 0;
        // The source has ten bytes: the first call asks for four, the second for more than the six
        // left, and the third when none are left.
        for (const std::size_t wanted : {4, 100, 100}) {  // the last at the end
            const int error = fs.copyRange(from.id(), to.id(), wanted, copied);
            out.push_back("copy " + std::to_string(error) + " " + std::to_string(copied));
        }
    }  // `from` closes itself here
    to.close();
    get(fs, staged, out);

    // A file made new, exclusively, and cut back.
    FileHandle made;
    // source already exists, so the exclusive create must fail; the same handle variable then
    // serves for journal.
    out.push_back("createNew taken " + std::to_string(fs.createNew("source", made)));
    out.push_back("createNew " + std::to_string(fs.createNew("journal", made)));
    out.push_back("write " + std::to_string(fs.write(made.id(), "0123456789", 10)));
    out.push_back("truncate " + std::to_string(fs.truncate(made.id(), 4)));
    // Ten bytes were written before the cut to four. Reading journal back shows whether "xy" lands
    // right after the bytes kept or at the old position ten.
    out.push_back("write after " + std::to_string(fs.write(made.id(), "xy", 2)));
    made.close();
    get(fs, "journal", out);
    // An append of no bytes, which must leave the ten bytes of source as they are.
    put(fs, "source", "", WriteMode::Append, out);
    FileHandle appended;
    fs.openWrite("source", WriteMode::Append, appended);
    // Cuts 0123456789 to 012 through an append handle; the read at the end then shows where the
    // "!" went.
    out.push_back("truncate appended " + std::to_string(fs.truncate(appended.id(), 3)));
    out.push_back("append after " + std::to_string(fs.write(appended.id(), "!", 1)));
    appended.close();
    get(fs, "source", out);
    out.push_back("lock " + std::to_string(fs.lockDirectory()));
    return out;
}

class MemoryFileSystemTest : public TempDirTest {};

// A script compares nothing itself: the two outcomes are compared entry by entry, so a differing
// errno, size or byte fails the test.
TEST_F(MemoryFileSystemTest, AnswersEveryScriptAsTheRealFileSystemDoes) {
    for (const auto& script :
         {std::function<Outcome(FileSystem&)>(filesAndNames), std::function(foldersAndHandles)}) {
        // The memory side starts empty for each script, while both scripts share one real
        // directory. A script must therefore not depend on the absence of a name that an earlier
        // one leaves behind.
        MemoryFileSystem memory;
        EXPECT_EQ(script(memory), script(fileSystem_));
        EXPECT_EQ(memory.openHandles(), 0u);
    }
}

TEST_F(MemoryFileSystemTest, ReadOnlyFileRefusesWriting) {
    MemoryFileSystem memory;
    memory.setFile("aa22.yyy", "11", attribute::ReadOnly);
    FileHandle handle;
    EXPECT_EQ(memory.openWrite("aa22.yyy", WriteMode::Append, handle), EACCES);
    // Read-only bars writing alone, and the handle from the refused open can still be used.
    EXPECT_EQ(memory.openRead("aa22.yyy", handle), 0);
}

TEST_F(MemoryFileSystemTest, DataFilesReadAndWriteThroughIt) {
    MemoryFileSystem memory;
    // The data files get the memory system in place of the real one, so the reading and writing
    // below go through it.
    DataFiles files(memory, printer_, clock_);
    memory.setFile("aa23.yyy", "1001\r\n");
    files.master.openRead("aa23.yyy");
    EXPECT_EQ(files.master.readInteger(), 1001);
    files.master.close();
    files.master.create("aa23.yyy");
    files.master.writeText("1002");
    files.master.writeLineEnd();
    files.master.close();
    // The create drops the old number, and writeLineEnd adds the CR LF pair.
    EXPECT_EQ(memory.contents("aa23.yyy"), "1002\r\n");
    EXPECT_EQ(memory.openHandles(), 0u);
}

// A handle closes itself, moved or given another file, through the seam that
// gave it: a wrapper sees the close of every file opened through it.
TEST_F(MemoryFileSystemTest, AHandleClosesItselfThroughTheSeamThatGaveIt) {
    MemoryFileSystem memory;
    memory.setFile("a.yyy", "a");
    memory.setFile("b.yyy", "b");
    FaultyFileSystem faulty(memory);
    {
        FileHandle first;
        ASSERT_EQ(faulty.openRead("a.yyy", first), 0);
        FileHandle moved = std::move(first);
        // A handle moved from owns nothing, so it does not close the file a second time at the end
        // of the scope.
        EXPECT_FALSE(first.isOpen());
        ASSERT_EQ(faulty.openRead("b.yyy", moved), 0);  // the first file closed here
        // Two files were opened through the wrapper, but handing the second to the same variable
        // let go of the first.
        EXPECT_EQ(memory.openHandles(), 1u);
    }
    EXPECT_EQ(memory.openHandles(), 0u);
    // The second open is logged before the first close, so the new file is opened before the old
    // one is let go. The two closes belong to the file replaced and to the one held at the end of
    // the scope; the handle moved from adds none.
    EXPECT_EQ(faulty.logText(), "openRead a.yyy\nopenRead b.yyy\nclose\nclose\n");
}

}  // namespace
}  // namespace invoicedesk::testing
