// The proportion window: its captions by language, and its commands as a
// user gives them: "Novo", "Salvar" and a change of `cmbLista` leave the
// form and every file under the test's home as they were; "Fechar" closes.
#include "ApoioEditores.h"

#include "analysis/CfrmProporcao.h"

#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace ozra::teste;

namespace {

/// Every file and folder under the test's home with its size and time,
/// but the program's log (which a warning of the X server may reach).
QStringList listagemPessoal() {
    const QString log = QFileInfo(configuracaoGlobal()->caminhoLog()).absoluteFilePath();
    QStringList r;
    QDirIterator it(pastaPessoal(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo i = it.fileInfo();
        if (i.absoluteFilePath() == log) continue;
        r << QStringLiteral("%1 %2 %3")
                 .arg(i.filePath())
                 .arg(i.isDir() ? -1 : i.size())
                 .arg(i.lastModified().toMSecsSinceEpoch());
    }
    r.sort();
    return r;
}

/// What the form shows.
QStringList estadoForm(const CfrmProporcao& j) {
    return {j.txtProp->text(), j.cmbJanela->currentText(), j.cmbLista->currentText(),
            QString::number(j.cmbLista->count())};
}

}  // namespace

TEST(JanelaProporcao, CaptionsFollowTheLanguageExceptJanelaAndLista) {
    const struct {
        const char* idioma;
        const char* titulo;
        const char* proporcao;
        const char* todas;
        const char* novo;
        const char* salvar;
        const char* fechar;
    } casos[] = {
        {"pt-BR", "Proporção", "Proporção:", "Todas", "Novo", "Salvar", "Fechar"},
        {"en-US", "Proportion", "Proportion:", "All", "New", "Save", "Close"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        AmbienteEditores a;
        a.c->idioma = QLatin1String(c.idioma);
        CfrmProporcao j;
        EXPECT_EQ(j.objectName(), QStringLiteral("frmProporcao"));
        EXPECT_EQ(j.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(j.label_2->text(), QString::fromUtf8(c.proporcao));
        EXPECT_EQ(j.label_3->text(), QStringLiteral("Janela:"));
        EXPECT_EQ(j.label_4->text(), QStringLiteral("Lista:"));
        EXPECT_EQ(textosCombo(j.cmbJanela), QStringList({QLatin1String(c.todas), "3D", "MPR"}));
        EXPECT_EQ(j.cmbLista->count(), 0) << "nothing fills the list";
        EXPECT_EQ(j.btnNovo->text(), QLatin1String(c.novo));
        EXPECT_EQ(j.btnSalvar->text(), QLatin1String(c.salvar));
        EXPECT_EQ(j.btnCancelar->text(), QLatin1String(c.fechar));
        for (QWidget* w :
             std::initializer_list<QWidget*>{j.txtProp, j.cmbJanela, j.cmbLista, j.btnNovo, j.btnSalvar, j.btnCancelar})
            EXPECT_EQ(j.findChild<QWidget*>(w->objectName()), w) << w->objectName().toStdString();
    }
}

TEST(JanelaProporcao, NovoSalvarAndTheListChangeNothingAndFecharCloses) {
    AmbienteEditores a;
    QPointer<CfrmProporcao> j = new CfrmProporcao();
    std::unique_ptr<CfrmProporcao> dono(j.data());
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.data()));
    EXPECT_FALSE(j->isModal());

    // What a user typed and chose stays as it is through every command.
    QTest::keyClicks(j->txtProp, QStringLiteral("1,618 <b>&\"'"));
    j->cmbJanela->setCurrentIndex(2);
    const QStringList form = estadoForm(*j);
    const QStringList disco = listagemPessoal();
    ASSERT_FALSE(disco.isEmpty());

    pressionar(j->btnNovo);
    EXPECT_EQ(estadoForm(*j), form) << "Novo";
    pressionar(j->btnSalvar);
    EXPECT_EQ(estadoForm(*j), form) << "Salvar";
    EXPECT_EQ(listagemPessoal(), disco);

    // The list holds no preset; given two, a change of entry by the keyboard
    // reaches `seleciona`, which does nothing either.
    j->cmbLista->addItems({QStringLiteral("A"), QStringLiteral("B")});
    j->cmbLista->setFocus();
    const QString proporcao = j->txtProp->text();
    QTest::keyClick(j->cmbLista, Qt::Key_Down);
    EXPECT_EQ(j->cmbLista->currentText(), QStringLiteral("B"));
    EXPECT_EQ(j->txtProp->text(), proporcao);
    EXPECT_EQ(j->cmbJanela->currentIndex(), 2);
    EXPECT_EQ(listagemPessoal(), disco);
    EXPECT_TRUE(a.caixas().isEmpty());
    EXPECT_TRUE(a.ouvinte.baloes.isEmpty());
    salvarTela(j.data(), QStringLiteral("proporcao.png"));

    pressionar(j->btnCancelar);
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(j) << "closing hides it";
    EXPECT_EQ(listagemPessoal(), disco);
}
