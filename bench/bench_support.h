#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"
#include "system/printer_port.h"
#include "system/work_progress.h"
#include "ui/ui.h"

namespace invoicedesk::bench {

// The shape of the generated books every benchmark uses, per megabyte of archive.
inline constexpr int AccountsPerMegabyte = 100;
inline constexpr int ProductsPerMegabyte = 500;
inline constexpr int MostLinesPerInvoice = 24;
inline constexpr double BytesPerMegabyte = 1e6;

// A printer that keeps nothing: a page costs no more than its bytes.
class NoPrinter final : public PrinterPort {
public:
    void send(std::string_view, const std::source_location&) override {}
    void endJob(const std::source_location&) override {}
};

// Goes on at every step, as the progress dialog does while the user lets it be.
class GoingOn final : public WorkProgress {
public:
    bool goOn(const WorkStep& step) override {
        done += step.done;
        return true;
    }
    bool keepWaiting(bool) override { return true; }
    long long done = 0;
};

// A user who answers every prompt with the text it already holds (the caller
// sets it: the copies, the invoice number), every box and dialog with OK, and
// lets every piece of work run to its end. The windows opened are kept.
class AnsweringUi final : public Ui {
public:
    DialogResult prompt(std::string_view, std::string_view, std::string&, std::size_t) override {
        return DialogResult::Ok;
    }
    Answer messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
        ++boxes;
        return Answer::Ok;
    }
    DialogResult runFieldDialog(const DialogTemplate&, const std::vector<DialogField>&,
                                FieldBuffer&) override {
        return DialogResult::Ok;
    }
    void runModalWindow(const std::shared_ptr<WindowModel>&) override {}
    std::unique_ptr<WorkProgress> startWork(std::string_view) override { return std::make_unique<GoingOn>(); }
    void openWindow(const std::shared_ptr<WindowModel>& window) override { windows.push_back(window); }
    void raiseWindow(WindowModel&) override {}

    int boxes = 0;
    std::vector<std::shared_ptr<WindowModel>> windows;
};

// The peak resident set of this process in kilobytes (VmHWM: the high-water
// mark of this process's own memory since its exec; ru_maxrss would also
// count the parent's memory a spawned child shares before its exec); -1 where
// the system does not say.
long ownPeakKilobytes();

// What this process has written so far, from /proc/self/io: `storage` is
// write_bytes (the bytes it has dirtied in the page cache or sent to a disk,
// whether or not a later unlink cancels them), `calls` is wchar (the bytes its
// write calls, copy_file_range included, were asked to write); -1 where the
// system does not say.
struct WrittenBytes {
    long long storage = -1;
    long long calls = -1;
};
WrittenBytes ownWrittenBytes();

// The floor every reading path is set against: the files' bytes read in turn,
// sequentially, in 64 KiB reads into one buffer through the file seam, out of
// the page cache, nothing parsed. Returns the bytes read.
std::size_t readRawBytes(FileSystem& fileSystem, const std::vector<std::string_view>& names);

// The milliseconds `run` takes.
double millisecondsOf(const std::function<void()>& run);

double median(std::vector<double> times);

// "1,20,200" as numbers.
std::vector<double> sizesFrom(std::string_view list);

// The books of the large sizes are big: they are made under TMPDIR when set
// (std::filesystem::temp_directory_path), /tmp otherwise.
std::string temporaryDirectory(std::string_view stem);

}  // namespace invoicedesk::bench
