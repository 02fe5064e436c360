#pragma once

#include <QByteArray>
#include <QString>

namespace invoicedesk::escp {

// Prints `pdf` on the CUPS queue `queue` with `lp -d QUEUE -t TITLE` (lp as
// the PATH finds it), so that the queue and the printed file carry the job's
// name. lp's standard output and standard error are the caller's own (its
// words reach whoever runs escp-render). Returns lp's exit status; 1 with a
// line on standard error when lp cannot be started or does not exit.
int printToQueue(const QByteArray& pdf, const QString& queue, const QString& title);

}  // namespace invoicedesk::escp
