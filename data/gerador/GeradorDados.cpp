// Writes the binary part of the program's shipped data folder with the
// program's own record writers, then the manifest of the whole folder:
//
//   ozra_gerar_dados <folder>
//
// The folder already holds the committed text files (filters, reference
// plan, protocols). Written here:
// - "filtros/Default/": the 2D presets for standard, sharp and smooth
//   reading (".f2d" for the preset tree, ".pst" window/level, ".srp"
//   sharpen, ".bar" blooming-artifact window);
// - "Pontos/", "Fatores/", "FatoresNormalidade/", "Relatorios/": the
//   landmark catalogue and Steiner's analysis with its normal values, and
//   "normalidades.json", their export;
// - "implantes/Generico/<line>/": the generic implant library as STL;
// - "Impressao/": the A4 report template "Laudo" (its ".rel" and ".rel.xml",
//   the same document, and its 96-dpi ".jpg" preview) with the page header
//   "Impressao/Base/Cabecalho.rel.xml" as a sub-report;
// - "descricoes.json" and "regioes.json": a small generic findings
//   catalogue, so that a fresh install has findings to search and dictate
//   (common radiographic findings with references and synonyms; the FDI
//   teeth, permanent and deciduous, the arches and the quadrants).
// Every text a user reads in these catalogues and in the template is
// written in Portuguese in the folder itself and in English in its
// "idiomas/en-us/" copy of the same files, which an English install takes
// in their place (app/DadosDistribuidos.h); ids, references, abbreviations
// and the values records are matched by stay the same in both.
//
// Norms (means and deviations) of Steiner's analysis: SNA 82 +- 2,
// SNB 80 +- 2, ANB 2 +- 2, SN-GoGn 32 +- 5, SN-Ocl 14 +- 4 (degrees),
// U1.NA 22 +- 5 degrees and 4 +- 2 mm, L1.NB 25 +- 5 degrees and 4 +- 2 mm,
// interincisal angle 131 +- 6 degrees (means from C. C. Steiner,
// "Cephalometrics for you and me", Am J Orthod 1953;39:729-755; the
// deviations as textbook tables of the analysis give them).

#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "reports/DesenharRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CDescricao.h"
#include "stores/CDesenho.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CFiltroPreset.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPontoCalculado.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/FatorNormalidade.h"
#include "stores/Ponto.h"
#include "stores/RelatorioDetalhe.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

bool g_ok = true;

void falha(const QString& texto) {
    std::fprintf(stderr, "ozra_gerar_dados: %s\n", qPrintable(texto));
    g_ok = false;
}

/// Copies text into a fixed NUL-terminated field, cut to fit.
void campo(char* destino, std::size_t largura, const QByteArray& texto) {
    std::memset(destino, 0, largura);
    std::memcpy(destino, texto.constData(), std::min<std::size_t>(largura - 1, texto.size()));
}
template <std::size_t N>
void utf8(char (&destino)[N], const QString& texto) {
    campo(destino, N, texto.toUtf8());
}
template <std::size_t N>
void latin1(char (&destino)[N], const QString& texto) {
    campo(destino, N, texto.toLatin1());
}

// --- 2D presets ---------------------------------------------------------------

struct Leitura {
    const char* nome;
    double janela, nivel;
    int nitidez;
    double raio;
    double espessuraMpr, espessuraPan, espessuraCortes;
};

ParametrosImagem2d bloco(const Leitura& l, double espessura) {
    ParametrosImagem2d b;
    b.sharpen = l.nitidez;
    b.raio = l.raio;
    b.window = l.janela;
    b.level = l.nivel;
    b.ambiente = 1;
    b.difuso = 0;
    b.opacidade = 1;
    b.thickness = espessura;
    return b;
}

void gravarPreset(const QString& caminho, const ParametrosImagem2d& mpr, const ParametrosImagem2d& pan,
                  const ParametrosImagem2d& cortes) {
    CFiltroPreset p;
    p.mpr2d = mpr;
    p.pan2d = pan;
    p.cortes2d = cortes;
    if (!p.salvar(caminho)) falha(QStringLiteral("preset nao gravado: ") + caminho);
}

