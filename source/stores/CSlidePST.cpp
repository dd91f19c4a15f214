/*
 * Reads and writes slide presentations as one nested sequence of counts and records, and works out
 * which points a slide needs. Reading goes through a cursor that checks each count against the
 * bytes left; what could be read is kept even from a damaged file, and the damage is reported in
 * words. Writing walks the lists in the same order, so the two sides must change together. Loading
 * appends to the list rather than replacing it, and slides and their images are heap objects held
 * by plain pointers.
 */
#include "stores/CSlidePST.h"

#include "stores/ArquivosRegistro.h"
#include "stores/CFatoresPST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "app/Traducao.h"
#include "platform/NomesSeguros.h"

#include <QFileInfo>
#include <QSet>

#include <vector>

using namespace ozra::binario;

namespace {
const QString kPasta = QStringLiteral("Slide/");
// Three doubles of 8 bytes: x at 0, y at 8 and z at 16.
constexpr std::size_t kTamanhoPonto = 24;

// An unacceptable name yields an empty path, which carregarArquivo treats like a missing file. A
// whole path is not tested for its name; in both cases the caller leaves off ".sld".
QString caminhoApresentacao(const QString& nome, bool relativo) {
    // The presentation's name itself is the file's base name.
    if (relativo && !ozra::plataforma::ehNomeArquivoSeguro(nome)) return QString();
    return ozra::registros::caminhoRegistro(kPasta, nome + QStringLiteral(".sld"), relativo);
}

/// Reading position over a file image; every count read is bounded by the
/// bytes that are left.
class Leitor {
public:
    // Keeps a reference, so the byte array must outlive the reader and stay unchanged meanwhile:
    // the pointers that tomar returns lead into it.
    explicit Leitor(const QByteArray& d) : m_d(d) {}
    std::size_t restante() const { return static_cast<std::size_t>(m_d.size()) - m_pos; }
    // False means only that the four count bytes are missing, and n is then untouched. A count
    // that is too large still returns true with n reduced: 5 points of 24 bytes with 50 bytes left
    // give n = 2 and set m_cortado.
    bool contagem(std::size_t tamanhoRegistro, std::size_t& n) {
        if (restante() < 4) {
            m_cortado = true;
            return false;
        }
        const std::int32_t c = lerI32(m_d.constData(), m_pos);
        m_pos += 4;
        n = registrosPresentes(c, static_cast<std::int64_t>(restante()), tamanhoRegistro);
        if (c < 0 || static_cast<std::size_t>(c) != n) m_cortado = true;
        return true;
    }
    /// A count was beyond the data, or the data ended before a count.
    bool cortado() const { return m_cortado; }
    // Gives all n bytes, or null without moving, so m_pos never passes the end and the subtraction
    // in restante cannot wrap.
    const char* tomar(std::size_t n) {
        if (restante() < n) {
            m_cortado = true;
            return nullptr;
        }
        const char* p = m_d.constData() + m_pos;
        m_pos += n;
        return p;
    }

private:
    const QByteArray& m_d;
    std::size_t m_pos = 0;
    bool m_cortado = false;
};

void poeContagem(QByteArray& d, int n) {
    char b[4];
    gravarI32(b, 0, n);
    d.append(b, 4);
}

/// One slide and its lists; false when the data ended inside it (what was
/// read of it is kept).
bool lerSlide(Leitor& l, Slide& s) {
    std::size_t n = 0;
    if (!l.contagem(ImagemSlide::TAMANHO, n)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        auto* img = new ImagemSlide();
        // No null test is needed in these fixed-size lists, since contagem has already reduced n
        // to what fits.
        img->lerBytes(l.tomar(ImagemSlide::TAMANHO), ImagemSlide::TAMANHO);
        s.imagens << img;
    }
    if (!l.contagem(SobreposicaoSlide::TAMANHO, n)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        SobreposicaoSlide r;
        r.lerBytes(l.tomar(SobreposicaoSlide::TAMANHO), SobreposicaoSlide::TAMANHO);
        s.sobreposicoes << r;
    }
    if (!l.contagem(MarcaSlide::TAMANHO, n)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        MarcaSlide r;
        r.lerBytes(l.tomar(MarcaSlide::TAMANHO), MarcaSlide::TAMANHO);
        s.marcas << r;
    }
    // A curve is at least its record and its point count.
    if (!l.contagem(CurvaSlide::TAMANHO + 4, n)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // Needs the test that the other lists do without: the points of earlier curves use up
        // bytes that the minimum size per curve had counted as available.
        const char* p = l.tomar(CurvaSlide::TAMANHO);
        if (!p) return false;
        CurvaSlide c;
        c.lerBytes(p, CurvaSlide::TAMANHO);
        std::size_t pontos = 0;
        const bool inteira = l.contagem(kTamanhoPonto, pontos);
        for (std::size_t k = 0; k < pontos; ++k) {
            const char* q = l.tomar(kTamanhoPonto);
            c.pontos << Ponto3d{lerF64(q, 0), lerF64(q, 8), lerF64(q, 16)};
        }
        // The curve is kept even when its point count is missing; the false that follows then ends
        // the whole load.
        s.curvas << c;
        if (!inteira) return false;
    }
    return true;
}
}  // namespace

