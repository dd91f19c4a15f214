#pragma once
// The font families the report editor offers: the preferred ones first, in
// their order, whether or not they are installed (fontconfig draws a
// substitute for a missing one), then every other family of the system's
// font database once, sorted ignoring case. Needs a QGuiApplication.

#include <QStringList>

QStringList reportFontFamilies();
/// The preferred families alone, in their order.
QStringList reportPreferredFontFamilies();
