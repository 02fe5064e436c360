#include "escp/queue_print.h"

#include <QProcess>
#include <QStringList>

#include <csignal>
#include <iostream>

namespace invoicedesk::escp {
namespace {

constexpr int FailureStatus = 1;

}  // namespace

int printToQueue(const QByteArray& pdf, const QString& queue, const QString& title) {
    // An lp that ends before it has read the PDF must leave us its exit
    // status to end with, not a broken pipe's signal.
    std::signal(SIGPIPE, SIG_IGN);
    QProcess lp;
    lp.setProcessChannelMode(QProcess::ForwardedChannels);
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-t"), title});
    if (!lp.waitForStarted(-1)) {
        std::cerr << "escp-render: cannot run lp: " << lp.errorString().toStdString() << "\n";
        return FailureStatus;
    }
    lp.write(pdf);
    while (lp.bytesToWrite() > 0 && lp.waitForBytesWritten(-1)) {
    }
    lp.closeWriteChannel();
    if (!lp.waitForFinished(-1) || lp.exitStatus() != QProcess::NormalExit) {
        std::cerr << "escp-render: lp did not end normally\n";
        return FailureStatus;
    }
    return lp.exitCode();
}

}  // namespace invoicedesk::escp
