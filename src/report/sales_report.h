#pragma once

#include "data/data_files.h"

namespace invoicedesk {

struct SalesReportSummary {
    // Archive records whose account is not (or no longer) in "dbase.yyy":
    // never printed, and a reset would clear them unseen.
    int unlistedRecords = 0;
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
// The archive is loaded and walked once, adding up each listed account's
// sums and keeping where the printed texts of its item lines lie; each
// account's lines are laid out from there when its section is printed,
// giving the bytes of a rescan of the archive per account. A file failure (a missing file, a number that is not one) throws
// FileFailure after the title has been sent, before any account.
SalesReportSummary printSalesReport(DataFiles& files);

}  // namespace invoicedesk
