// escp-render: turns an ESC/P printer stream into a PDF or PNG pages, or
// prints it on a CUPS queue. See escp-render(1) and RenderUsage.
// Reads standard input when no INPUT is given, so it also serves as a printer
// destination: INVOICE_DESK_PRINTER='|escp-render --table 1252 --pdf-dir DIR',
// or, for any CUPS printer, '|escp-render --table 1252 --print-to QUEUE'.

#include <QBuffer>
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
#include <string_view>
#include <vector>

#include "escp/interpreter.h"
#include "escp/job_name.h"
#include "escp/paper.h"
#include "escp/queue_print.h"
#include "escp/render_options.h"
#include "escp/renderer.h"

namespace {

using namespace invoicedesk::escp;

constexpr int UsageStatus = 2;
constexpr const char* StandardOutput = "-";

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

std::optional<std::string> readTextFile(const std::string& path) {
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

// The paper `option` names; for "auto", the system's, as paperconf decides.
PaperSize paperFor(const std::string& option) {
    const std::string name =
        option == "auto" ? systemPaperName(std::getenv("PAPERSIZE"), std::getenv("PAPERCONF"), readTextFile)
                         : option;
    if (const std::optional<PaperSize> paper = paperNamed(name)) return *paper;
    std::cerr << "escp-render: the system's paper '" << name
              << "' is not letter, a4 or legal: the pages are drawn on letter\n";
    return LetterPaper;
}

// Writes the PDF of the job to where the options say: 0, or 1 with a line
// on standard error.
int writePdfOutput(const RenderOptions& options, const PageModel& model, const JobName& job,
                   PaperSize paper) {
    const PageRenderer renderer;
    const QString title = QString::fromStdString(job.title);
    if (options.output == RenderOutput::PrintTo) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        if (!renderer.writePdf(model, pdf, title, paper)) {
            std::cerr << "escp-render: cannot draw the PDF\n";
            return 1;
        }
        return printToQueue(pdf.data(), QString::fromLocal8Bit(options.target.c_str()), title);
    }
    QFile out;
    std::string shownName = options.target;
    const bool toFolder = options.output == RenderOutput::PdfDir;
    if (toFolder) {
        const QString dir = QString::fromLocal8Bit(options.target.c_str());
        if (!QDir().mkpath(dir) || !openNewJobFile(dir, job.fileStem, out)) {
            std::cerr << "escp-render: cannot create a file in " << options.target << "\n";
            return 1;
        }
        shownName = out.fileName().toLocal8Bit().toStdString();
    } else if (options.target == StandardOutput) {
        shownName = "standard output";
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            std::cerr << "escp-render: cannot write to standard output\n";
            return 1;
        }
    } else {
        out.setFileName(QString::fromLocal8Bit(options.target.c_str()));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::cerr << "escp-render: cannot write " << options.target << "\n";
            return 1;
        }
    }
    const bool written = renderer.writePdf(model, out, title, paper) && out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        // A job's file that could not be written whole is no job's file.
        if (toFolder) out.remove();
        std::cerr << "escp-render: cannot write " << shownName << "\n";
        return 1;
    }
    return 0;
}

int writePngOutput(const RenderOptions& options, const PageModel& model, PaperSize paper) {
    const PageRenderer renderer;
    for (int page = 0; page < model.pageCount; ++page) {
        const QString path =
            QStringLiteral("%1-%2.png").arg(QString::fromLocal8Bit(options.target.c_str())).arg(page + 1);
        if (!renderer.renderPage(model, page, options.dotsPerInch, paper).save(path, "PNG")) {
            std::cerr << "escp-render: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const RenderCommandLine line = parseRenderCommandLine(arguments);
    if (!line.options) {
        std::cerr << "escp-render: " << line.problem << "\n" << RenderUsage;
        return UsageStatus;
    }
    const RenderOptions& options = *line.options;
    if (options.help) {
        std::cout << RenderUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "escp-render " << INVOICEDESK_PACKAGE_VERSION << "\n";
        return 0;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string stream;
    if (options.input.empty() || options.input == "-") {
        stream.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (std::optional<std::string> bytes = readTextFile(options.input)) {
        stream = std::move(*bytes);
    } else {
        std::cerr << "escp-render: cannot read " << options.input << "\n";
        return 1;
    }

    QGuiApplication app(argc, argv);
    const PageModel model = interpret(stream, options.table);
    if (model.unknownCodes > 0) {
        std::cerr << "escp-render: " << model.unknownCodes << " unknown control codes passed over\n";
    }
    const PaperSize paper = paperFor(options.paper);
    if (options.output == RenderOutput::Png) return writePngOutput(options, model, paper);
    return writePdfOutput(options, model, jobNameOf(stream), paper);
}