void gerarPresets2d(const QString& pasta) {
    // CBCT grey values run from -1000 (air) to about 3000 (enamel, metal).
    const Leitura leituras[] = {
        {"Padrao", 4000, 1000, 20, 110, 0, 10, 1},
        {"Nitido", 3500, 1100, 60, 150, 0, 5, 0.5},
        {"Suave", 4500, 1000, 0, 0, 1, 15, 2},
    };
    const QString d = pasta + QStringLiteral("/filtros/Default/");
    QDir().mkpath(d);
    for (const Leitura& l : leituras) {
        const QString nome = QString::fromLatin1(l.nome);
        gravarPreset(d + nome + ".f2d", bloco(l, l.espessuraMpr), bloco(l, l.espessuraPan),
                     bloco(l, l.espessuraCortes));
        // The window/level and sharpen lists take only part of a preset.
        const ParametrosImagem2d b = bloco(l, 0);
        gravarPreset(d + nome + ".pst", b, b, b);
        gravarPreset(d + nome + ".srp", b, b, b);
    }
    // A wide, high window that keeps the bloom around metal and enamel apart.
    const Leitura artefato{"Artefato", 6000, 2000, 0, 0, 0, 0, 0};
    const ParametrosImagem2d b = bloco(artefato, 0);
    gravarPreset(d + "Artefato.bar", b, b, b);
}

// --- landmarks and Steiner's analysis -------------------------------------------

enum IdPonto { S = 1, N, A, B, Pog, Gn, Me, Go, Is, Ais, Ii, Aii, Mol, Inc };

/// A text of the catalogues in the language being written.
struct Texto {
    const char* pt;
    const char* en;
    QString em(bool portugues) const { return QString::fromUtf8(portugues ? pt : en); }
};

struct DefPonto {
    int id;
    Texto nome;
    const char* sigla;
    Texto descricao;
};

void gerarPontos(bool portugues) {
    const DefPonto pontos[] = {
        {S, {"Sela", "Sella"}, "S", {"Centro da sela turcica", "Centre of the sella turcica"}},
        {N,
         {"N\xc3\xa1sio", "Nasion"},
         "N",
         {"Ponto mais anterior da sutura frontonasal", "Most anterior point of the frontonasal suture"}},
        {A,
         {"Ponto A", "Point A"},
         "A",
         {"Ponto mais profundo da concavidade anterior da maxila (subespinhal)",
          "Deepest point of the anterior concavity of the maxilla (subspinale)"}},
        {B,
         {"Ponto B", "Point B"},
         "B",
         {"Ponto mais profundo da concavidade anterior da mand\xc3\xad"
          "bula (supramentoniano)",
          "Deepest point of the anterior concavity of the mandible (supramentale)"}},
        {Pog,
         {"Pog\xc3\xb4nio", "Pogonion"},
         "Pog",
         {"Ponto mais anterior do mento", "Most anterior point of the chin"}},
        {Gn,
         {"Gn\xc3\xa1tio", "Gnathion"},
         "Gn",
         {"Ponto entre o pog\xc3\xb4nio e o mento no contorno da s\xc3\xadnfise",
          "Point between pogonion and menton on the outline of the symphysis"}},
        {Me, {"Mento", "Menton"}, "Me", {"Ponto mais inferior da s\xc3\xadnfise", "Lowest point of the symphysis"}},
        {Go,
         {"G\xc3\xb4nio", "Gonion"},
         "Go",
         {"Ponto do \xc3\xa2ngulo da mand\xc3\xad"
          "bula",
          "Point of the angle of the mandible"}},
        {Is,
         {"Incisal superior", "Upper incisal"},
         "Is",
         {"Borda incisal do incisivo central superior", "Incisal edge of the upper central incisor"}},
        {Ais,
         {"\xc3\x81pice incisivo superior", "Upper incisor apex"},
         "Ais",
         {"\xc3\x81pice da raiz do incisivo central superior", "Root apex of the upper central incisor"}},
        {Ii,
         {"Incisal inferior", "Lower incisal"},
         "Ii",
         {"Borda incisal do incisivo central inferior", "Incisal edge of the lower central incisor"}},
        {Aii,
         {"\xc3\x81pice incisivo inferior", "Lower incisor apex"},
         "Aii",
         {"\xc3\x81pice da raiz do incisivo central inferior", "Root apex of the lower central incisor"}},
        {Mol,
         {"Oclusal molar", "Molar occlusal"},
         "Mol",
         {"Ponto m\xc3\xa9"
          "dio da oclus\xc3\xa3o dos primeiros molares",
          "Midpoint of the occlusion of the first molars"}},
    };
    int sequencia = 1;
    for (const DefPonto& d : pontos) {
        Ponto p;
        p.id = d.id;
        utf8(p.nome, d.nome.em(portugues));
        utf8(p.sigla, QString::fromUtf8(d.sigla));
        utf8(p.descricao, d.descricao.em(portugues));
        p.sequencia = sequencia++;
        p.tipo = 0;
        p.grupo = 2;  // "cef"
        p.cor = CorBinaria::deQColor(QColor(255, 200, 0));
        const QString arquivo = QStringLiteral("%1.pto").arg(d.id);
        if (!CPontosPST::salvarPonto(arquivo, p, true) ||
            !CPontosPST::exportarXml(QStringLiteral("%1.xml").arg(d.id), p, true))
            falha(QStringLiteral("ponto nao gravado: ") + arquivo);
    }
    // The occlusal plane's front point: the middle of the incisal edges.
    Ponto m;
    m.id = Inc;
    utf8(m.nome, Texto{"Oclusal incisivos", "Incisor occlusal"}.em(portugues));
    utf8(m.sigla, QStringLiteral("OcI"));
    utf8(m.descricao, Texto{"Ponto m\xc3\xa9"
                            "dio entre as bordas incisais superior e inferior",
                            "Midpoint between the upper and lower incisal edges"}
                          .em(portugues));
    m.sequencia = sequencia;
    m.tipo = 1;
    m.tipoCalculo = 1;  // midpoint
    m.pontoF1 = Is;
    m.pontoF2 = Ii;
    m.grupo = 2;
    m.cor = CorBinaria::deQColor(QColor(0, 0, 255));
    if (!CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(Inc), m, true) ||
        !CPontosPST::exportarXml(QStringLiteral("%1.xml").arg(Inc), m, true))
        falha(QStringLiteral("ponto calculado nao gravado"));
}

