// escp-render: turns an ESC/P printer stream into a PDF or PNG pages.
//   escp-render [--pdf FILE | --png PREFIX | --pdf-dir DIR] [--dpi N] [INPUT]
// Reads standard input when no INPUT is given, so it also serves as a printer
// destination: INVOICE_DESK_PRINTER='|escp-render --pdf-dir DIR'.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "escp/interpreter.h"
#include "escp/renderer.h"

namespace {

constexpr int DefaultPngDotsPerInch = 100;

int usage() {
    std::cerr << "usage: escp-render [--pdf FILE | --png PREFIX | --pdf-dir DIR] [--dpi N] [INPUT]\n";
    return 2;
}

// A new name in `dir` that no earlier job took.
QString newJobPath(const QString& dir) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(dir).filePath(QStringLiteral("print-%1.pdf").arg(stamp));
    for (int n = 2; QFile::exists(path); ++n) {
        path = QDir(dir).filePath(QStringLiteral("print-%1-%2.pdf").arg(stamp).arg(n));
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string pdf, png, pdfDir, input;
    int dpi = DefaultPngDotsPerInch;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--pdf") pdf = value();
        else if (arg == "--png") png = value();
        else if (arg == "--pdf-dir") pdfDir = value();
        else if (arg == "--dpi") dpi = std::atoi(value().c_str());
        else if (arg == "-h" || arg == "--help") return usage();
        else if (!arg.empty() && arg[0] == '-' && arg != "-") return usage();
        else input = arg;
    }
    if (pdf.empty() + png.empty() + pdfDir.empty() != 2 || dpi <= 0) return usage();

    std::string stream;
    if (input.empty() || input == "-") {
        stream.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        QFile file(QString::fromLocal8Bit(input.c_str()));
        if (!file.open(QIODevice::ReadOnly)) {
            std::cerr << "escp-render: cannot read " << input << "\n";
            return 1;
        }
        const QByteArray bytes = file.readAll();
        stream.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    QGuiApplication app(argc, argv);
    const invoicedesk::escp::PageModel model = invoicedesk::escp::interpret(stream);
    if (model.unknownCodes > 0) {
        std::cerr << "escp-render: " << model.unknownCodes << " unknown control codes passed over\n";
    }
    const invoicedesk::escp::PageRenderer renderer;

    if (!pdfDir.empty()) {
        if (!QDir().mkpath(QString::fromLocal8Bit(pdfDir.c_str()))) {
            std::cerr << "escp-render: cannot create " << pdfDir << "\n";
            return 1;
        }
        pdf = newJobPath(QString::fromLocal8Bit(pdfDir.c_str())).toLocal8Bit().toStdString();
    }
    if (!pdf.empty()) {
        if (!renderer.writePdf(model, QString::fromLocal8Bit(pdf.c_str()))) {
            std::cerr << "escp-render: cannot write " << pdf << "\n";
            return 1;
        }
        return 0;
    }
    for (int page = 0; page < model.pageCount; ++page) {
        const QString path = QStringLiteral("%1-%2.png").arg(QString::fromLocal8Bit(png.c_str())).arg(page + 1);
        if (!renderer.renderPage(model, page, dpi).save(path, "PNG")) {
            std::cerr << "escp-render: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
