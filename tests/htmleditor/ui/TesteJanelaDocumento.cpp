// The generated-document window opened as the report editor's "Generate
// document" opens it: a base folder of its own with the clinic's header
// template, the data file's auto-texts, the caller's panels, the save
// question answered by the scripted user, and a screenshot in each
// language.
#include "ApoioEditor.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaAtiva.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// A base folder with the reports folder's header template, and the
/// settings pointed at it while the fixture lives.
struct Clinica {
    Idioma idioma;
    RoteiroInstalado r;
    QTemporaryDir pasta;
    QString baseAntes = configuracaoGlobal()->pastaBase;
    QString dadosAntes = configuracaoGlobal()->pastaDados;
    explicit Clinica(const char* codigo = "en-US") : idioma(codigo) {
        configuracaoGlobal()->pastaBase = pasta.path();
        configuracaoGlobal()->pastaDados = pasta.path() + QStringLiteral("/dados/");
        QDir().mkpath(configuracaoGlobal()->pastaDados);
        gravarArquivo(pasta.filePath(QStringLiteral("3d/laudos/cabecalho.docy")),
                      QByteArrayLiteral("<p>Clinica Sorriso - Paciente: [NomePaciente]</p>"));
    }
    ~Clinica() {
        if (QWidget* w = currentGeneratedDocumentWindow()) {
            r.roteiro.responder(CInteracaoUsuario::Nao);
            w->close();
            QTest::qWait(20);
        }
        configuracaoGlobal()->pastaBase = baseAntes;
        configuracaoGlobal()->pastaDados = dadosAntes;
    }
    QString banco() const { return configuracaoGlobal()->pastaDados + QStringLiteral("Ozra.dat"); }
    int abrir(const QMap<QString, QString>& campos = {}, const QString& caminho = QString(),
              const PanelFactory& ia = {}, const PanelFactory& imagens = {}) {
        return openGeneratedDocumentEditor(nullptr, QString(), campos, imagens, true, {}, ia, pasta.path(), {},
                                           caminho);
    }
    static QMainWindow* janela() { return qobject_cast<QMainWindow*>(currentGeneratedDocumentWindow()); }
    static HtmlEditorWidget* editor() { return janela()->findChild<HtmlEditorWidget*>(); }
    static HtmlTextEdit* secao(const char* nome) {
        return cartaoNoPalco(*editor())->findChild<HtmlTextEdit*>(QLatin1String(nome));
    }
    static QWidget* botao(const char* acao) {
        auto* a = editor()->findChild<QAction*>(QStringLiteral("action_") + QLatin1String(acao));
        for (auto* linha : editor()->findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(a)) return w;
        return nullptr;
    }
};

QString sqlite(const QString& arquivo, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivo, sql});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(JanelaDocumento, OpensMaximisedWithTheFilledHeaderOnePageAndTheSeeds) {
    Clinica c;
    const QMap<QString, QString> campos{{QStringLiteral("NomePaciente"), QStringLiteral("Ana <b> & Cia")},
                                        {QStringLiteral("__QUZ_SEM_CABECALHO_RODAPE"), QStringLiteral("1")}};
    ASSERT_EQ(c.abrir(campos), 0);
    QMainWindow* j = Clinica::janela();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isMaximized());
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Text Editor - Untitled document *"));
    const QString documento = Clinica::editor()->documentHtml();
    EXPECT_EQ(documento.section(QLatin1Char('\n'), 0, 0), QStringLiteral("<!--OZ_HTML_EDITOR_V3-->"));
    const HtmlEditorWidget::ParsedDocument d = HtmlEditorWidget::parseDocument(documento);
    ASSERT_EQ(d.pages.size(), 1);
    QTextDocument pagina;
    pagina.setHtml(d.pages.first());
    EXPECT_TRUE(pagina.toPlainText().isEmpty());
    EXPECT_EQ(Clinica::secao("headerEdit")->toPlainText(), QStringLiteral("Clinica Sorriso - Paciente: Ana <b> & Cia"))
        << "the name shows as typed";
    EXPECT_TRUE(Clinica::secao("headerEdit")->isVisible());
    EXPECT_EQ(sqlite(c.banco(), QStringLiteral("select id,shortcut,type,enabled from commands")),
              QStringLiteral("1|atm|text_expansion|1\n2|frat|macro|1\n3|odo|tool_action|1"));

    // The header's text is drawn dark on the white card.
    QTest::qWait(50);
    const QImage cabecalho = Clinica::secao("headerEdit")->grab().toImage();
    int escuros = 0;
    for (int y = 0; y < cabecalho.height(); ++y)
        for (int x = 0; x < cabecalho.width(); ++x) escuros += qGray(cabecalho.pixel(x, y)) < 100;
    EXPECT_GT(escuros, 50);
}

