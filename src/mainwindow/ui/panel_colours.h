// Colours of the front panel's lamps and coloured buttons.
#pragma once

#include <QColor>

namespace navo::colours {

inline const QColor kLampDark(128, 0, 0);   // a lamp that is off
inline const QColor kLampRed(255, 0, 0);    // a lamp that is on
inline const QColor kSodOff(120, 0, 0);     // SOD after SIM cleared it
inline const QColor kSidLow(0, 128, 0);
inline const QColor kSidHigh(0, 255, 0);

}  // namespace navo::colours
