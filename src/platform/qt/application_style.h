#pragma once

class QApplication;

namespace invoicedesk {

// The program's style: the platform's own, except that the menu bar's
// overflow button gets no icon. Qt makes that button with every menu bar;
// loading its icon has Qt load every image plugin to ask which one reads it,
// the larger part of starting the program, for a button the one-item menu
// bar never shows.
void useApplicationStyle(QApplication& application);

}  // namespace invoicedesk
