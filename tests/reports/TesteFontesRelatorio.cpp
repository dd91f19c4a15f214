// The font families the report editor offers.
#include "ApoioRelatorios.h"

#include "reports/FontesRelatorio.h"

#include <QFontDatabase>

using namespace ozra::teste;

// Checks the list from reportFontFamilies: ten fixed names in a fixed order, then the remaining
// families sorted without regard to letter case.
TEST(FontesRelatorio, ThePreferredFamiliesFirstThenEveryOtherOnceSorted) {
    aplicacaoRelatorios();
    const QStringList f = reportFontFamilies();
    const QStringList preferidas{
        "Microsoft Sans Serif", "Arial",   "Times New Roman", "Calibri", "Tahoma", "Verdana", "Segoe UI",
        "Courier New",          "Georgia", "Trebuchet MS"};
    // Strictly more, so that the checks on the rest below have at least one family to look at.
    ASSERT_GT(f.size(), preferidas.size());
    EXPECT_EQ(f.mid(0, preferidas.size()), preferidas);
    const QStringList resto = f.mid(preferidas.size());
    // Demanding strictly less also refuses two neighbours that differ only in letter case, not
    // just a wrong order.
    for (int i = 1; i < resto.size(); ++i)
        EXPECT_LT(resto[i - 1].compare(resto[i], Qt::CaseInsensitive), 0) << resto[i].toStdString();
    for (const QString& p : preferidas) EXPECT_FALSE(resto.contains(p, Qt::CaseInsensitive)) << p.toStdString();
    // Every installed family is offered.
    for (const QString& instalada : QFontDatabase().families())
        EXPECT_TRUE(f.contains(instalada, Qt::CaseInsensitive)) << instalada.toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("DejaVu Sans")));
}
