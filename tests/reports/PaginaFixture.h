#pragma once
// The fixture page with every object kind: pictures placed by each letter,
// cropped, mirrored, rotated, shown from a preview and missing; labels that
// must leave their lines; a stamp; the page header and the page itself as
// sub-reports. Written into `base` with its pictures, so that it can be
// drawn as a patient's report.

#include "ApoioRelatorios.h"

#include "reports/ImagemDesenho.h"
#include "reports/RelatorioQUZ.h"

namespace ozra::teste {

struct PaginaFixture {
    QString base;     ///< the patient folder
    QString arquivo;  ///< the page's own file
    std::unique_ptr<CPaginaImpressao> documento;
    int indiceLinha = -1;   ///< the line (kind 2)
    int indiceQuadro = -1;  ///< the dashed frame (kind 5)
};

inline CDesenho* acrescentar(CPaginaImpressao& d, CDesenho* o) {
    d.desenhos << o;
    return o;
}

inline PaginaFixture montarPaginaFixture(const QString& base) {
    PaginaFixture f;
    f.base = base;
    QDir().mkpath(base + QStringLiteral("/Imagens"));
    const auto imagem = [&](const QString& nome, int w, int h) {
        return gravarImagem(base + QStringLiteral("/Imagens/") + nome, quadrantes(w, h));
    };
    imagem(QStringLiteral("n.png"), 80, 60);
    imagem(QStringLiteral("q.png"), 160, 120);
    // The stamps' folder.
    const QString carimbos = base + QStringLiteral("/carimbos");
    gravarImagem(carimbos + QStringLiteral("/aprovado.png"), quadrantes(60, 30));
    configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoCarimbo"), carimbos, false);
    // The header: the patient's name and a rule, 210 x 30 mm.
    {
        CPaginaImpressao cabecalho;
        cabecalho.Largura = 210;
        cabecalho.Altura = 30;
        CDesenho* t = acrescentar(cabecalho, objeto(7, 10, 10, 830, 60, QStringLiteral("Paciente: =Nome")));
        t->tamanhoFonte = 28;
        t->negrito = true;
        t->cor = static_cast<std::int32_t>(0xFFFFD040u);
        acrescentar(cabecalho, objeto(2, 10, 100, 830, 100))->espessura = 3;
        EXPECT_TRUE(salvarRelatorioQUZ(&cabecalho, base + QStringLiteral("/Cabecalho.rel.xml")));
    }

    auto d = std::make_unique<CPaginaImpressao>();
    CPaginaImpressao& p = *d;
    p.Resolucao = 101;
    acrescentar(p, objeto(14, 20, 20, 820, 140, QStringLiteral("Cabecalho")));

    // Row 2: placement letters N, E, P and fit.
    const struct {
        const char* estilo;
        const char* arquivo;
        double x;
        double ampliacao;
    } colocacoes[] = {{"N", "n.png", 20, 0}, {"E", "q.png", 220, 0}, {"P", "q.png", 420, -20}, {"A", "q.png", 620, 0}};
    for (const auto& c : colocacoes) {
        CDesenho* o = acrescentar(
            p, objeto(10, c.x, 160, c.x + 200, 300, QStringLiteral("[avulsas]\\Imagens\\") + QLatin1String(c.arquivo)));
        o->estiloImagem = QLatin1String(c.estilo);
        o->ampliacao = c.ampliacao;
        acrescentar(p, objeto(5, c.x, 160, c.x + 200, 300))->cor = static_cast<std::int32_t>(0xFF606060u);
    }
    // Row 3: crop with pan, mirror, rotation, preview, missing.
    const auto linha3 = [&](double x, const QString& texto) {
        CDesenho* o = acrescentar(p, objeto(10, x, 320, x + 150, 460, texto));
        o->estiloImagem = QStringLiteral("P");
        return o;
    };
    CDesenho* corte = linha3(20, QStringLiteral("[avulsas]/Imagens/q.png"));
    corte->corteX = 10;
    corte->corteX2 = 60;
    corte->corteY = 0;
    corte->corteY2 = 100;
    corte->panX = 20;
    linha3(185, QStringLiteral("[avulsas]/Imagens/q.png"))->espelharHorizontal = true;
    linha3(350, QStringLiteral("[avulsas]/Imagens/q.png"))->giro = 7;
    CDesenho* previa = linha3(515, QStringLiteral("[avulsas]/Imagens/axi_1.jpg"));
    previa->previewImagemB64 = pngBase64(quadrantes(90, 60));
    linha3(680, QStringLiteral("[avulsas]/Imagens/perdida.jpg"));

    // Row 4: stroke, line, measurement, arrows.
    CDesenho* traco = acrescentar(p, objeto(1, 20, 480, 160, 640));
    for (const auto& s : {QLineF(20, 480, 90, 620), QLineF(90, 620, 160, 500)}) {
        CDesenho ponto;
        ponto.x = s.x1();
        ponto.y = s.y1();
        ponto.x2 = s.x2();
        ponto.y2 = s.y2();
        traco->filhos.push_back(ponto);
    }
    traco->espessura = 3;
    f.indiceLinha = p.desenhos.size();
    acrescentar(p, objeto(2, 190, 480, 330, 640))->cor = static_cast<std::int32_t>(0xFFFF8000u);
    CDesenho* medida = acrescentar(p, objeto(3, 360, 560, 500, 560, QStringLiteral("12,5 mm")));
    medida->medTextoOffsetX = -30;
    medida->medTextoOffsetY = 8;  // over the line: pushed off it
    medida->espessura = 2;
    CDesenho* seta = acrescentar(p, objeto(4, 540, 500, 640, 620, QStringLiteral("Canal")));
    seta->medTextoOffsetX = -20;
    seta->medTextoOffsetY = 30;
    CDesenho* seta3 = acrescentar(p, objeto(16, 680, 620, 800, 620, QStringLiteral("Forame")));
    CDesenho meio;
    meio.x = 720;
    meio.y = 500;
    seta3->filhos.push_back(meio);
    seta3->medTextoOffsetX = -20;
    seta3->medTextoOffsetY = 10;

    // Row 5: frame, ellipse, text, caries, X.
    f.indiceQuadro = p.desenhos.size();
    CDesenho* quadro = acrescentar(p, objeto(5, 20, 660, 170, 800));
    quadro->estilo = QStringLiteral("d");
    quadro->corFundo = static_cast<std::int32_t>(0x804060C0u);
    quadro->espessura = 2;
    acrescentar(p, objeto(6, 190, 660, 340, 800))->corFundo = static_cast<std::int32_t>(0xFF30A030u);
    CDesenho* texto = acrescentar(p, objeto(7, 360, 660, 560, 800, QStringLiteral("Centro =Nome")));
    texto->estilo = QStringLiteral("CV");
    texto->tamanhoFonte = 20;
    texto->corFundo = static_cast<std::int32_t>(0xFF203040u);
    acrescentar(p, objeto(8, 600, 700, 660, 780))->cor = static_cast<std::int32_t>(0xFFE04040u);
    acrescentar(p, objeto(11, 690, 670, 820, 790));

    // Row 6: curve, reference, stamp, kinds 0 and 13, an automatic line.
    CDesenho* curva = acrescentar(p, objeto(12, 20, 820, 180, 980));
    for (const QPointF& q : {QPointF(20, 960), QPointF(60, 830), QPointF(120, 950), QPointF(180, 840)}) {
        CDesenho ponto;
        ponto.x = q.x();
        ponto.y = q.y();
        curva->filhos.push_back(ponto);
    }
    CDesenho* referencia = acrescentar(p, objeto(9, 260, 900, 260, 900, QStringLiteral("N")));
    referencia->tamanhoFonte = 24;
    CDesenho* carimbo = acrescentar(p, objeto(9, 330, 840, 450, 960));
    carimbo->tag = QStringLiteral("OZ_TEMPLATE_POS_B64=\naprovado");
    carimbo->cor = static_cast<std::int32_t>(0x80FFFFFFu);
    acrescentar(p, objeto(9, 520, 900, 520, 900, QStringLiteral("sem carimbo")))->tag = QStringLiteral("../aprovado");
    acrescentar(p, objeto(0, 600, 840, 680, 960));
    acrescentar(p, objeto(13, 700, 840, 820, 960));
    CDesenho* automatica = acrescentar(p, objeto(2, 600, 970, 820, 850));
    automatica->grupoVisivel = QStringLiteral("Auto");
    automatica->espessura = 4;

    // Row 7: the page inside itself, and a long wrapped text.
    acrescentar(p, objeto(14, 20, 1000, 140, 1170, QStringLiteral("pagina")));
    CDesenho* longo =
        acrescentar(p, objeto(7, 180, 1000, 820, 1170,
                              QStringLiteral("Achados: imagem hipodensa periapical no dente 36, compativel com lesao "
                                             "inflamatoria cronica; canal mandibular preservado.")));
    longo->tamanhoFonte = 16;
    longo->fonte = QStringLiteral("DejaVu Serif");
    longo->estilo = QStringLiteral("R");

    f.arquivo = base + QStringLiteral("/pagina.rel.xml");
    EXPECT_TRUE(salvarRelatorioQUZ(&p, f.arquivo));
    p.pastaAvulsas = base;
    f.documento = std::move(d);
    return f;
}

}  // namespace ozra::teste
