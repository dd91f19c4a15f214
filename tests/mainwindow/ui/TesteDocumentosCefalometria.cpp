// The cephalometric documents reached as a user does: the 3D filters
// panel's add-analysis button, a presentation checked in the dialog and
// "Gerar" or "Gerar PDF" clicked, on the phantom study with landmarks
// marked, an analysis catalogue and presentations written by the test (a
// graph evaluation; two factor evaluations on one slide, one of 40
// factors). The documents are read back from the case folder and the PDFs
// with poppler's tools; the report editor is a fake that records what
// reaches it.
#include "ComparaCaptura.h"
#include "JanelaRelatorios.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "captures/LayoutRelatorioAnalise.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/CFatoresPST.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/LayoutImpressao.h"
#include "stores/RelatorioDetalhe.h"
#include "stores/Slide.h"
#include "support/estudo/RegistrosAnalise.h"

#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

using namespace ozra::teste;

namespace {

constexpr int kGrafico = 21;
constexpr int kGraficoB = 22;
constexpr int kFatores3 = 31;
constexpr int kFatores40 = 32;

CRelatorios* novaAvaliacao(int id, int tipo, const QString& nome, const QList<int>& fatores = {}) {
    auto* r = new CRelatorios();
    r->id = id;
    r->tipo = tipo;
    r->tipoImagem = 0;
    r->definirNome(nome);
    for (int f : fatores) {
        auto* l = new RelatorioDetalhe();
        l->fator = f;
        l->tipo = 1;
        r->detalhes << l;
    }
    return r;
}

/// A presentation of (slide title, evaluation ids) pairs.
void gravarApresentacao(const QString& nome, const QList<QPair<QString, QList<int>>>& slides) {
    ApresentacaoLida m;
    for (const auto& [titulo, ids] : slides) {
        auto* s = new Slide();
        s->definirTitulo(titulo);
        for (int id : ids) {
            auto* d = new ImagemSlide();
            d->idRel = id;
            s->imagens << d;
        }
        m.lista << s;
    }
    QDir().mkpath(caminhoDados(QStringLiteral("Slide")));
    ASSERT_TRUE(m.salvar(nome));
}

/// The items of a document read back, of kind `tipo` on page `pagina`.
QList<const CDesenho*> itens(const CPaginaImpressao& p, int tipo, int pagina) {
    QList<const CDesenho*> r;
    for (const CDesenho* d : p.desenhos)
        if (d->tipo == tipo && d->Fase == pagina) r << d;
    return r;
}

const CDesenho* textoEm(const CPaginaImpressao& p, const QString& texto, int pagina, int depois = -1) {
    int k = 0;
    for (const CDesenho* d : p.desenhos)
        if (d->tipo == 7 && d->Fase == pagina && d->texto == texto && k++ > depois) return d;
    return nullptr;
}

int paginas(const CPaginaImpressao& p) {
    int n = 0;
    for (const CDesenho* d : p.desenhos) n = std::max(n, d->Fase);
    return n;
}

/// The page count pdfinfo gives (0 when it reads no PDF).
int paginasPdf(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(saidaDe(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

/// Page `pagina` of a PDF drawn by pdftoppm at 101.6 dots per inch: one
/// pixel per layout unit.
QImage paginaPdf(const QString& pdf, int pagina, const QString& destino) {
    const QString n = QString::number(pagina);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("101.6"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, destino});
    return QImage(destino + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

struct Cefalometria : JanelaRelatorios {
    explicit Cefalometria(const char* idioma = "pt-BR") : JanelaRelatorios(QStringLiteral("Paciente 1"), idioma) {
        // The page header every page draws as a sub-layout: one text.
        {
            CPaginaImpressao cabecalho;
            cabecalho.Largura = 210;
            cabecalho.Altura = 31;
            auto* d = new CDesenho();
            d->tipo = 7;
            d->x = 40;
            d->y = 20;
            d->x2 = 800;
            d->y2 = 60;
            d->tamanhoFonte = 12;
            d->cor = static_cast<int>(0xFF000000u);
            d->texto = QStringLiteral("Clínica do cabeçalho");
            cabecalho.desenhos << d;
            const QString arquivo = caminhoDados(QStringLiteral("Impressao/Base/Cabecalho.rel.xml"));
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            EXPECT_TRUE(salvarLayoutImpressao(&cabecalho, arquivo, false, nullptr));
        }
        // Landmarks 1 (0, 0, 0), 2 (3, 4, 0) and 3 (0, 0, 12), marked.
        const double pontos[3][3] = {{0, 0, 0}, {3, 4, 0}, {0, 0, 12}};
        for (int i = 0; i < 3; ++i) {
            j.dados()->pontos()->lista << novoMarco(i + 1, QStringLiteral("P%1").arg(i + 1));
            auto* r = new RegistroPonto();
            r->id = i + 1;
            ::definirPonto(r, pontos[i][0], pontos[i][1], pontos[i][2]);
            estudo().pontos->lista1 << r;
        }
        // Distances: 101 is 1-2 (5), 102 is 1-3 (12), 103 is 2-3 (13); 201
        // to 240 are all 1-2.
        const auto fator = [this](int id, int a, int b, const QString& nome) {
            CPontoCalculado* f = novoFator(id, 5, {a, b, 0});
            ozra::binario::definirCampo(f->nome, nome, ozra::binario::Codificacao::Utf8);
            j.dados()->fatores()->lista << f;
        };
        fator(101, 1, 2, QStringLiteral("Distância 1-2"));
        fator(102, 1, 3, QStringLiteral("Altura & <1-3>"));
        fator(103, 2, 3, QStringLiteral("Ângulo 2-3"));
        QList<int> quarenta;
        for (int k = 0; k < 40; ++k) {
            fator(201 + k, 1, 2, QStringLiteral("Fator nº %1").arg(k + 1));
            quarenta << 201 + k;
        }
        QList<CRelatorios*>& lista = j.dados()->relatorios()->lista;
        lista << novaAvaliacao(kGrafico, 1, QStringLiteral("Perfil gráfico"))
              << novaAvaliacao(kGraficoB, 1, QStringLiteral("Frontal gráfico"))
              << novaAvaliacao(kFatores3, 0, QStringLiteral("Análise de Steiner"), {101, 102, 103})
              << novaAvaliacao(kFatores40, 0, QStringLiteral("Análise longa"), quarenta);
        gravarApresentacao(QStringLiteral("Cefalo"), {{QStringLiteral("Vista & perfil"), {kGrafico, 999}},
                                                      {QStringLiteral("Medidas"), {kFatores3, kFatores40}}});
        gravarApresentacao(QStringLiteral("SoGraficos"),
                           {{QStringLiteral("Um"), {kGrafico}}, {QStringLiteral("Dois"), {kGraficoB}}});
        gravarApresentacao(QStringLiteral("SemAvaliacao"), {{QStringLiteral("Nada"), {999}}});
    }
    ~Cefalometria() {
        j.dados()->relatorios()->lista.clear();
        qDeleteAll(estudo().pontos->lista1);
        estudo().pontos->lista1.clear();
    }

    /// Clicks the add-analysis button with `marcar` checked in the dialog,
    /// which `botao` closes; returns the names the dialog listed. With
    /// `captura` the dialog is saved there as it shows before the click.
    QStringList gerar(const QStringList& marcar, const QString& botao, const QString& captura = QString()) {
        auto listadas = std::make_shared<QStringList>();
        r.roteiro.responderDialogo([=](QDialog* d) {
            if (!captura.isEmpty()) {
                QDir().mkpath(QFileInfo(captura).absolutePath());
                d->grab().save(captura);
            }
            auto* lista = d->findChild<QListWidget*>(QStringLiteral("lstAnalises"));
            if (!lista) return -1;
            for (int i = 0; i < lista->count(); ++i) {
                *listadas << lista->item(i)->text();
                lista->item(i)->setCheckState(marcar.contains(lista->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
            }
            auto* b = d->findChild<QPushButton*>(botao);
            if (!b) return -1;
            b->click();
            return d->result();
        });
        CFiltros3dWidget* painel = j.ui->widFiltros3d;
        j.ui->tabWidget->setCurrentWidget(j.ui->tabFiltros3d);
        painel->abrirAcordeon(false, false, true);
        QCoreApplication::processEvents();
        QTest::mouseClick(painel->ui->btnAdicionarAnalise, Qt::LeftButton);
        QCoreApplication::processEvents();
        return *listadas;
    }
    std::unique_ptr<CPaginaImpressao> documento(const char* nome) const {
        return carregarLayoutImpressao(pastaCaso + QLatin1Char('/') + QLatin1String(nome));
    }
};

}  // namespace

TEST(DocumentosCefalometria, GerarLaysOutBothDocumentsAndOpensThemInTheEditor) {
    Cefalometria t;
    const QStringList listadas = t.gerar({"Cefalo"}, QStringLiteral("btnGerar"));
    EXPECT_TRUE(listadas.contains(QStringLiteral("Cefalo")));
    // Both documents, graphs first, each handed to the editor for editing.
    ASSERT_EQ(t.pedidos.size(), 2);
    EXPECT_EQ(t.pedidos[0].action, QStringLiteral("editar"));
    EXPECT_EQ(t.pedidos[0].reportPath, t.pastaCaso + "/Cefalometria-Graficos.xml");
    EXPECT_EQ(t.pedidos[1].reportPath, t.pastaCaso + "/Cefalometria-Fatores.xml");
    for (const ReportEditorRequest& p : t.pedidos) {
        EXPECT_EQ(p.patientPath, t.pastaCaso);
        EXPECT_EQ(p.dataStore, t.j.dados());
        EXPECT_EQ(p.volume, &t.estudo());
    }
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/Documentos"));

    // The graph document: one page, header, the slide title, the capture
    // 145 units from the top; evaluation 999 is in no catalogue.
    const auto graficos = t.documento("Cefalometria-Graficos.xml");
    EXPECT_EQ(graficos->Largura, 210);
    EXPECT_EQ(graficos->Altura, 297);
    EXPECT_EQ(paginas(*graficos), 1);
    ASSERT_EQ(itens(*graficos, 14, 1).size(), 1);
    EXPECT_EQ(itens(*graficos, 14, 1)[0]->texto, caminhoDados(QStringLiteral("Impressao/Base/Cabecalho.rel.xml")));
    ASSERT_TRUE(textoEm(*graficos, QStringLiteral("Vista & perfil"), 1));
    const QList<const CDesenho*> imagens = itens(*graficos, 10, 1);
    ASSERT_EQ(imagens.size(), 1);
    EXPECT_EQ(imagens[0]->texto, t.pastaCaso + "/21.jpg");
    EXPECT_EQ(imagens[0]->y, 145);
    const QImage captura(t.pastaCaso + "/21.jpg");
    ASSERT_FALSE(captura.isNull());
    EXPECT_NEAR(imagens[0]->x2 - imagens[0]->x,
                captura.dotsPerMeterX() > 0 ? captura.width() * 4000.0 / captura.dotsPerMeterX() : captura.width(),
                1.0);

    // The factor document: the slide's two tables on its first page, the
    // 40-factor one going on to page 2 with title and heading repeated.
    const auto fatores = t.documento("Cefalometria-Fatores.xml");
    EXPECT_EQ(paginas(*fatores), 2);
    for (int pagina : {1, 2}) {
        SCOPED_TRACE(pagina);
        ASSERT_EQ(itens(*fatores, 14, pagina).size(), 1);
        const CDesenho* titulo = textoEm(*fatores, QStringLiteral("Medidas"), pagina);
        ASSERT_TRUE(titulo);
        EXPECT_EQ(titulo->y, 115);
    }
    const CDesenho* nome1 = textoEm(*fatores, QStringLiteral("Análise de Steiner"), 1);
    ASSERT_TRUE(nome1);
    EXPECT_EQ(QRectF(QPointF(nome1->x, nome1->y), QPointF(nome1->x2, nome1->y2)), QRectF(40, 150, 800, 24));
    EXPECT_EQ(nome1->cor, static_cast<int>(0xFF0000C8u));
    // The headings, 30 below the name (35 below its line), and their colours and styles.
    const struct {
        const char* texto;
        int x, largura;
        unsigned cor;
        const char* estilo;
    } colunas[] = {{"Fator", 40, 220, 0xFF000000u, "LV"},
                   {"Obtido", 260, 85, 0xFF000000u, "CV"},
                   {"Padrão", 345, 90, 0xFF0000C8u, "CV"},
                   {"Desvio", 435, 90, 0xFF0000C8u, "CV"},
                   {"Obs", 525, 210, 0xFF0000C8u, "CV"}};
    for (const auto& c : colunas) {
        SCOPED_TRACE(c.texto);
        const CDesenho* h = textoEm(*fatores, QString::fromUtf8(c.texto), 1);
        ASSERT_TRUE(h);
        EXPECT_EQ(QRectF(QPointF(h->x, h->y), QPointF(h->x2, h->y2)), QRectF(c.x, 180, c.largura, 22));
        EXPECT_EQ(h->cor, static_cast<int>(c.cor));
        EXPECT_EQ(h->estilo, QLatin1String(c.estilo));
    }
    // The rows: name and value from the factors, at column x + 4, shading
    // on the second row only of three.
    const CDesenho* linha1 = textoEm(*fatores, QStringLiteral("Distância 1-2"), 1);
    const CDesenho* linha2 = textoEm(*fatores, QStringLiteral("Altura & <1-3>"), 1);
    ASSERT_TRUE(linha1 && linha2);
    EXPECT_EQ(linha1->x, 44);
    EXPECT_EQ(linha1->y, 180 + 32 + 1);
    EXPECT_EQ(linha1->estilo, QStringLiteral("LV"));
    EXPECT_EQ(linha2->y, linha1->y + 32);
    int valores = 0;
    for (const CDesenho* d : itens(*fatores, 7, 1))
        if (d->x == 264 && (d->y == linha1->y || d->y == linha2->y || d->y == linha2->y + 32)) {
            EXPECT_EQ(d->estilo, QStringLiteral("CV"));
            valores += d->texto.startsWith(QLatin1String("5")) || d->texto.startsWith(QLatin1String("12")) ||
                       d->texto.startsWith(QLatin1String("13"));
        }
    EXPECT_EQ(valores, 3);
    QList<const CDesenho*> sombras = itens(*fatores, 5, 1);
    ASSERT_FALSE(sombras.isEmpty());
    EXPECT_EQ(QRectF(QPointF(sombras[0]->x, sombras[0]->y), QPointF(sombras[0]->x2, sombras[0]->y2)),
              QRectF(40, linha2->y - 1, 695, 32));
    EXPECT_EQ(sombras[0]->corFundo, static_cast<int>(0xFFEEEEEEu));
    EXPECT_EQ(sombras[0]->cor, static_cast<int>(0xFFEEEEEEu));
    EXPECT_EQ(sombras[0]->espessura, 1);
    // The second table starts 20 units below the first one's last row.
    const CDesenho* nome2 = textoEm(*fatores, QStringLiteral("Análise longa"), 1);
    ASSERT_TRUE(nome2);
    EXPECT_EQ(nome2->y, (linha2->y - 1) + 32 + 32 + 20 + 5);
    // Page 1 holds as many rows as fit above 1108; the rest go on page 2
    // under the repeated name and heading, shading still on the odd rows.
    const int primeiraLinha = nome2->y - 5 + 35 + 32;
    int noUm = 0;
    for (int k = 1; k <= 40; ++k) noUm += textoEm(*fatores, QStringLiteral("Fator nº %1").arg(k), 1) != nullptr;
    EXPECT_EQ(noUm, (1108 - 32 - primeiraLinha) / 32 + 1);
    for (int k = noUm + 1; k <= 40; ++k) EXPECT_TRUE(textoEm(*fatores, QStringLiteral("Fator nº %1").arg(k), 2)) << k;
    ASSERT_TRUE(textoEm(*fatores, QStringLiteral("Análise longa"), 2));
    EXPECT_EQ(textoEm(*fatores, QStringLiteral("Análise longa"), 2)->y, 150);
    EXPECT_TRUE(textoEm(*fatores, QStringLiteral("Fator"), 2));
    const CDesenho* seguinte = textoEm(*fatores, QStringLiteral("Fator nº %1").arg(noUm + 1), 2);
    ASSERT_TRUE(seguinte);
    EXPECT_EQ(seguinte->y, 145 + 35 + 32 + 1);
    // Row i shaded exactly when i is odd, counted over the whole table.
    int sombreadas = 0;
    for (int pagina : {1, 2}) sombreadas += itens(*fatores, 5, pagina).size();
    EXPECT_EQ(sombreadas, 1 + 20);
    for (const CDesenho* d : fatores->desenhos)
        EXPECT_LE(d->y2, 1108 + 1) << d->texto.toStdString() << " page " << d->Fase;
}

TEST(DocumentosCefalometria, GerarPdfWritesBothPdfsIntoTheDocumentsFolder) {
    Cefalometria t;
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/captures");
    t.gerar({"Cefalo"}, QStringLiteral("btnGerarPdf"), capturas + QStringLiteral("/cefalometria-dialogo-pt.png"));
    // No editor: the PDFs of both kinds in the case's documents folder, with
    // the pages the layouts hold.
    EXPECT_TRUE(t.pedidos.isEmpty());
    const QString pdfGraficos = t.pastaCaso + "/Documentos/Cefalometria-Graficos.pdf";
    const QString pdfFatores = t.pastaCaso + "/Documentos/Cefalometria-Fatores.pdf";
    EXPECT_EQ(paginasPdf(pdfGraficos), paginas(*t.documento("Cefalometria-Graficos.xml")));
    EXPECT_EQ(paginasPdf(pdfGraficos), 1);
    EXPECT_EQ(paginasPdf(pdfFatores), 2);
    EXPECT_TRUE(QDir(t.pastaCaso + "/Documentos")
                    .entryList({QStringLiteral("*.tmp*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());

    // The texts stay text: the header, the titles, the five headings, the
    // factor names with their accents and the values.
    const QString graficos = saidaDe(QStringLiteral("pdftotext"), {pdfGraficos, QStringLiteral("-")});
    EXPECT_TRUE(graficos.contains(QStringLiteral("Vista & perfil"))) << graficos.toStdString();
    EXPECT_TRUE(graficos.contains(QStringLiteral("Clínica do cabeçalho"))) << graficos.toStdString();
    const QString fatores = saidaDe(QStringLiteral("pdftotext"), {pdfFatores, QStringLiteral("-")});
    for (const char* texto :
         {"Medidas", "Análise de Steiner", "Análise longa", "Fator", "Obtido", "Padrão", "Desvio", "Obs",
          "Distância 1-2", "Altura & <1-3>", "Ângulo 2-3", "Fator nº 1", "Fator nº 40", "Clínica do cabeçalho"})
        EXPECT_TRUE(fatores.contains(QString::fromUtf8(texto))) << texto << "\n" << fatores.toStdString();
    for (const char* valor : {"5", "12", "13"})
        EXPECT_TRUE(fatores.contains(QRegularExpression(QStringLiteral("(^|\\s)%1([.,]\\d+)?(\\s|$)").arg(valor))))
            << valor;
    // The 40-factor table goes on to page 2 under its repeated heading.
    const QString pagina2 = saidaDe(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-f"), QStringLiteral("2"), pdfFatores, QStringLiteral("-")});
    EXPECT_TRUE(pagina2.contains(QStringLiteral("Análise longa")) && pagina2.contains(QStringLiteral("Obtido")) &&
                pagina2.contains(QStringLiteral("Fator nº 40")))
        << pagina2.toStdString();

    // Drawn: the capture starts 145 units from the top of its page, and
    // the second row of a table is shaded while the first is not.
    const QImage pg = paginaPdf(pdfGraficos, 1, capturas + QStringLiteral("/cefalometria-graficos"));
    // (pdftoppm rounds the page up to whole pixels)
    ASSERT_EQ(pg.width(), 840);
    ASSERT_NEAR(pg.height(), 1188, 1);
    const auto docGraficos = t.documento("Cefalometria-Graficos.xml");
    const auto imagem = itens(*docGraficos, 10, 1);
    ASSERT_EQ(imagem.size(), 1);
    const QImage captura = QImage(t.pastaCaso + "/21.jpg").convertToFormat(QImage::Format_RGB32);
    const int cx = static_cast<int>((imagem[0]->x + imagem[0]->x2) / 2);
    // The page's column through the capture's middle matches the capture's
    // own middle column over the box the layout gives it, from row 145 on;
    // above it lies the title's white band.
    const CDesenho& caixa = *imagem[0];
    ASSERT_EQ(caixa.y, 145);
    ASSERT_GT(caixa.y2, caixa.y + 20);
    int iguais = 0, linhas = 0;
    for (int y = 150; y < std::min(1180.0, caixa.y2) - 3; y += 7, ++linhas) {
        const int linhaCaptura = static_cast<int>((y + 0.5 - caixa.y) * captura.height() / (caixa.y2 - caixa.y));
        const QColor a = pg.pixelColor(cx, y), b = captura.pixelColor(captura.width() / 2, linhaCaptura);
        iguais += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    }
    EXPECT_GT(linhas, 5);
    EXPECT_GE(iguais, linhas * 8 / 10) << iguais << " of " << linhas;
    EXPECT_EQ(pg.pixelColor(cx, 140), QColor(Qt::white));

    const QImage pf = paginaPdf(pdfFatores, 1, capturas + QStringLiteral("/cefalometria-fatores"));
    const auto doc = t.documento("Cefalometria-Fatores.xml");
    const CDesenho* linha1 = textoEm(*doc, QStringLiteral("Distância 1-2"), 1);
    ASSERT_TRUE(linha1);
    // Column 700 lies in the empty remarks column; the rows' middles.
    const int y1 = static_cast<int>(linha1->y) + 15, y2 = y1 + 32;
    EXPECT_EQ(pf.pixelColor(700, y1), QColor(Qt::white));
    EXPECT_LT(std::abs(pf.pixelColor(700, y2).red() - 0xEE), 6) << pf.pixelColor(700, y2).name().toStdString();

    // Only graph evaluations: only the graph PDF, and success.
    QDir(t.pastaCaso + "/Documentos").removeRecursively();
    LayoutRelatorioAnalise construtor(&t.estudo());
    EXPECT_TRUE(construtor.gerarPdf({QStringLiteral("SoGraficos")}, true, false));
    EXPECT_EQ(paginasPdf(pdfGraficos), 2);
    EXPECT_FALSE(QFileInfo::exists(pdfFatores));
    // No kind wanted: nothing.
    QDir(t.pastaCaso + "/Documentos").removeRecursively();
    EXPECT_FALSE(construtor.gerarPdf({QStringLiteral("SoGraficos")}, false, false));
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/Documentos"));
}

TEST(DocumentosCefalometria, APdfThatCannotBeWrittenIsToldOnce) {
    Cefalometria t;
    // The documents folder cannot be made: a file holds its name.
    gravarArquivo(t.pastaCaso + "/Documentos", "ocupado");
    const int antes = t.r.roteiro.mostradas.size();
    t.gerar({"Cefalo"}, QStringLiteral("btnGerarPdf"));
    ASSERT_EQ(t.r.roteiro.mostradas.size(), antes + 1);
    const QString aviso = t.r.roteiro.mostradas.last().texto;
    EXPECT_TRUE(aviso.contains(QStringLiteral("Cefalometria-Graficos.pdf"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Cefalometria-Fatores.pdf"))) << aviso.toStdString();
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog()).contains("Cefalometria-Fatores.pdf"));
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/Documentos"), QByteArray("ocupado"));
}

TEST(DocumentosCefalometria, AFailedCaptureLeavesItsPageOut) {
    Cefalometria t;
    // The capture of evaluation 21 cannot be written: its name is a folder.
    QDir().mkpath(t.pastaCaso + "/21.jpg/ocupado");
    LayoutRelatorioAnalise construtor(&t.estudo());
    EXPECT_TRUE(construtor.gerarDocumentos({QStringLiteral("SoGraficos")}, true, false));
    const auto graficos = t.documento("Cefalometria-Graficos.xml");
    EXPECT_EQ(paginas(*graficos), 1);
    EXPECT_TRUE(textoEm(*graficos, QStringLiteral("Dois"), 1));
    EXPECT_FALSE(textoEm(*graficos, QStringLiteral("Um"), 1));
    // And when no capture succeeds, no document and no editor request.
    // (the first build wrote 22's capture: a folder takes its place)
    QFile::remove(t.pastaCaso + "/22.jpg");
    QDir().mkpath(t.pastaCaso + "/22.jpg/ocupado");
    t.pedidos.clear();
    EXPECT_FALSE(construtor.gerarDocumentos({QStringLiteral("SoGraficos")}, true, false));
    EXPECT_TRUE(t.pedidos.isEmpty());
}

TEST(DocumentosCefalometria, PresentationsWithoutKnownEvaluationsBuildNothing) {
    Cefalometria t;
    for (const QStringList& marcadas : {QStringList{}, QStringList{"SemAvaliacao"}}) {
        t.gerar(marcadas, QStringLiteral("btnGerarPdf"));
        EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/Documentos"));
        EXPECT_TRUE(t.pedidos.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/Cefalometria-Graficos.xml"));
        EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/Cefalometria-Fatores.xml"));
    }
    EXPECT_EQ(t.estudo().analisesSelecionadas, QStringList{"SemAvaliacao"});
}

TEST(DocumentosCefalometria, InEnglishTheDocumentsComeOutTheSame) {
    Cefalometria t("en-US");
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/captures");
    const QStringList listadas =
        t.gerar({"Cefalo"}, QStringLiteral("btnGerarPdf"), capturas + QStringLiteral("/cefalometria-dialogo-en.png"));
    EXPECT_TRUE(listadas.contains(QStringLiteral("Cefalo")));
    const QString pdf = t.pastaCaso + "/Documentos/Cefalometria-Fatores.pdf";
    EXPECT_EQ(paginasPdf(pdf), 2);
    // The factor names are the catalogue's whatever the language.
    EXPECT_TRUE(
        saidaDe(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Fator nº 40")));
    EXPECT_FALSE(paginaPdf(pdf, 1, capturas + QStringLiteral("/cefalometria-fatores-en")).isNull());
}