CSlidePST::CSlidePST(QObject* pai) : CModeloLista<Slide>(pai) {}

bool CSlidePST::carregar(const QString& nome, QString* dano) {
    return carregarArquivo(nome, true, dano);
}

bool CSlidePST::carregarArquivo(const QString& nome, bool relativo, QString* dano) {
    // The function returns true for a file that exists, damaged or not, so pass dano to learn
    // whether the counts and the length agree; it stays empty when they do. False means that
    // nothing was added.
    if (dano) dano->clear();
    const QString caminho = caminhoApresentacao(nome, relativo);
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return false;
    const QByteArray dados = ozra::registros::lerArquivoInteiro(caminho);
    Leitor l(dados);
    std::size_t n = 0;
    QList<Slide*> lidos;
    if (l.contagem(Slide::TAMANHO, n)) {
        for (std::size_t i = 0; i < n; ++i) {
            const char* p = l.tomar(Slide::TAMANHO);
            if (!p) break;
            auto* s = new Slide();
            s->lerBytes(p, Slide::TAMANHO);
            const bool inteiro = lerSlide(l, *s);
            lidos << s;
            // After a slide cut short the position is no longer at the start of a record, so
            // reading stops; the partial slide is already in lidos.
            if (!inteiro) break;
        }
    }
    // beginInsertRows needs a last row that is not before the first, so an empty result must skip
    // it.
    if (!lidos.isEmpty()) {
        beginInsertRows(QModelIndex(), lista.size(), lista.size() + lidos.size() - 1);
        lista += lidos;
        endInsertRows();
    }
    if (dano && (l.cortado() || l.restante() != 0))
        *dano = l.cortado() ? textoIdioma(QStringLiteral("seus dados terminam antes do que suas contagens dizem"),
                                          QStringLiteral("its data end before its counts say they do"))
                            : textoIdioma(QStringLiteral("há %1 bytes depois do último slide"),
                                          QStringLiteral("there are %1 bytes after the last slide"))
                                  .arg(l.restante());
    return true;
}

ApresentacaoLida::~ApresentacaoLida() {
    // The images are deleted separately because the slide holds them by plain pointer. A slide
    // handed to another owner has to leave lista before this runs.
    for (Slide* s : lista) {
        if (!s) continue;
        qDeleteAll(s->imagens);
        delete s;
    }
}

void CSlidePST::adicionar(Slide* slide) {
    // The pointer itself is stored, not a copy of the slide, and it must not be null: data and
    // imagemApresentacao dereference it directly.
    beginInsertRows(QModelIndex(), lista.size(), lista.size());
    lista << slide;
    endInsertRows();
}

bool CSlidePST::salvar(const QString& nome) {
    return salvarSlides(nome, true);
}

