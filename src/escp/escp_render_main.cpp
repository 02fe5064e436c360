// escp-render: turns an ESC/P printer stream into a PDF or PNG pages.
//   escp-render [--pdf FILE | --pdf - | --png PREFIX | --pdf-dir DIR]
//               [--table pc437|italic|1252] [--dpi N] [INPUT]
// Reads standard input when no INPUT is given, so it also serves as a printer
// destination: INVOICE_DESK_PRINTER='|escp-render --pdf-dir DIR', or, for any
// CUPS printer, '|escp-render --table 1252 --pdf - | lp -d QUEUE'.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "escp/interpreter.h"
#include "escp/job_name.h"
#include "escp/renderer.h"

namespace {

using invoicedesk::escp::CharacterTable;

// Used only for PNG pages; a PDF is written without a dpi value.
constexpr int DefaultPngDotsPerInch = 100;
constexpr const char* StandardOutput = "-";

// Gives the exit status 2 for a wrong command line, and for --help too; failures to read or write
// give 1.
int usage() {
    std::cerr << "usage: escp-render [--pdf FILE | --pdf - | --png PREFIX | --pdf-dir DIR]\n"
                 "                   [--table pc437|italic|1252] [--dpi N] [INPUT]\n";
    return 2;
}

// Opens a new file in `dir` named after the job and the time, never one that
// exists (taken or not by an earlier job): "invoice-1001-20261220-101500.pdf",
// then "...-2.pdf" and so on.
bool openNewJobFile(const QString& dir, const std::string& stem, QFile& file) {
    // The stamp is local time in whole seconds, so two jobs with the same stem can get the same
    // base within one second; the numbering below tells them apart.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QStringLiteral("%1-%2").arg(QString::fromStdString(stem), stamp);
    constexpr int MostTries = 10000;
    for (int n = 1; n <= MostTries; ++n) {
        const QString name =
            n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1-%2.pdf").arg(base).arg(n);
        file.setFileName(QDir(dir).filePath(name));
        // NewOnly makes the check and the creation one step: the open fails if the name exists, so
        // two jobs running at once cannot both take it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
        // Only a taken name is worth another try. Any other failure, such as a directory that
        // cannot be written, would repeat for every number, so it ends the search at once.
        if (file.exists()) continue;
        return false;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication is constructed, which picks its platform then. Offscreen
    // lets the program run without a display, as in a print queue; a value already set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string pdf, png, pdfDir, input;
    int dpi = DefaultPngDotsPerInch;
    CharacterTable table = CharacterTable::Pc437;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, whatever it begins with, so that "--pdf -"
        // works. With no argument left it gives an empty string, which the check after the loop
        // treats as an option not given.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--pdf")
            pdf = value();
        else if (arg == "--png")
            png = value();
        else if (arg == "--pdf-dir")
            pdfDir = value();
        else if (arg == "--dpi")
            dpi = std::atoi(value().c_str());
        else if (arg == "--table") {
            const std::optional<CharacterTable> named = invoicedesk::escp::characterTableNamed(value());
            if (!named) return usage();
            table = *named;
        } else if (arg == "-h" || arg == "--help")
            return usage();
        else if (!arg.empty() && arg[0] == '-' && arg != "-")
            return usage();
        else
            input = arg;
    }
    // Exactly one destination must be named, so two of the three must be empty: none given counts
    // 3, --pdf with --png counts 1, and both are refused. atoi gives 0 for text without a leading
    // number, so that --dpi is refused here too.
    if (pdf.empty() + png.empty() + pdfDir.empty() != 2 || dpi <= 0) return usage();
    const bool pdfToStandardOutput = pdf == StandardOutput;

    std::string stream;
    if (input.empty() || input == "-") {
        // Stream buffer iterators take the bytes unformatted; formatted reading would drop the
        // whitespace, line ends included.
        stream.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        QFile file(QString::fromLocal8Bit(input.c_str()));
        if (!file.open(QIODevice::ReadOnly)) {
            std::cerr << "escp-render: cannot read " << input << "\n";
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // The length is passed because a printer stream may hold zero bytes, at which a plain C
        // string would end.
        stream.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    // Needed before the fonts and drawing of the renderer. The arguments are already copied by
    // now, so it does not matter if Qt removes its own options from argv.
    QGuiApplication app(argc, argv);
    const invoicedesk::escp::PageModel model = invoicedesk::escp::interpret(stream, table);
    // Only a warning: the pages are still written and the exit status does not change.
    if (model.unknownCodes > 0) {
        std::cerr << "escp-render: " << model.unknownCodes << " unknown control codes passed over\n";
    }
    const invoicedesk::escp::PageRenderer renderer;
    const invoicedesk::escp::JobName job = invoicedesk::escp::jobNameOf(stream);
    const QString title = QString::fromStdString(job.title);

    if (!pdf.empty() || !pdfDir.empty()) {
        QFile out;
        std::string shownName = pdf;
        if (!pdfDir.empty()) {
            const QString dir = QString::fromLocal8Bit(pdfDir.c_str());
            // mkpath also succeeds for a directory that is already there, and creates missing
            // parents.
            if (!QDir().mkpath(dir) || !openNewJobFile(dir, job.fileStem, out)) {
                std::cerr << "escp-render: cannot create a file in " << pdfDir << "\n";
                return 1;
            }
            shownName = out.fileName().toLocal8Bit().toStdString();
        } else if (pdfToStandardOutput) {
            shownName = "standard output";
            // A QFile opened on a FILE handle does not own it: closing it only flushes, and stdout
            // stays open.
            if (!out.open(stdout, QIODevice::WriteOnly)) {
                std::cerr << "escp-render: cannot write to standard output\n";
                return 1;
            }
        } else {
            out.setFileName(QString::fromLocal8Bit(pdf.c_str()));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                std::cerr << "escp-render: cannot write " << pdf << "\n";
                return 1;
            }
        }
        // Written data may still be in the buffer, so a full disk may show only at the flush; its
        // result therefore counts as part of the writing.
        const bool written = renderer.writePdf(model, out, title) && out.flush();
        out.close();
        // Checked after close, so that an error from closing the file also makes the job fail.
        if (!written || out.error() != QFileDevice::NoError) {
            // A job's file that could not be written whole is no job's file.
            if (!pdfDir.empty()) out.remove();
            std::cerr << "escp-render: cannot write " << shownName << "\n";
            return 1;
        }
        return 0;
    }
    // Pages are numbered from 1 in the file names: the prefix "out" with two pages gives out-1.png
    // and out-2.png. The first failure stops the run, and pages saved before it stay.
    for (int page = 0; page < model.pageCount; ++page) {
        const QString path =
            QStringLiteral("%1-%2.png").arg(QString::fromLocal8Bit(png.c_str())).arg(page + 1);
        if (!renderer.renderPage(model, page, dpi).save(path, "PNG")) {
            std::cerr << "escp-render: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