struct DefFator {
    int id;
    const char* nome;
    const char* nomeeng;
    int tipoCalculo;
    int p1, p2, p3, p4;
    int f1, f2;
    bool direcaoX;
    double media, desvio;  ///< 0, 0: a line, no normal values
};

// Kinds: 0 line; 4 point-to-line distance; 9 difference of two factors
// (signed with consideraDirecaoX); 31 angle between the vectors P1-P2 and
// P3-P4; 36 180 degrees less the angle between P1-P2 and P2-P3, which is the
// angle at P2.
const DefFator kFatores[] = {
    {1, "Linha SN", "SN line", 0, S, N, 0, 0, 0, 0, false, 0, 0},
    {2, "Linha NA", "NA line", 0, N, A, 0, 0, 0, 0, false, 0, 0},
    {3, "Linha NB", "NB line", 0, N, B, 0, 0, 0, 0, false, 0, 0},
    {4, "Plano mandibular GoGn", "Mandibular plane GoGn", 0, Go, Gn, 0, 0, 0, 0, false, 0, 0},
    {5, "Plano oclusal", "Occlusal plane", 0, Inc, Mol, 0, 0, 0, 0, false, 0, 0},
    // The angle at N between N-S and N-A (N-B): kind 31, which the
    // analysis table shows with its value.
    {10, "SNA", "SNA", 31, N, S, N, A, 0, 0, false, 82, 2},
    {11, "SNB", "SNB", 31, N, S, N, B, 0, 0, false, 80, 2},
    {12, "ANB", "ANB", 9, 0, 0, 0, 0, 10, 11, true, 2, 2},
    {13, "SN-GoGn", "SN-GoGn", 31, N, S, Gn, Go, 0, 0, false, 32, 5},
    {14, "SN-Plano oclusal", "SN-Occlusal plane", 31, N, S, Inc, Mol, 0, 0, false, 14, 4},
    {15, "1.NA (graus)", "U1.NA (degrees)", 31, Is, Ais, A, N, 0, 0, false, 22, 5},
    {16, "1-NA (mm)", "U1-NA (mm)", 4, Is, 0, 0, 0, 2, 0, false, 4, 2},
    {17, "1.NB (graus)", "L1.NB (degrees)", 31, Ii, Aii, B, N, 0, 0, false, 25, 5},
    {18, "1-NB (mm)", "L1-NB (mm)", 4, Ii, 0, 0, 0, 3, 0, false, 4, 2},
    {19, "Angulo interincisal", "Interincisal angle", 31, Is, Ais, Ii, Aii, 0, 0, false, 131, 6},
};

/// A factor's name in the language being written.
QString nomeFator(const DefFator& d, bool portugues) {
    return QString::fromLatin1(portugues ? d.nome : d.nomeeng);
}

void gerarFatores(bool portugues) {
    int sequencia = 1;
    for (const DefFator& d : kFatores) {
        CPontoCalculado f;
        f.id = d.id;
        latin1(f.nome, nomeFator(d, portugues));
        latin1(f.nomeeng, QString::fromLatin1(d.nomeeng));
        f.sequencia = sequencia++;
        f.tipoCalculo = d.tipoCalculo;
        f.tipo = d.tipoCalculo == 0 ? 1 : 0;  // lines are charts
        f.ponto1 = d.p1;
        f.ponto2 = d.p2;
        f.ponto3 = d.p3;
        f.ponto4 = d.p4;
        f.fator1 = d.f1;
        f.fator2 = d.f2;
        f.consideraDirecaoX = d.direcaoX;
        f.espessura = 2;
        f.cor = CorBinaria::deQColor(QColor(0, 160, 255));
        f.traduzir = 'S';
        const QString arquivo = QStringLiteral("%1.ftr").arg(d.id);
        if (!ozra::registros::gravarArquivoRegistro(caminhoDadosSe(QStringLiteral("Fatores/"), arquivo, true),
                                                    f.paraBytes(), true))
            falha(QStringLiteral("fator nao gravado: ") + arquivo);
    }
}

