#pragma once

#include "data/data_files.h"
#include "ui/ui.h"

namespace invoicedesk {

// The Report button: the sales report on the printer ("lpt1"), the printer
// job ended, then the question whether to clear the archive. The report is a
// piece of work ("Sales Report"); stopped there, it ends after the section
// in hand as a full report ends, and no reset is offered: the box "The report
// was stopped; the archive was not cleared." says so instead.
void reportAndReset(Ui& ui, DataFiles& files);

// The delete dialog's Invoices button: asks "Caution: Answering yes will clear
// all invoices, do you really want to do this ?" and clears on Yes.
void confirmReset(Ui& ui, DataFiles& files);

// Empties the archive to its placeholder under the attribute protocol.
void clearArchive(DataFiles& files);

}  // namespace invoicedesk
