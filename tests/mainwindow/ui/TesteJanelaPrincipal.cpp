/*
 * Exercises the application's main window as a whole, built on the one configuration object that
 * configuracaoGlobal() hands out. Tests that build a window load the settings first, because the
 * menus take their language from them at construction. Results are read back from Qt's own state,
 * such as menu titles, geometry and visibility, or from a scripted user interaction that records
 * the messages shown. Where a changed setting or a stored geometry has to take effect, a second
 * window is built after the first has been destroyed.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>

namespace {
// The language is overridden after the settings file is loaded; the other way round, the file's
// own language could replace it.
CConfiguracaoGlobal* preparar(const char* idioma) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = idioma;
    return c;
}

QStringList titulosMenus(QUZ3dView& j) {
    QStringList r;
    for (QAction* a : j.menuBar()->actions()) r << a->text();
    return r;
}
}  // namespace

TEST(QUZ3dView, ConstructsHiddenAndPodeExecutarShowsItMaximised) {
    CConfiguracaoGlobal* c = preparar("en-US");
    QUZ3dView j;
    EXPECT_EQ(j.objectName(), "QUZ3dView");
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(c->ouvinte, static_cast<IEventListener*>(&j));
    EXPECT_EQ(j.podeExecutar(QString()), 0);
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(j.isMaximized());
}

TEST(QUZ3dView, MenusFollowTheInterfaceLanguageOfTheSettingsFile) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString ini = ozra::teste::pastaPessoal() + "/quz/OzraDxViewer.ini";
    ozra::teste::gravarArquivo(ini, "[Config]\ncaminhoExecutavel=/x\nlang2=pt-br\n");
    c->carregarIni();
    {
        // The inner block destroys this window before the file is rewritten, so the next one is
        // built from the reloaded language alone.
        QUZ3dView j;
        EXPECT_EQ(titulosMenus(j), QStringList({"Arquivo", "Editar", "Exibir", "Ferramentas", "Filtro", "4QJX",
                                                "Gravar Tela", "Scripts", "Ajuda"}));
    }
    ozra::teste::gravarArquivo(ini, "[Config]\ncaminhoExecutavel=/x\nlang2=en-us\n");
    c->carregarIni();
    QUZ3dView j;
    // "File", "View", "Filters", "Record Screen" and "Help" come from the built-in table.
    EXPECT_EQ(titulosMenus(j),
              QStringList({"File", "Edit", "View", "Tools", "Filters", "4QJX", "Record Screen", "Scripts", "Help"}));
    EXPECT_EQ(j.findChild<QAction*>("actionSair")->text(), "Exit");
}

TEST(QUZ3dView, ClosingStoresTheGeometryThatTheNextWindowRestores) {
    CConfiguracaoGlobal* c = preparar("en-US");
    {
        QUZ3dView j;
        j.setGeometry(40, 50, 1400, 900);
        j.show();
        j.close();
    }
    // The window is already gone here, so the size has to come from the file on disk.
    QSettings s(c->caminhoJanelas(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Janela_principal/larg").toInt(), 1400);
    EXPECT_EQ(s.value("Janela_principal/alt").toInt(), 900);
    QUZ3dView outra;
    EXPECT_EQ(outra.geometry().size(), QSize(1400, 900));
}

TEST(QUZ3dView, OpeningKindByExtension) {
    const struct {
        const char* arquivo;
        QUZ3dView::TipoAbertura tipo;
    } casos[] = {
        {"", QUZ3dView::TipoAbertura::Nenhum},
        {"/c/paciente.CEF", QUZ3dView::TipoAbertura::PastaDoArquivo},
        {"/c/paciente.plan", QUZ3dView::TipoAbertura::PastaDoArquivo},
        {"/c/IM0001.dcm", QUZ3dView::TipoAbertura::PastaDoArquivo},
        {"/c/caso.ezip", QUZ3dView::TipoAbertura::Pacote},
        {"/c/caso.ZIP", QUZ3dView::TipoAbertura::Pacote},
        {"/c/volume.dquz", QUZ3dView::TipoAbertura::Arquivo},
        {"/c/modelo.stl", QUZ3dView::TipoAbertura::Arquivo},
    };
    // Upper-case .CEF and .ZIP are classed like lower-case extensions, and an empty name gives
    // Nenhum.
    for (const auto& c : casos) EXPECT_EQ(QUZ3dView::tipoAbertura(c.arquivo), c.tipo) << c.arquivo;
}

TEST(QUZ3dView, ShowMessageTranslatesTheKeyAndFillsTheArgument) {
    preparar("en-US");
    QUZ3dView j;
    CInteracaoUsuarioRoteiro r;
    CInteracaoUsuario::instalar(&r);
    IEventListener* ouvinte = &j;
    ouvinte->showMessage("Implante nao encontrado: %0", "", "/x/a.stl");
    // A filled second argument is a translation key whose text replaces the first argument. That
    // text has no %0, so the third argument does not appear.
    ouvinte->showMessage("Pasta longa %0", "msg.longName", "ignorado");
    // r is a local object, so it is uninstalled before it goes out of scope; what it recorded can
    // still be read.
    CInteracaoUsuario::instalar(nullptr);
    ASSERT_EQ(r.mostradas.size(), 2);
    EXPECT_EQ(r.mostradas[0].texto, "Implante nao encontrado: /x/a.stl");
    EXPECT_EQ(r.mostradas[1].texto, "Folder name too long!");
}