void gerarNormalidades(bool portugues) {
    struct Faixa {
        Texto descricao;
        QColor cor;
        double de, ate;  ///< in deviations from the mean
    };
    const Faixa faixas[] = {
        {{"Abaixo do normal", "Below normal"}, QColor(0, 90, 255), -1e4, -1},
        {{"Normal", "Normal"}, QColor(0, 170, 0), -1, 1},
        {{"Acima do normal", "Above normal"}, QColor(230, 0, 0), 1, 1e4},
    };
    int id = 1;
    for (const DefFator& d : kFatores) {
        if (d.desvio == 0) continue;
        // Steiner's norms hold for both sexes; the third set, with no sex,
        // serves a case whose sex is not filled in. The sex is a value the
        // analysis matches a case by (its first letter) and the editor
        // offers as it stands: the same in both languages.
        for (const char* sexo : {"Masculino", "Feminino", ""})
            for (const Faixa& fx : faixas) {
                FatorNormalidade n;
                n.id = id;
                n.fator = d.id;
                utf8(n.sexo, QString::fromLatin1(sexo));
                n.tabela = 0;
                n.raca = 0;
                n.cor = CorBinaria::deQColor(fx.cor);
                utf8(n.descricao, fx.descricao.em(portugues));
                n.idadeInicio = 0;
                n.idadeFim = 150;
                n.valorInicio = std::max(-1e4, d.media + fx.de * d.desvio);
                n.valorFim = std::min(1e4, d.media + fx.ate * d.desvio);
                utf8(n.normal, QString::number(d.media));
                utf8(n.variacao, QString::number(d.desvio));
                n.codigo = id;
                const QString arquivo = QStringLiteral("%1.ftn").arg(id);
                if (!ozra::registros::gravarArquivoRegistro(
                        caminhoDadosSe(QStringLiteral("FatoresNormalidade/"), arquivo, true), n.paraBytes(), true))
                    falha(QStringLiteral("normalidade nao gravada: ") + arquivo);
                ++id;
            }
    }
}

void gerarAnalise(bool portugues) {
    CRelatorios r;
    r.id = 1;
    latin1(r.nome, QStringLiteral("Steiner"));
    latin1(r.nomeeng, QStringLiteral("Steiner"));
    latin1(r.nomeespa, QStringLiteral("Steiner"));
    r.tipo = 0;
    latin1(r.lado, QStringLiteral("L"));
    r.ordem = 1;
    std::vector<std::unique_ptr<RelatorioDetalhe>> linhas;
    for (const DefFator& d : kFatores) {
        if (d.desvio == 0) continue;
        auto l = std::make_unique<RelatorioDetalhe>();
        l->fator = d.id;
        l->tipo = 1;  // a factor row
        latin1(l->texto, nomeFator(d, portugues));
        r.detalhes << l.get();
        linhas.push_back(std::move(l));
    }
    if (!CRelatoriosPST::salvarRelatorio(QStringLiteral("1.rel"), r, true))
        falha(QStringLiteral("analise nao gravada"));
    r.detalhes.clear();
}

// --- implants -------------------------------------------------------------------

/// A closed body of revolution about z as binary STL: `raio(t)` for t from
/// 0 (platform, z = 0) to 1 (apex, z = -comprimento), flat caps at both ends.
QByteArray stlRevolucao(double comprimento, const std::function<double(double)>& raio) {
    constexpr int kSetores = 32, kAneis = 24;
    struct V {
        float x, y, z;
    };
    std::vector<std::array<V, 3>> tri;
    auto ponto = [&](int anel, int setor) {
        const double t = static_cast<double>(anel) / kAneis;
        // The last sector closes on the first point itself, so the seam is shared.
        const double a = 2 * M_PI * (setor % kSetores) / kSetores, r = raio(t);
        return V{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                 static_cast<float>(-t * comprimento)};
    };
    for (int i = 0; i < kAneis; ++i)
        for (int s = 0; s < kSetores; ++s) {
            const V a = ponto(i, s), b = ponto(i, s + 1), c = ponto(i + 1, s), d = ponto(i + 1, s + 1);
            tri.push_back({a, c, b});
            tri.push_back({b, c, d});
        }
    for (int s = 0; s < kSetores; ++s) {
        tri.push_back({V{0, 0, 0}, ponto(0, s), ponto(0, s + 1)});
        const float zf = static_cast<float>(-comprimento);
        tri.push_back({V{0, 0, zf}, ponto(kAneis, s + 1), ponto(kAneis, s)});
    }
    QByteArray stl(80, '\0');
    std::memcpy(stl.data(), "Ozra implante generico", 22);
    const std::uint32_t n = static_cast<std::uint32_t>(tri.size());
    stl.append(reinterpret_cast<const char*>(&n), 4);
    for (const auto& t : tri) {
        const float ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
        const float vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float m = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (m > 0) nx /= m, ny /= m, nz /= m;
        const float normal[3] = {nx, ny, nz};
        stl.append(reinterpret_cast<const char*>(normal), 12);
        for (const V& v : t) stl.append(reinterpret_cast<const char*>(&v), 12);
        stl.append(2, '\0');
    }
    return stl;
}

