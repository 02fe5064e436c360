/*
 * Shows an invoice window, prints each canvas label's geometry beside the width its text needs,
 * marking those too narrow as CLIPPED, and saves a picture of the window for viewing.
 */
#include "app/invoice_window_view.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QImage>
#include <cstdio>
#include "app/app_state.h"
#include "invoice/invoice_fixture.h"
namespace invoicedesk::testing {
namespace {
class ReviewProbe : public InvoiceTest {
protected:
    // QApplication refers to argc and argv for as long as it lives, so they are static and outlast
    // this constructor.
    ReviewProbe() { if (!QApplication::instance()) { static int argc = 1; static char n[] = "x"; static char* argv[] = {n, nullptr}; new QApplication(argc, argv);} }
    AppState state_{fileSystem_, printer_, clock_};
};
TEST_F(ReviewProbe, Probe) {
    auto view = std::make_unique<InvoiceWindowView>(openInvoice(), state_, user_, nullptr);
    view->show();
    QApplication::processEvents();
    for (QLabel* label : view->canvas()->findChildren<QLabel*>()) {
        int need = label->fontMetrics().horizontalAdvance(label->text());
        std::printf("%-20s geom=%d,%d %dx%d need=%d %s\n", label->text().toStdString().c_str(), label->x(), label->y(), label->width(), label->height(), need, need > label->contentsRect().width() ? "CLIPPED" : "");
    }
    view->grab().toImage().save("/tmp/reviewB/window.png");
}
}
}