// Each list is written as its count and then its records, in the order images, overlays, marks,
// curves that lerSlide expects; a curve's points come right after it, before the next curve.
QByteArray CSlidePST::imagemApresentacao() const {
    QByteArray d;
    poeContagem(d, lista.size());
    for (const Slide* s : lista) {
        d += s->paraBytes();
        poeContagem(d, s->imagens.size());
        for (const ImagemSlide* i : s->imagens) d += i->paraBytes();
        poeContagem(d, s->sobreposicoes.size());
        for (const SobreposicaoSlide& r : s->sobreposicoes) d += r.paraBytes();
        poeContagem(d, s->marcas.size());
        for (const MarcaSlide& r : s->marcas) d += r.paraBytes();
        poeContagem(d, s->curvas.size());
        for (const CurvaSlide& c : s->curvas) {
            d += c.paraBytes();
            poeContagem(d, c.pontos.size());
            for (const Ponto3d& p : c.pontos) {
                char b[kTamanhoPonto];
                gravarF64(b, 0, p.x);
                gravarF64(b, 8, p.y);
                gravarF64(b, 16, p.z);
                d.append(b, static_cast<int>(kTamanhoPonto));
            }
        }
    }
    return d;
}

bool CSlidePST::salvarSlides(const QString& nome, bool relativo) const {
    return ozra::registros::gravarArquivoRegistro(caminhoApresentacao(nome, relativo), imagemApresentacao(), relativo);
}

QList<int> CSlidePST::pontosNecessarios(int idSlide, const CRelatoriosPST* relatorios,
                                        const CFatoresPST* fatores) const {
    QList<int> pontos;
    // Shared by all the roots of this call, so a factor reached twice is expanded once and a cycle
    // of factors comes to an end.
    QSet<int> visitados;
    auto anotar = [&](std::int32_t p) {
        // Ids of 0 or less are skipped as no point; the result keeps first-seen order without
        // repeats.
        if (p > 0 && !pontos.contains(p)) pontos << p;
    };
    // Depth first, in the order fator1..fator4, each factor once; an
    // explicit stack so a long chain of factors cannot exhaust the stack.
    auto expandir = [&](std::int32_t raiz) {
        std::vector<std::int32_t> pilha{raiz};
        while (!pilha.empty()) {
            const std::int32_t f = pilha.back();
            pilha.pop_back();
            if (f <= 0 || !fatores || visitados.contains(f)) continue;
            // Marked before the lookup, so an id without definition is not searched for again.
            visitados.insert(f);
            const CPontoCalculado* d = buscarPorIdLista(fatores->lista, f);
            if (!d) continue;
            for (std::int32_t p : {d->ponto1, d->ponto2, d->ponto3, d->ponto4, d->ponto1reta1, d->ponto1reta2,
                                   d->ponto2reta1, d->ponto2reta2})
                anotar(p);
            // Pushed in reverse because the last one in comes out first: with fator1 = 7 and
            // fator2 = 9, factor 7 and everything not yet visited below it is handled before 9.
            for (std::int32_t sub : {d->fator4, d->fator3, d->fator2, d->fator1}) pilha.push_back(sub);
        }
    };
    const Slide* slide = buscarPorIdLista(lista, idSlide);
    if (!slide) return pontos;
    for (const SobreposicaoSlide& r : slide->sobreposicoes) {
        for (int i = 0; i < 8; ++i) anotar(r.idPonto(i));
        for (int i = 0; i < 4; ++i) expandir(r.idFator(i));
    }
    // Images contribute the points and factors in the rows of the analysis they refer to; without
    // relatorios only the overlays count.
    if (relatorios) {
        for (const ImagemSlide* img : slide->imagens) {
            if (img->idRel <= 0) continue;
            const CRelatorios* a = buscarPorIdLista(relatorios->lista, img->idRel);
            if (!a) continue;
            for (const RelatorioDetalhe* linha : a->detalhes) {
                anotar(linha->ponto);
                expandir(linha->fator);
            }
        }
    }
    return pontos;
}

int CSlidePST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 1;
}

QVariant CSlidePST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.column() != 0 || indice.row() >= lista.size())
        return {};
    return lista.at(indice.row())->textoTitulo();
}

QString CSlidePST::textoCabecalho(int secao) const {
    return secao == 0 ? QStringLiteral("Titulo") : QString();
}