void gravarBinario(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        falha(QStringLiteral("nao gravado: ") + caminho);
}

void gerarImplantes(const QString& pasta) {
    const double diametros[] = {3.5, 4.0, 4.5, 5.0};
    const double comprimentos[] = {8, 10, 11.5, 13};
    const QString base = pasta + QStringLiteral("/implantes/Generico/");
    for (double d : diametros)
        for (double c : comprimentos) {
            const double r = d / 2;
            const QString tamanho = QStringLiteral("%1x%2").arg(QString::number(d, 'f', 1), QString::number(c));
            // Cylindrical: straight walls, the apex rounded over its last millimetre.
            const double arredonda = 1.0 / c;
            gravarBinario(base + QStringLiteral("Cilindrico/Cilindrico_%1.stl").arg(tamanho),
                          stlRevolucao(c, [=](double t) {
                              if (t < 1 - arredonda) return r;
                              const double u = (t - (1 - arredonda)) / arredonda;
                              return r * (0.55 + 0.45 * std::sqrt(std::max(0.0, 1 - u * u)));
                          }));
            // Tapered: straight for the coronal 40 %, then narrowing to 60 % at the apex.
            gravarBinario(base + QStringLiteral("Conico/Conico_%1.stl").arg(tamanho),
                          stlRevolucao(c, [=](double t) { return t < 0.4 ? r : r * (1 - 0.4 * (t - 0.4) / 0.6); }));
        }
}

// --- the report template -------------------------------------------------------

constexpr std::int32_t kPreto = static_cast<std::int32_t>(0xFF000000u);
constexpr std::int32_t kBranco = static_cast<std::int32_t>(0xFFFFFFFFu);
constexpr std::int32_t kCinza = static_cast<std::int32_t>(0xFF8C8C8Cu);
constexpr std::int32_t kAzul = static_cast<std::int32_t>(0xFF1F4E79u);

/// An object of the report in page units (4 per millimetre).
CDesenho* objetoRelatorio(CPaginaImpressao& d, int tipo, double x, double y, double x2, double y2,
                          const QString& texto = QString(), std::int32_t cor = kPreto) {
    auto* o = new CDesenho();
    o->tipo = tipo;
    o->x = x;
    o->y = y;
    o->x2 = x2;
    o->y2 = y2;
    o->texto = texto;
    o->cor = cor;
    o->fonte = QStringLiteral("Microsoft Sans Serif");
    d.desenhos << o;
    return o;
}

CDesenho* textoRelatorio(CPaginaImpressao& d, double x, double y, double x2, double y2, const QString& texto,
                         float tamanho, bool negrito = false, std::int32_t cor = kPreto) {
    CDesenho* t = objetoRelatorio(d, 7, x, y, x2, y2, texto, cor);
    t->tamanhoFonte = tamanho;
    t->negrito = negrito;
    return t;
}

