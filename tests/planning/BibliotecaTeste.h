#pragma once
// Implant libraries written by the tests: small cylinders as binary STL
// files in a folder tree of manufacturers and lines, and the settings the
// catalogue reads (base folder under the test's HOME, English texts).

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <ostream>

/// Texts in failure messages as text, not as 2-byte objects.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ozra::teste {

/// The settings as at a start in this test's HOME, English texts, and a
/// fixed collation for the locale-aware order.
inline CConfiguracaoGlobal* prepararBiblioteca(const QString& idioma = QStringLiteral("en-us")) {
    aplicacao();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->pastaBase = pastaPessoal() + QStringLiteral("/quz");
    c->pastaDados = c->pastaBase + QStringLiteral("/3d/");
    c->idioma = idioma;
    QDir().mkpath(c->pastaBase);
    return c;
}

/// A closed cylinder along y (radius `raio`, height `altura`, 32 sides),
/// triangulated, as a binary STL file; its folder is made.
inline void gravarCilindro(const QString& caminho, double raio = 2, double altura = 10) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    vtkNew<vtkCylinderSource> c;
    c->SetRadius(raio);
    c->SetHeight(altura);
    c->SetResolution(32);
    vtkNew<vtkTriangleFilter> t;
    t->SetInputConnection(c->GetOutputPort());
    vtkNew<vtkSTLWriter> w;
    w->SetInputConnection(t->GetOutputPort());
    w->SetFileTypeToBinary();
    const QByteArray nome = QFile::encodeName(caminho);
    w->SetFileName(nome.constData());
    ASSERT_EQ(w->Write(), 1) << caminho.toStdString();
}

/// A cylinder at each relative path below `pasta`.
inline void gravarBiblioteca(const QString& pasta, const QStringList& relativos) {
    for (const QString& r : relativos) gravarCilindro(QDir(pasta).filePath(r));
}

/// The implant names of the library dialog's rows, in list order.
inline QStringList nomesDasLinhas(QTreeWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) r << lista->topLevelItem(i)->text(1);
    return r;
}

/// The row of that implant name; null (and a failure) when none.
inline QTreeWidgetItem* linhaDoImplante(QTreeWidget* lista, const QString& nome) {
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(1) == nome) return lista->topLevelItem(i);
    ADD_FAILURE() << "no row " << nome.toStdString();
    return nullptr;
}

/// A click on that implant's row, as the user gives it.
inline void clicarLinha(QTreeWidget* lista, const QString& nome) {
    QTreeWidgetItem* item = linhaDoImplante(lista, nome);
    if (!item) return;
    lista->scrollToItem(item);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
}

}  // namespace ozra::teste