TEST(JanelaDocumento, F3ExpandsTheSeedAndStillDoesInASecondWindow) {
    Clinica c;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        c.r.roteiro.responder(CInteracaoUsuario::Nao);  // the first window's question
        ASSERT_EQ(c.abrir(), 0);
        QTest::qWait(vez == 0 ? 10 : 100);  // the first window is deleted later
        HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
        corpo->setFocus();
        QTest::keyClicks(corpo, QStringLiteral("atm"));
        QTest::keyClick(corpo, Qt::Key_F3);
        EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Alteracao compativel com disfuncao de ATM."));
    }
}

TEST(JanelaDocumento, ClosingAChangedDocumentClosesOnlyOnceItIsSaved) {
    struct Caso {
        const char* nome;
        int resposta;
        QString arquivo;  ///< the save question's answer ("" cancels); "-" none asked
        bool fecha;
    };
    const Caso casos[] = {
        {"Cancel", CInteracaoUsuario::Cancelar, QStringLiteral("-"), false},
        {"Yes, the save question cancelled", CInteracaoUsuario::Sim, QString(), false},
        {"Yes, a folder that cannot be written", CInteracaoUsuario::Sim, QStringLiteral("/proc/nao/doc.docy"), false},
        {"No", CInteracaoUsuario::Nao, QStringLiteral("-"), true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Clinica c;
        ASSERT_EQ(c.abrir(), 0);
        QPointer<QMainWindow> primeira = Clinica::janela();
        QTest::keyClicks(Clinica::secao("bodyEdit"), QStringLiteral("laudo"));
        c.r.roteiro.responder(k.resposta);
        if (k.arquivo != QLatin1String("-")) c.r.roteiro.responderArquivo(k.arquivo);
        const int resultado = c.abrir();
        EXPECT_EQ(resultado, k.fecha ? 0 : -1);
        ASSERT_FALSE(c.r.roteiro.mostradas.isEmpty());
        EXPECT_EQ(c.r.roteiro.mostradas.first().texto, QStringLiteral("Save the document?"));
        if (k.fecha) continue;
        EXPECT_EQ(Clinica::janela(), primeira.data()) << "the first window stays";
        EXPECT_EQ(Clinica::secao("bodyEdit")->toPlainText(), QStringLiteral("laudo")) << "with its text";
    }
}

TEST(JanelaDocumento, AnOpenedDocumentAsksOnlyAfterAChange) {
    Clinica c;
    const QString arquivo = c.pasta.filePath(QStringLiteral("docs/laudo.docy"));
    gravarArquivo(arquivo, QByteArrayLiteral("<p>x</p>"));
    ASSERT_EQ(c.abrir({}, arquivo), 0);
    EXPECT_EQ(Clinica::janela()->windowTitle(), QStringLiteral("Text Editor - laudo"));
    QPointer<QMainWindow> j = Clinica::janela();
    EXPECT_TRUE(j->close());
    QTest::qWait(20);
    EXPECT_TRUE(c.r.roteiro.mostradas.isEmpty()) << "nothing asked";
    EXPECT_TRUE(j.isNull());
}

TEST(JanelaDocumento, ADamagedDataFileIsToldOnceAndLeftAsItIs) {
    Clinica c;
    gravarArquivo(c.banco(), QByteArray("isto nao e um banco de dados ").repeated(100));
    const QByteArray antes = QCryptographicHash::hash(lerArquivo(c.banco()), QCryptographicHash::Sha256);
    AvisoEsperado aviso(QStringLiteral("falha ao abrir banco de auto-textos"));
    ASSERT_EQ(c.abrir(), 0);
    QTest::qWait(50);
    EXPECT_EQ(aviso.vezes(), 1);
    ASSERT_EQ(c.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(c.r.roteiro.mostradas.first().texto.startsWith(QLatin1String("Auto-texts are not available.\n")));
    EXPECT_GT(c.r.roteiro.mostradas.first().texto.size(), 31) << "with SQLite's reason";
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    QTest::keyClicks(corpo, QStringLiteral("atm"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("atm")) << "no auto-text";
    EXPECT_EQ(QCryptographicHash::hash(lerArquivo(c.banco()), QCryptographicHash::Sha256), antes);
}

TEST(JanelaDocumento, TheAssistantDockAndTheImagePanelOpenBesideTheDocument) {
    Clinica c;
    const PanelFactory ia = [](QWidget* pai, QObject*) { return new QLabel(QStringLiteral("assistente"), pai); };
    int paineis = 0;
    const PanelFactory imagens = [&](QWidget* pai, QObject* editor) {
        ++paineis;
        EXPECT_EQ(editor, Clinica::editor());
        return new QLabel(QStringLiteral("imagens"), pai);
    };
    ASSERT_EQ(c.abrir({}, QString(), ia, imagens), 0);
    QTest::qWait(20);
    auto* doca = Clinica::janela()->findChild<QDockWidget*>(QStringLiteral("generatedDocumentAiDock"));
    ASSERT_NE(doca, nullptr) << "open from the start";
    EXPECT_TRUE(doca->isVisible());
    EXPECT_EQ(doca->windowTitle(), QStringLiteral("AI Assistant"));
    QTest::mouseClick(Clinica::botao("chat"), Qt::LeftButton);
    EXPECT_FALSE(doca->isVisible());
    QTest::mouseClick(Clinica::botao("chat"), Qt::LeftButton);
    EXPECT_TRUE(doca->isVisible());

    QTest::mouseClick(Clinica::botao("image_panel"), Qt::LeftButton);
    QPointer<QDialog> painel = Clinica::janela()->findChild<QDialog*>(QStringLiteral("generatedDocumentImagePanel"));
    ASSERT_FALSE(painel.isNull());
    EXPECT_EQ(painel->windowTitle(), QStringLiteral("Painel de Imagens"));
    EXPECT_EQ(painel->size(), QSize(420, 560));
    painel->close();
    QTest::qWait(20);
    EXPECT_TRUE(painel.isNull()) << "closing deletes it";
    QTest::mouseClick(Clinica::botao("image_panel"), Qt::LeftButton);
    EXPECT_NE(Clinica::janela()->findChild<QDialog*>(QStringLiteral("generatedDocumentImagePanel")), nullptr);
    EXPECT_EQ(paineis, 2) << "built again";
}

TEST(JanelaDocumento, ScreenshotsInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        Clinica c(idioma);
        ASSERT_EQ(c.abrir({{QStringLiteral("NomePaciente"), QStringLiteral("Ana Souza")}}), 0);
        QTest::keyClicks(Clinica::secao("bodyEdit"), QStringLiteral("Laudo gerado"));
        QTest::qWait(100);
        const QImage q = Clinica::janela()->grab().toImage();
        EXPECT_TRUE(q.save(pastaScreenshots() + QStringLiteral("/janela-documento-%1.png").arg(idioma)));
        EXPECT_TRUE(Clinica::janela()->windowTitle().startsWith(
            QLatin1String(QByteArray(idioma) == "pt-BR" ? "Editor de Texto - " : "Text Editor - ")));
    }
}

TEST(JanelaDocumento, CtrlSSavesIntoThePatientsDocumentsAndClosingThenAsksNothing) {
    Clinica c;
    const QString docs = c.pasta.filePath(QStringLiteral("paciente/docs"));
    QDir().mkpath(docs);
    ASSERT_EQ(
        openGeneratedDocumentEditor(nullptr, QStringLiteral("<p>Laudo</p>"), {}, {}, true, {}, {}, docs, {}, QString()),
        0);
    QPointer<QMainWindow> j = Clinica::janela();
    const QString arquivo = docs + QStringLiteral("/laudo.docy");
    c.r.roteiro.responderArquivo(arquivo);
    ASSERT_TRUE(pressionarAtivo(j, Qt::Key_S, Qt::ControlModifier, 3000, [&] { return QFile::exists(arquivo); }))
        << "the window kept the activation";
    ASSERT_EQ(c.r.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_TRUE(c.r.roteiro.arquivosSalvarPedidos.first().pasta.startsWith(docs))
        << c.r.roteiro.arquivosSalvarPedidos.first().pasta.toStdString();
    EXPECT_TRUE(lerArquivo(arquivo).contains("Laudo"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Text Editor - laudo"));
    EXPECT_TRUE(j->close());
    QTest::qWait(20);
    EXPECT_TRUE(c.r.roteiro.mostradas.isEmpty()) << "nothing asked";
    EXPECT_TRUE(j.isNull());
}

TEST(JanelaDocumento, AnImageFromTheToolbarIsSelectedResizedByItsHandleAndSavedAtItsNewSize) {
    Clinica c;
    const QString docs = c.pasta.filePath(QStringLiteral("paciente/docs"));
    QDir().mkpath(docs);
    const QString png = gravarPng(c.pasta.filePath(QStringLiteral("foto.png")), QSize(100, 50));
    ASSERT_EQ(openGeneratedDocumentEditor(nullptr, QString(), {}, {}, true, {}, {}, docs, {}, QString()), 0);
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    QTest::mouseClick(corpo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    c.r.roteiro.responderArquivo(png);
    QTest::mouseClick(Clinica::botao("image"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.arquivosPedidos.size(), 1);
    EXPECT_EQ(c.r.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Selecionar imagem"));
    int posicao = -1;
    for (int p = 0; p < corpo->document()->characterCount() && posicao < 0; ++p)
        if (corpo->imageAt(p)) posicao = p;
    ASSERT_GE(posicao, 0) << "the chosen picture is in the body";
    QCoreApplication::processEvents();
    const QRect r = corpo->imageRect(posicao);
    ASSERT_EQ(r.size(), QSize(100, 50));

    QTest::mouseClick(corpo->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_EQ(corpo->selectedImage(), posicao);
    EXPECT_EQ(corpo->handleAt(r.bottomRight()), 4);
    QTest::qWait(50);
    ASSERT_TRUE(Clinica::janela()->grab().save(pastaScreenshots() + QStringLiteral("/janela-imagem-selecionada.png")));
    const QImage vista = corpo->viewport()->grab().toImage();
    int azuis = 0;
    for (int x = r.left() + 5; x <= r.right() - 5; ++x)
        azuis += QColor(vista.pixel(x, r.top())) == QColor(0x33, 0x66, 0xFF);
    EXPECT_GT(azuis, 20) << "the dashed outline on the page";
    arrastar(corpo->viewport(), r.bottomRight(), r.bottomRight() + QPoint(30, 2));
    EXPECT_EQ(corpo->imageRect(posicao).size(), QSize(130, 65));

    const QString arquivo = docs + QStringLiteral("/laudo.docy");
    c.r.roteiro.responderArquivo(arquivo);
    QTest::mouseClick(Clinica::botao("save"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_EQ(c.r.roteiro.arquivosSalvarPedidos[0].titulo, QStringLiteral("Salvar Documento"));
    EXPECT_EQ(c.r.roteiro.arquivosSalvarPedidos[0].pasta, QDir(docs).filePath(QStringLiteral("documento.docy")));
    const QByteArray bytes = lerArquivo(arquivo);
    const QRegularExpression img(QStringLiteral("<img[^>]*foto\\.png[^>]*>"));
    const QString tag = img.match(QString::fromUtf8(bytes)).captured(0);
    EXPECT_TRUE(tag.contains(QLatin1String("width=\"130\"")) && tag.contains(QLatin1String("height=\"65\"")))
        << tag.toStdString();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_GT(bytes.count("\r\n"), 3);
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";
}

TEST(JanelaDocumento, TheLinkQuestionOffersTheLinkUnderTheCaret) {
    Clinica c;
    ASSERT_EQ(c.abrir(), 0);
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    QTest::mouseClick(corpo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClicks(corpo, QStringLiteral("site"));
    corpo->selectAll();
    c.r.roteiro.responderTexto(true, QStringLiteral("https://clinica.example/"));
    QTest::mouseClick(Clinica::botao("link"), Qt::LeftButton);
    QTextCursor meio(corpo->document());
    meio.setPosition(2);
    corpo->setTextCursor(meio);
    ASSERT_EQ(corpo->selectionState().linkHref, QStringLiteral("https://clinica.example/"));
    c.r.roteiro.responderTexto(false, QString());
    QTest::mouseClick(Clinica::botao("link"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.textosPedidos.size(), 2);
    EXPECT_EQ(c.r.roteiro.textosPedidos[0].titulo, QStringLiteral("Inserir link"));
    EXPECT_EQ(c.r.roteiro.textosPedidos[0].rotulo, QStringLiteral("URL:"));
    EXPECT_TRUE(c.r.roteiro.textosPedidos[0].proposto.isEmpty()) << "no link yet";
    EXPECT_EQ(c.r.roteiro.textosPedidos[1].proposto, QStringLiteral("https://clinica.example/"));
    EXPECT_EQ(corpo->selectionState().linkHref, QStringLiteral("https://clinica.example/")) << "cancelled: kept";
}

TEST(JanelaDocumento, WithoutPlaceholdersTheMacroTakesTheSamplesAndTheToolActionIsTold) {
    Clinica c;
    ASSERT_EQ(c.abrir(), 0);
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    corpo->setFocus();
    QTest::keyClicks(corpo, QStringLiteral("frat"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Fratura em Mandibula, com extensao para o lado Esquerdo."));
    QTest::keyClicks(corpo, QStringLiteral(" odo"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_TRUE(corpo->toPlainText().endsWith(QLatin1String(" [Odontograma aberto]")));
    ASSERT_EQ(c.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(c.r.roteiro.mostradas[0].titulo, QStringLiteral("Acao externa"));
    EXPECT_EQ(c.r.roteiro.mostradas[0].texto, QStringLiteral("Acao 'abrir_odontograma' disparada pelo atalho 'odo'."));
}