// The report template in the language `portugues` says, under `pasta`
// ("Impressao/" in it); the English copy lies in the language folder that
// English installs take in its place (app/DadosDistribuidos.h).
void gerarModeloRelatorio(const QString& pasta, bool portugues) {
    const auto t = [portugues](const char* pt, const char* en) { return QString::fromUtf8(portugues ? pt : en); };
    // The page header: the title and the patient's fields, 210 x 35 mm.
    CPaginaImpressao cabecalho;
    cabecalho.Nome = QStringLiteral("Cabecalho");
    cabecalho.Largura = 210;
    cabecalho.Altura = 35;
    cabecalho.CorFundo = kBranco;
    textoRelatorio(
        cabecalho, 0, 0, 840, 44,
        t("Laudo de tomografia computadorizada de feixe c\xc3\xb4nico", "Cone beam computed tomography report"), 24,
        true, kAzul)
        ->estilo = QStringLiteral("C");
    textoRelatorio(cabecalho, 0, 56, 560, 84, t("Paciente: =Nome", "Patient: =Nome"), 20);
    textoRelatorio(cabecalho, 580, 56, 840, 84, t("Idade: =Idade anos", "Age: =Idade years"), 20)->estilo =
        QStringLiteral("R");
    textoRelatorio(cabecalho, 0, 90, 560, 118, t("Indica\xc3\xa7\xc3\xa3o: =Indicacao", "Indication: =Indicacao"), 20);
    textoRelatorio(cabecalho, 480, 90, 840, 118, t("Data do exame: =DataAtendimento", "Exam date: =DataAtendimento"),
                   20)
        ->estilo = QStringLiteral("R");
    objetoRelatorio(cabecalho, 2, 0, 134, 840, 134, QString(), kAzul)->espessura = 3;
    QString erro;
    if (!salvarRelatorioQUZ(&cabecalho, pasta + QStringLiteral("/Impressao/Base/Cabecalho.rel.xml"), &erro))
        falha(QStringLiteral("cabecalho nao gravado: ") + erro);

    // The A4 report: the header, the findings box, frames for two pictures.
    CPaginaImpressao laudo;
    laudo.Nome = QStringLiteral("Laudo");
    laudo.Largura = 210;
    laudo.Altura = 297;
    laudo.CorFundo = kBranco;
    objetoRelatorio(laudo, 14, 40, 40, 800, 180, QStringLiteral("Cabecalho"));
    textoRelatorio(laudo, 40, 200, 800, 232, t("Achados", "Findings"), 24, true, kAzul);
    objetoRelatorio(laudo, 5, 40, 236, 800, 620, QString(), kCinza);
    textoRelatorio(laudo, 52, 248, 788, 608,
                   t("Descreva aqui os achados do exame: estruturas \xc3\xb3sseas, dentes, canal "
                     "mandibular, seios maxilares e articula\xc3\xa7\xc3\xb5"
                     "es temporomandibulares.",
                     "Describe the exam's findings here: bone structures, teeth, mandibular canal, maxillary sinuses "
                     "and temporomandibular joints."),
                   20);
    const struct {
        double x;
        const char* legenda;
        const char* legendaEn;
    } figuras[] = {{40, "Imagem 1", "Image 1"}, {428, "Imagem 2", "Image 2"}};
    for (const auto& f : figuras) {
        objetoRelatorio(laudo, 5, f.x, 650, f.x + 372, 950, QString(), kCinza)->estilo = QStringLiteral("D");
        textoRelatorio(laudo, f.x, 956, f.x + 372, 980, t(f.legenda, f.legendaEn), 18)->estilo = QStringLiteral("C");
    }
    textoRelatorio(laudo, 40, 1120, 800, 1150,
                   t("Documento gerado pelo Ozra Dx Viewer. Atendimento de =DataAtendimento.",
                     "Document made by Ozra Dx Viewer. Visit of =DataAtendimento."),
                   16, false, kCinza)
        ->estilo = QStringLiteral("C");
    for (const char* nome : {"/Impressao/Laudo.rel.xml", "/Impressao/Laudo.rel"})
        if (!salvarRelatorioQUZ(&laudo, pasta + QLatin1String(nome), &erro))
            falha(QStringLiteral("modelo de laudo nao gravado: ") + erro);
    // Its preview at 96 dots per inch, as the templates panel shows it.
    const QImage previa = renderizarPaginaImagem(&laudo, pasta + QStringLiteral("/Impressao"), 96, -1, 0);
    if (previa.isNull() || !previa.save(pasta + QStringLiteral("/Impressao/Laudo.jpg"), "JPG", 90))
        falha(QStringLiteral("previa do modelo de laudo nao gravada"));
}

