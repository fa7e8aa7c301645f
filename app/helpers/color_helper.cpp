#include "helpers/color_helper.h"

QColor ColorHelper::calcColor(double x)
{
    // Comparisons with NaN are false, so NaN falls through to green.
    if (x < 0.2)
        return QColor(0xF4, 0x43, 0x36);
    if (x >= 0.2 && x < 0.5)
        return QColor(0xFF, 0x6F, 0x00);
    if (x >= 0.5 && x < 0.7)
        return QColor(0x21, 0x96, 0xF3);
    if (x == 1.0)
        return accent();
    return QColor(0x4C, 0xAF, 0x50);
}
