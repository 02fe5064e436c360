#pragma once

#include <cstddef>
#include <cstdint>

#include "data/failure_notes.h"
#include "data/kept_archive.h"
#include "data/text_file.h"
#include "system/clock.h"
#include "system/file_system.h"
#include "system/printer_port.h"

namespace invoicedesk {

// What the run knows of the archive from its first read, so that a print
// reads no more of it than it appends: whether it holds a byte 26, valid
// while the archive has the size the run last left it with (the run holds
// the books' lock; a size that differs is read again).
struct ArchiveFacts {
    bool known = false;
    bool holdsEndOfFileByte = false;
    std::size_t size = 0;
};

// The program's fixed set of long-lived file objects and the seams they use.
// Lives in the application state for the whole run.
struct DataFiles {
    DataFiles(FileSystem& fileSystem, PrinterPort& printerPort, const Clock& clock)
        : fileSystem(fileSystem),
          printerPort(printerPort),
          clock(clock),
          printer(fileSystem, printerPort),
          archive(fileSystem, printerPort),
          invoiceLines(fileSystem, printerPort),
          displayLines(fileSystem, printerPort),
          master(fileSystem, printerPort),
          staging(fileSystem, printerPort) {}

    // The piece size every file object reads with (TextFile::setPieceSize).
    void setPieceSize(std::size_t bytes) {
        for (TextFile* file : {&printer, &archive, &invoiceLines, &displayLines, &master, &staging})
            file->setPieceSize(bytes);
    }

    FileSystem& fileSystem;
    PrinterPort& printerPort;
    const Clock& clock;

    TextFile printer;       // "LPT1"
    TextFile archive;       // "aa22.yyy"
    TextFile invoiceLines;  // "aa21.yyy"
    TextFile displayLines;  // "lines.yyy"
    TextFile master;        // general: master files, the counter
    TextFile staging;       // general: "a1.yyy"

    ArchiveFacts archiveFacts;
    // What the run has read of the archive and keeps (the numbering's
    // highest number, where Find's reading met each record), up to date with
    // the run's own appends and resets.
    KeptArchive keptArchive;

    // Lines sent to the printer, for the page layout of the printing commands.
    std::int16_t printedLines = 0;

    // What the command under way has made lasting, for the run-time error
    // box should a failure end it.
    FailureNotes failureNotes;

    // Commands under way: the one the user started and any that an event
    // taken inside it runs (a repaint during long work). Only the outermost
    // ends the printer job and forgets the notes.
    int commandsUnderWay = 0;

    // A file failure is ending the program (its box is up): no command,
    // repaint or handler enters the core any more.
    bool endingWithFailure = false;
};

// File names.
inline constexpr std::string_view AccountsFileName = "dbase.yyy";
inline constexpr std::string_view SetupFileName = "aa1.yyy";
inline constexpr std::string_view CodeListFileName = "aa2.yyy";
inline constexpr std::string_view ProductsFileName = "aa3.yyy";
inline constexpr std::string_view InvoiceLinesFileName = "aa21.yyy";
inline constexpr std::string_view DisplayLinesFileName = "lines.yyy";
inline constexpr std::string_view ArchiveFileName = "aa22.yyy";
inline constexpr std::string_view CounterFileName = "aa23.yyy";
inline constexpr std::string_view PrinterDeviceName = "LPT1";

// The eight data files of a set of books.
inline constexpr std::string_view DataFileNames[] = {
    AccountsFileName,     SetupFileName,        CodeListFileName, ProductsFileName,
    InvoiceLinesFileName, DisplayLinesFileName, ArchiveFileName,  CounterFileName};

}  // namespace invoicedesk
