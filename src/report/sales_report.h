#pragma once

#include "data/data_files.h"
#include "system/work_progress.h"

namespace invoicedesk {

struct SalesReportSummary {
    // Archive records whose account is not (or no longer) in "dbase.yyy":
    // never printed, and a reset would clear them unseen.
    int unlistedRecords = 0;
    // The user stopped the report (WorkProgress::goOn) before the last
    // account's section: its end and the archive's attributes are as after a
    // full report, but it does not hold every record.
    bool stopped = false;
};

// The sales report on the printer file, which the caller has opened for
// writing ("lpt1") and which is left open: the title with the company name of
// "aa1.yyy", then one section per account of "dbase.yyy" in file order (one
// section with every field empty for an empty file), each with the lines of
// all the account's archive records in archive order, then byte 18. Sets
// files.printedLines from 0. The archive's attributes are left at 32.
//
// Reads with file objects of its own on the same seams, so that no open file
// object of `files` (the invoice lines of an open invoice window) is touched.
// The archive is read once, as reading it account by account reads it for
// each account (header line 1 of every record; of the records of listed
// accounts, header line 2, passed over as the view reads it, and the items;
// every other line passed over), each account's lines laid
// out as they are read; the sections are printed in account order. The bytes
// sent are those of reading account by account, also where that fails: a
// missing file fails after the title; a header line 1 whose number is not one
// fails after the first account's heading and its lines before that record;
// a damaged item line of a listed account's record fails after every account
// before it and that account's heading and lines before the damaged one.
// Lines that reading passes over fail nothing. (A record of a listed account
// holding a line that begins with RecordMark or a byte 26, which the other
// accounts' readings would take for a header line 1 or the end of the file,
// makes the report read the archive again account by account, one reading
// per account.)
//
// With `progress`, each account's section is a step of it ("Printing the
// report: account k of n"); a stop ends the report after the section in hand.
SalesReportSummary printSalesReport(DataFiles& files, WorkProgress* progress = nullptr);

}  // namespace invoicedesk
