/*
 * Shrinks a window by a single factor, applied to its direct child controls, their fonts and at
 * last the window itself.
 */
#include "ui/qt/window_fit.h"

#include "ui/core/window_placement.h"

#include <QFont>
#include <cmath>

namespace morvane {
namespace {

int Scaled(int length, double scale) {
    return static_cast<int>(std::lround(length * scale));
}

} // namespace

double FitWithin(QWidget& window, const QRect& workArea, QSize frame) {
    const double scale = ScaleThatFits(window.width(), window.height(), frame.width(),
                                       frame.height(), workArea.width(), workArea.height());
    if (scale >= 1) {
        return 1;
    }
    for (QWidget* control : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Dialogs owned by the window are found as children too, but they have places of their own
        // on the screen.
        if (control->isWindow()) {
            continue;
        }
        const QRect place = control->geometry();
        control->setGeometry(Scaled(place.x(), scale), Scaled(place.y(), scale),
                             Scaled(place.width(), scale), Scaled(place.height(), scale));
        QFont font = control->font();
        // A font set in pixels reports a point size of -1, so its pixel size is scaled instead,
        // never below 1.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(std::max(1, Scaled(font.pixelSize(), scale)));
        }
        control->setFont(font);
    }
    window.resize(Scaled(window.width(), scale), Scaled(window.height(), scale));
    return scale;
}

} // namespace morvane