// The starter findings catalogue. Each description's one tool row carries
// the text written into a phase when it is chosen; the references are the
// keys findings, voice and look-ups name them by.
void gerarCatalogoAchados(const QString& pasta, bool portugues) {
    const struct {
        Texto nome;
        const char* referencia;
        const char* ferramenta;
        Texto texto;
        bool semDente;
        std::vector<Texto> sinonimos;
    } descricoes[] = {
        {{"Cárie", "Caries"},
         "CARIE",
         "carie",
         {"Imagem hipodensa sugestiva de cárie", "Hypodense image suggestive of caries"},
         false,
         {{"lesão cariosa", "carious lesion"}, {"cavidade", "cavity"}}},
        {{"Cárie oclusal", "Occlusal caries"},
         "CAOC",
         "carie",
         {"Imagem hipodensa sugestiva de cárie na face oclusal",
          "Hypodense image suggestive of caries on the occlusal surface"},
         false,
         {{"cárie na oclusal", "caries on the occlusal surface"}}},
        {{"Cárie proximal", "Proximal caries"},
         "CAPX",
         "carie",
         {"Imagem hipodensa sugestiva de cárie proximal", "Hypodense image suggestive of proximal caries"},
         false,
         {{"cárie interproximal", "interproximal caries"}}},
        {{"Cárie recidivante", "Recurrent caries"},
         "CARE",
         "carie",
         {"Imagem hipodensa sob restauração sugestiva de cárie recidivante",
          "Hypodense image under a restoration suggestive of recurrent caries"},
         false,
         {{"cárie secundária", "secondary caries"}}},
        {{"Lesão periapical", "Periapical lesion"},
         "LPER",
         "circulo",
         {"Área hipodensa periapical sugestiva de lesão periapical",
          "Periapical hypodense area suggestive of a periapical lesion"},
         false,
         {{"rarefação periapical", "periapical rarefaction"}, {"lesão apical", "apical lesion"}}},
        {{"Reabsorção radicular", "Root resorption"},
         "REAB",
         "seta",
         {"Sinais de reabsorção radicular", "Signs of root resorption"},
         false,
         {{"reabsorção", "resorption"}}},
        {{"Fratura radicular", "Root fracture"},
         "FRAT",
         "seta",
         {"Linha hipodensa sugestiva de fratura radicular", "Hypodense line suggestive of a root fracture"},
         false,
         {{"fratura", "fracture"}, {"trinca", "crack"}}},
        {{"Calcificação pulpar", "Pulp calcification"},
         "CALC",
         "circulo",
         {"Calcificação na câmara pulpar", "Calcification in the pulp chamber"},
         false,
         {{"nódulo pulpar", "pulp stone"}}},
        {{"Tratamento endodôntico", "Endodontic treatment"},
         "ENDO",
         "linha",
         {"Tratamento endodôntico", "Endodontic treatment"},
         false,
         {{"canal tratado", "treated canal"}, {"obturação endodôntica", "root canal filling"}}},
        {{"Restauração", "Restoration"},
         "REST",
         "pincel",
         {"Restauração", "Restoration"},
         false,
         {{"obturação", "filling"}}},
        {{"Coroa protética", "Prosthetic crown"},
         "COROA",
         "quadro",
         {"Coroa protética", "Prosthetic crown"},
         false,
         {{"coroa", "crown"}}},
        {{"Implante dentário", "Dental implant"},
         "IMPL",
         "quadro",
         {"Implante dentário", "Dental implant"},
         false,
         {{"implante", "implant"}}},
        {{"Dente incluso", "Impacted tooth"},
         "DINC",
         "quadro",
         {"Dente incluso", "Impacted tooth"},
         false,
         {{"dente impactado", "unerupted tooth"}, {"impactado", "impacted"}}},
        {{"Dente ausente", "Missing tooth"},
         "AUSE",
         "xis",
         {"Ausência dentária", "Missing tooth"},
         false,
         {{"ausência dentária", "tooth absence"}, {"ausente", "missing"}}},
        {{"Perda óssea horizontal", "Horizontal bone loss"},
         "POH",
         "linha",
         {"Perda óssea horizontal", "Horizontal bone loss"},
         false,
         {{"reabsorção óssea horizontal", "horizontal bone resorption"}}},
        {{"Perda óssea vertical", "Vertical bone loss"},
         "POV",
         "linha",
         {"Perda óssea vertical", "Vertical bone loss"},
         false,
         {{"defeito ósseo vertical", "vertical bone defect"}}},
        {{"Espessamento do seio maxilar", "Maxillary sinus thickening"},
         "SEIO",
         "curva",
         {"Espessamento da mucosa do seio maxilar", "Thickening of the maxillary sinus mucosa"},
         true,
         {{"sinusopatia", "sinus disease"}, {"espessamento mucoso", "mucosal thickening"}}},
        {{"Observação", "Note"}, "OBS", "texto", {"Observação", "Note"}, true, {{"nota", "remark"}}},
    };
    CCatalogoDescricoes catalogo(pasta + QStringLiteral("/descricoes.json"));
    for (const auto& e : descricoes) {
        CDescricao d;
        d.nome = e.nome.em(portugues);
        d.referencia = QLatin1String(e.referencia);
        d.ferramentaPadrao = QLatin1String(e.ferramenta);
        d.naoVinculaDente = e.semDente;
        for (const Texto& s : e.sinonimos) d.sinonimos << s.em(portugues);
        CFerramentaDescricao f;
        f.ferramenta = d.ferramentaPadrao;
        f.texto = d.nome;
        f.texto2 = e.texto.em(portugues);
        f.espessura = 2;
        d.ferramentas = {f};
        QString erro;
        if (!salvarDescricaoCatalogo(catalogo, d, QString(), &erro))
            falha(QStringLiteral("descricoes.json nao gravado: ") + erro);
    }

    // FDI: quadrants 1-4 permanent (positions 1-8), 5-8 deciduous (1-5).
    // Portuguese names the tooth, then its side; English the side first.
    static const Texto lados[] = {{"superior direito", "Upper right"},
                                  {"superior esquerdo", "Upper left"},
                                  {"inferior esquerdo", "Lower left"},
                                  {"inferior direito", "Lower right"}};
    static const Texto permanentes[] = {{"Incisivo central", "central incisor"},
                                        {"Incisivo lateral", "lateral incisor"},
                                        {"Canino", "canine"},
                                        {"Primeiro pré-molar", "first premolar"},
                                        {"Segundo pré-molar", "second premolar"},
                                        {"Primeiro molar", "first molar"},
                                        {"Segundo molar", "second molar"},
                                        {"Terceiro molar", "third molar"}};
    static const Texto deciduos[] = {{"Incisivo central decíduo", "deciduous central incisor"},
                                     {"Incisivo lateral decíduo", "deciduous lateral incisor"},
                                     {"Canino decíduo", "deciduous canine"},
                                     {"Primeiro molar decíduo", "first deciduous molar"},
                                     {"Segundo molar decíduo", "second deciduous molar"}};
    QJsonArray regioes;
    int ordem = 0;
    const auto regiao = [&](const QString& nome, const QString& abreviado) {
        regioes.append(QJsonObject{{QStringLiteral("nome"), nome},
                                   {QStringLiteral("abreviado"), abreviado},
                                   {QStringLiteral("prefixo"), QString()},
                                   {QStringLiteral("ordem"), ++ordem},
                                   {QStringLiteral("giroPadrao"), 0},
                                   {QStringLiteral("x"), -1},
                                   {QStringLiteral("y"), -1},
                                   {QStringLiteral("x2"), -1},
                                   {QStringLiteral("y2"), -1}});
    };
    for (int q = 1; q <= 8; ++q) {
        const bool deciduo = q > 4;
        const int n = deciduo ? 5 : 8;
        for (int p = 1; p <= n; ++p) {
            const QString numero = QString::number(q * 10 + p);
            const Texto& dente = deciduo ? deciduos[p - 1] : permanentes[p - 1];
            const Texto& lado = lados[(q - 1) % 4];
            regiao(portugues ? QStringLiteral("%1 %2 (%3)").arg(dente.em(true), lado.em(true), numero)
                             : QStringLiteral("%1 %2 (%3)").arg(lado.em(false), dente.em(false), numero),
                   numero);
        }
    }
    regiao(Texto{"Arcada superior", "Upper arch"}.em(portugues), QStringLiteral("ASUP"));
    regiao(Texto{"Arcada inferior", "Lower arch"}.em(portugues), QStringLiteral("AINF"));
    for (int q = 1; q <= 4; ++q)
        regiao(portugues ? QStringLiteral("Quadrante %1").arg(lados[q - 1].em(true))
                         : QStringLiteral("%1 quadrant").arg(lados[q - 1].em(false)),
               QStringLiteral("Q%1").arg(q));
    gravarBinario(pasta + QStringLiteral("/regioes.json"), QJsonDocument(regioes).toJson(QJsonDocument::Indented));
}

