/*
 * Installs a proxy style that withholds the icon of tool bar extension buttons and leaves other
 * icon requests to the base style.
 */
#include "platform/qt/application_style.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>

namespace invoicedesk {
namespace {

class ApplicationStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        // Returning the null icon before the base call is what avoids the image loading.
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) return {};
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

}  // namespace

void useApplicationStyle(QApplication& application) {
    // The application owns its style from here on.
    application.setStyle(new ApplicationStyle);
}

}  // namespace invoicedesk