/// The catalogues of the data folder `pasta` in one language: the record
/// writers write under the settings' data folder, which points there while
/// they run.
void gerarCatalogos(const QString& pasta, bool portugues) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString antes = cfg->pastaDados;
    cfg->pastaDados = pasta + QLatin1Char('/');
    gerarPontos(portugues);
    gerarFatores(portugues);
    gerarNormalidades(portugues);
    gerarAnalise(portugues);
    {
        CFatoresPST fatores;
        CFatoresNormalidadePST normalidades;
        if (!exportarNormalidadesIA(fatores, normalidades)) falha(QStringLiteral("normalidades.json nao gravado"));
    }
    gerarModeloRelatorio(pasta, portugues);
    gerarCatalogoAchados(pasta, portugues);
    cfg->pastaDados = antes;
}

}  // namespace

int main(int argc, char** argv) {
    // The template's preview is drawn with fonts, which need a GUI
    // application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build has no session: a private runtime folder of its own.
    QTemporaryDir execucao;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execucao.path()));
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: ozra_gerar_dados <pasta>\n");
        return 2;
    }
    const QString pasta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->pastaDados = pasta + QLatin1Char('/');

    gerarPresets2d(pasta);
    gerarImplantes(pasta);
    gerarCatalogos(pasta, true);
    gerarCatalogos(pasta + QLatin1Char('/') + QLatin1String(ozra::dados::kPastaIdiomaIngles), false);

    QString erro;
    if (!ozra::dados::escreverManifesto(pasta, &erro)) falha(QStringLiteral("manifesto: ") + erro);
    return g_ok ? 0 : 1;
}
