// The report canvas's document, pages, selection, history, findings
// drawings and the placing of image files.
#include "reports/ui/ReportCanvas.h"

#include "app/CInteracaoUsuario.h"
#include "app/RecusaImagem.h"
#include "platform/GravacaoSegura.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Both the text to look for in an object's tag and the start of the replacement:
// copiarSidecarModelo passes it to substituirMarcador twice, the second time followed by the path
// of the copied file.
const QString kMarcadorModelo = QStringLiteral("OZ_TEMPLATE_SIDECAR=");

// Fase 0 or below counts as page 1, so objects made in a one-page document (faseNova gives them 0)
// and objects numbered 1 land on the same page. Must not get null.
int paginaDe(const CDesenho* d) {
    return d->Fase < 1 ? 1 : d->Fase;
}

// Every field of CDesenho takes part: a field left out would let a snapshot
// share a stale copy, and undo would bring back the wrong object.
// (The size is the 64-bit one.)
static_assert(sizeof(void*) != 8 || sizeof(CDesenho) == 320,
              "a new CDesenho field belongs in mesmoObjeto and BytesCampos");

/// The bytes of a CDesenho that belong to a field (the rest is padding,
/// which a copy need not carry), as a mask the snapshot compares the object
/// and its last copy through, sixteen bytes at a time. Equal bytes prove the
/// two equal: the same scalars bit for bit, texts that share their
/// characters, no nodes on either side. Different bytes prove nothing (two
/// equal texts held apart, a -0 beside a 0): mesmoObjeto then compares field
/// by field.
class BytesCampos {
public:
    // Builds the mask by measuring where each field of a live object lies and filling that range
    // with ff. The array starts at zero, so bytes that no campo call covers are ignored by iguais;
    // a field missing from this list would have its changes overlooked there.
    BytesCampos() {
        const CDesenho d;
        unsigned char bytes[sizeof(CDesenho)] = {};
        const auto* base = reinterpret_cast<const unsigned char*>(&d);
        const auto campo = [&](const auto& c) {
            const size_t inicio = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&c) - base);
            std::fill(bytes + inicio, bytes + inicio + sizeof(c), static_cast<unsigned char>(0xff));
        };
        campo(d.tipo), campo(d.x), campo(d.y), campo(d.z), campo(d.texto), campo(d.x2), campo(d.y2), campo(d.z2);
        campo(d.espessura), campo(d.cor), campo(d.grupo), campo(d.fonte), campo(d.tamanhoFonte), campo(d.tag);
        campo(d.negrito), campo(d.sublinhado), campo(d.italico), campo(d.sombra), campo(d.espelharHorizontal);
        campo(d.espelharVertical), campo(d.estilo), campo(d.estiloImagem), campo(d.previewImagemB64);
        campo(d.grupoVisivel), campo(d.ampliacao), campo(d.reducao), campo(d.giro), campo(d.corFundo);
        campo(d.corteX), campo(d.corteY), campo(d.corteX2), campo(d.corteY2), campo(d.panX), campo(d.panY);
        campo(d.lado), campo(d.corte), campo(d.Haste), campo(d.CasasDecimais), campo(d.Sufixo), campo(d.lincar);
        campo(d.lnkX), campo(d.lnkY), campo(d.lnkZ), campo(d.Fase), campo(d.textoNoInicioSeta);
        campo(d.medTextoOffsetX), campo(d.medTextoOffsetY), campo(d.IdOrigemLaudoFalado), campo(d.filhos);
        // The bytes are collected in a plain array and copied, as the mask is made of vector
        // blocks. With the 320-byte object that is 20 blocks of 16.
        std::memcpy(m_mascara, bytes, sizeof(m_mascara));
    }
    /// True only when a and b are the same object by value.
    bool iguais(const CDesenho& a, const CDesenho& b) const {
        // An object of no whole number of blocks (another platform's
        // layout) is always compared field by field.
        if (sizeof(CDesenho) % sizeof(Bloco) != 0) return false;
        const auto* pa = reinterpret_cast<const unsigned char*>(&a);
        const auto* pb = reinterpret_cast<const unsigned char*>(&b);
        // Gathers the differing bits of all blocks and is tested once at the end, so the loop has
        // no early exit and stays a plain run of vector operations.
        Bloco diferenca = {0, 0};
#pragma GCC unroll 32
        for (size_t k = 0; k < kBlocos; ++k) {
            Bloco x, y;
            // Loaded through memcpy because a CDesenho need not start on a 16-byte boundary, which
            // reading it directly as a Bloco would require.
            std::memcpy(&x, pa + sizeof(Bloco) * k, sizeof(Bloco));
            std::memcpy(&y, pb + sizeof(Bloco) * k, sizeof(Bloco));
            // The XOR leaves a bit set where the objects differ, and the mask then drops the bits
            // that belong to padding.
            diferenca |= (x ^ y) & m_mascara[k];
        }
        return (diferenca[0] | diferenca[1]) == 0;
    }

private:
    using Bloco = std::uint64_t __attribute__((vector_size(16)));
    static constexpr size_t kBlocos = sizeof(CDesenho) / sizeof(Bloco);
    Bloco m_mascara[kBlocos];
};

// Tries the cheapest proof first: the masked bytes, then the scalars, then the texts, then the
// child nodes by recursion. A false answer only costs takeSnapshot one more copy, while a wrong
// true would make undo restore stale content. The mask is built once, on the first call.
bool mesmoObjeto(const CDesenho& a, const CDesenho& b) {
    static const BytesCampos campos;
    if (campos.iguais(a, b)) return true;
    if (!(a.tipo == b.tipo && a.x == b.x && a.y == b.y && a.z == b.z && a.x2 == b.x2 && a.y2 == b.y2 && a.z2 == b.z2 &&
          a.espessura == b.espessura && a.cor == b.cor && a.tamanhoFonte == b.tamanhoFonte && a.negrito == b.negrito &&
          a.sublinhado == b.sublinhado && a.italico == b.italico && a.sombra == b.sombra &&
          a.espelharHorizontal == b.espelharHorizontal && a.espelharVertical == b.espelharVertical &&
          a.ampliacao == b.ampliacao && a.reducao == b.reducao && a.giro == b.giro && a.corFundo == b.corFundo &&
          a.corteX == b.corteX && a.corteY == b.corteY && a.corteX2 == b.corteX2 && a.corteY2 == b.corteY2 &&
          a.panX == b.panX && a.panY == b.panY && a.lado == b.lado && a.corte == b.corte && a.Haste == b.Haste &&
          a.CasasDecimais == b.CasasDecimais && a.lincar == b.lincar && a.lnkX == b.lnkX && a.lnkY == b.lnkY &&
          a.lnkZ == b.lnkZ && a.Fase == b.Fase && a.textoNoInicioSeta == b.textoNoInicioSeta &&
          a.medTextoOffsetX == b.medTextoOffsetX && a.medTextoOffsetY == b.medTextoOffsetY &&
          a.IdOrigemLaudoFalado == b.IdOrigemLaudoFalado))
        return false;
    // Texts shared with the copy (the usual case) compare without reading
    // their characters, a picture's preview above all.
    const auto igual = [](const QString& s, const QString& t) { return s.isSharedWith(t) || s == t; };
    if (!(igual(a.texto, b.texto) && igual(a.grupo, b.grupo) && igual(a.fonte, b.fonte) && igual(a.tag, b.tag) &&
          igual(a.estilo, b.estilo) && igual(a.estiloImagem, b.estiloImagem) &&
          igual(a.previewImagemB64, b.previewImagemB64) && igual(a.grupoVisivel, b.grupoVisivel) &&
          igual(a.Sufixo, b.Sufixo)))
        return false;
    // The sizes are compared first so that the index below stays inside both lists. Children are
    // matched by position, so the same children in another order count as a change.
    if (a.filhos.size() != b.filhos.size()) return false;
    for (size_t i = 0; i < a.filhos.size(); ++i)
        if (!mesmoObjeto(a.filhos[i], b.filhos[i])) return false;
    return true;
}

}  // namespace

// Registers the pointer type so that signals carrying a CDesenho* can also cross queued
// connections. Mouse tracking delivers move events with no button held.
ReportCanvas::ReportCanvas(QWidget* parent) : QWidget(parent) {
    qRegisterMetaType<CDesenho*>();
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    aplicarTamanhoMinimo();
}

ReportCanvas::~ReportCanvas() = default;

// The minimum is the same at every zoom: a page larger than the widget does not enlarge it, and
// pageRect shifts the page by m_pan instead.
void ReportCanvas::aplicarTamanhoMinimo() {
    setMinimumSize(700, 420);
}

// ---------------------------------------------------------------- document

void ReportCanvas::setReport(CPaginaImpressao* documento, const QString& pastaBase) {
    m_documento = documento;
    m_pastaBase = pastaBase;
    m_pan = QPointF();
    // The page count is the highest Fase, or 1 when that lies outside 1 to kLimitePaginas.
    // PageCount can only raise it, which keeps empty pages at the end: objects on pages 1 and 3
    // with a PageCount of 5 give 5 pages, and with a PageCount of 2 they give 3.
    int paginas = 1;
    if (documento) {
        for (const CDesenho* d : documento->desenhos)
            if (d) paginas = std::max(paginas, d->Fase);
        if (paginas < 1 || paginas > kLimitePaginas) paginas = 1;
        if (documento->PageCount > paginas && documento->PageCount <= kLimitePaginas) paginas = documento->PageCount;
    }
    m_paginas = paginas;
    m_paginaAtual = 1;
    // A gesture or curve in progress refers to objects of the former list by index, so none of
    // that state may outlive the change of document.
    m_modo = Ocioso;
    m_alca = -1;
    m_ativo = -1;
    m_pontoAgarrado = -1;
    m_arrasteDentro = false;
    m_desfazerPendente.reset();
    m_curvaEmAndamento = false;
    m_indiceCurva = -1;
    // The snapshots hold the former document's objects; an undo after the change would pour them
    // into the new one. m_copias goes too, as its addresses belong to the old list.
    m_desfazer.clear();
    m_refazer.clear();
    m_copias.clear();
    // The locks stay for the objects the document still holds; an identity
    // of an object that is gone could name a new one at the same address.
    QSet<const CDesenho*> presentes;
    // Null entries may enter this set without effect, because neither lock set accepts a null.
    if (documento)
        for (const CDesenho* d : documento->desenhos) presentes.insert(d);
    m_travadas.intersect(presentes);
    m_destravadas.intersect(presentes);
    m_multipla.clear();
    m_selecionado = -1;
    emit selectionChanged(nullptr);
    aplicarTamanhoMinimo();
    update();
}

// Going read-only also drops a gesture in progress. The flag is then checked by undo, redo,
// removeAutoObjects and aplicarNaSelecao.
void ReportCanvas::setReadOnly(bool somenteLeitura) {
    m_somenteLeitura = somenteLeitura;
    if (somenteLeitura) m_modo = Ocioso;
    update();
}

// The floor of 10 percent also keeps the scale factor above zero, which toPagePoint divides by.
// There is no upper bound here.
void ReportCanvas::setZoom(int percentual) {
    m_zoom = std::max(percentual, 10);
    aplicarTamanhoMinimo();
    update();
}

// Page units are four per unit of Largura and Altura. Without a document, or with a size of zero
// or less, the page is 840 by 1188, the same as a document of 210 by 297.
QSizeF ReportCanvas::pageSize() const {
    const double largura = m_documento && m_documento->Largura > 0 ? m_documento->Largura * 4.0 : 840.0;
    const double altura = m_documento && m_documento->Altura > 0 ? m_documento->Altura * 4.0 : 1188.0;
    return {largura, altura};
}

// Centres the scaled page, but never closer than 34 to the left edge and 28 to the top before
// panning. In a widget 1000 wide, a page of 840 at 50 percent is 420 wide and starts at 290; at
// 200 percent the centred start would be -340, so 34 is used.
QRectF ReportCanvas::pageRect() const {
    const QSizeF escalado = pageSize() * (m_zoom / 100.0);
    const double esquerda = std::max(34.0, (width() - escalado.width()) / 2) + m_pan.x();
    const double topo = std::max(28.0, (height() - escalado.height()) / 2) + m_pan.y();
    return {QPointF(esquerda, topo), escalado};
}

// The inverse of toWidgetPoint. With the page starting at x 290 and a zoom of 50 percent, widget x
// 500 gives (500 - 290) / 0.5 = 420, and toWidgetPoint takes 420 back to 500. Points outside the
// page are not clamped.
QPointF ReportCanvas::toPagePoint(const QPointF& widget) const {
    const QRectF r = pageRect();
    const double f = m_zoom / 100.0;
    return {(widget.x() - r.left()) / f, (widget.y() - r.top()) / f};
}

QPointF ReportCanvas::toWidgetPoint(const QPointF& pagina) const {
    const QRectF r = pageRect();
    const double f = m_zoom / 100.0;
    return {r.left() + f * pagina.x(), r.top() + f * pagina.y()};
}

// With a single page the object's Fase is ignored, so an object carrying a stray page number is
// still shown. With more pages the object must not be null.
bool ReportCanvas::naPaginaAtual(const CDesenho* objeto) const {
    return pageCount() <= 1 || paginaDe(objeto) == m_paginaAtual;
}

int ReportCanvas::faseNova() const {
    return pageCount() <= 1 ? 0 : m_paginaAtual;
}

// ------------------------------------------------------------------- pages

void ReportCanvas::limparSelecao() {
    // Sends no signal; the callers emit selectionChanged(nullptr) themselves once their own state
    // is complete.
    m_multipla.clear();
    m_selecionado = -1;
}

void ReportCanvas::setCurrentPage(int pagina) {
    // Indices in the selection refer to the whole document and not to a page, so a selection kept
    // here could name an object of the page just left.
    m_paginaAtual = std::clamp(pagina, 1, pageCount());
    limparSelecao();
    emit selectionChanged(nullptr);
    update();
}

void ReportCanvas::addPage() {
    if (!m_documento) return;
    // A document of more pages than setReport shows would open as one page.
    if (pageCount() >= kLimitePaginas) {
        emit statusText(QStringLiteral("Limite de 99 paginas atingido."));
        return;
    }
    pushUndo();
    // While there was one page, the objects showed whatever their Fase. It must be fixed to 1
    // before the count grows, or an object with Fase 2 would jump to the new page.
    if (pageCount() == 1)
        for (CDesenho* d : m_documento->desenhos)
            if (d) d->Fase = 1;
    // The page is added at the end and the current page stays where it is; pastePage, in contrast,
    // moves to the page it makes.
    m_paginas = pageCount() + 1;
    limparSelecao();
    emit selectionChanged(nullptr);
    emit reportChanged();
    update();
}

// Removes the page's objects and moves later pages down by one. Removing page 2 of 4 turns 3 into
// 2 and 4 into 3 and shows page 2; removing page 4 shows page 3. A number out of range is clamped,
// and the last remaining page cannot be removed.
bool ReportCanvas::removePage(int pagina) {
    if (!m_documento || pageCount() <= 1) return false;
    const int p = std::clamp(pagina, 1, pageCount());
    pushUndo();
    // Walks backwards because removerObjeto shortens the list: the indices still to be visited do
    // not move.
    for (int i = m_documento->desenhos.size() - 1; i >= 0; --i) {
        CDesenho* d = m_documento->desenhos[i];
        if (!d) continue;
        if (paginaDe(d) == p)
            removerObjeto(i);
        else if (paginaDe(d) > p)
            d->Fase = paginaDe(d) - 1;
    }
    m_paginas = pageCount() - 1;
    m_paginaAtual = std::max(1, std::min(p, m_paginas));
    limparSelecao();
    emit selectionChanged(nullptr);
    emit reportChanged();
    update();
    return true;
}

// Keeps the page as values, independent of the document's objects. setReport does not clear them,
// so a page copied from one document can be pasted into another. Without a document the earlier
// copy is still dropped.
void ReportCanvas::copyPage(int pagina) {
    m_paginaCopiada.clear();
    if (!m_documento) return;
    const int p = std::clamp(pagina, 1, pageCount());
    for (const CDesenho* d : m_documento->desenhos)
        if (d && (pageCount() <= 1 || paginaDe(d) == p)) m_paginaCopiada.push_back(*d);
}

void ReportCanvas::pastePage() {
    if (!m_documento || m_paginaCopiada.empty()) return;
    if (pageCount() >= kLimitePaginas) {
        emit statusText(QStringLiteral("Limite de 99 paginas atingido."));
        return;
    }
    pushUndo();
    if (pageCount() == 1)
        for (CDesenho* d : m_documento->desenhos)
            if (d) d->Fase = 1;
    m_paginas = pageCount() + 1;
    for (const CDesenho& d : m_paginaCopiada) {
        // A new object for each paste, as the document's list holds pointers that removerObjeto
        // and restoreSnapshot delete; the stored copies stay available for another paste.
        auto* novo = new CDesenho(d);
        novo->Fase = m_paginas;
        m_documento->desenhos.append(novo);
    }
    m_paginaAtual = m_paginas;
    limparSelecao();
    emit selectionChanged(nullptr);
    emit reportChanged();
    update();
}

void ReportCanvas::reorderPages(const QList<int>& ordem) {
    if (!m_documento || ordem.isEmpty()) return;
    pushUndo();
    // Old page -> new page; a page the list misses keeps its number.
    QHash<int, int> novo;
    // The list gives old page numbers in their new order: 3, 1, 2 maps page 3 to 1, page 1 to 2
    // and page 2 to 3. If a number is repeated, its last position wins.
    for (int i = 0; i < ordem.size(); ++i) novo.insert(ordem[i], i + 1);
    for (CDesenho* d : m_documento->desenhos)
        if (d) d->Fase = novo.value(paginaDe(d), paginaDe(d));
    // The view follows the content: whoever was looking at old page 3 in that example now sees it
    // as page 1.
    m_paginaAtual = novo.value(m_paginaAtual, m_paginaAtual);
    limparSelecao();
    emit selectionChanged(nullptr);
    emit reportChanged();
    update();
}

// --------------------------------------------------------------- selection

bool ReportCanvas::isAutoObject(const CDesenho* objeto) const {
    // Outside the findings mode every object counts as automatic, so the filters built on this
    // test let everything through. In that mode only a grupoVisivel of "auto" does, whatever its
    // case and surrounding spaces.
    if (!objeto) return false;
    if (!m_modoPivex) return true;
    return objeto->grupoVisivel.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
}

// The one gate for a single selection, and also the bounds and null check that selectedObject
// relies on. In findings mode an entry in m_destravadas admits an object that is not automatic,
// but an image in m_travadas is refused even then.
bool ReportCanvas::isSelectable(int indice) const {
    if (!m_documento || indice < 0 || indice >= m_documento->desenhos.size()) return false;
    const CDesenho* d = m_documento->desenhos[indice];
    if (!d) return false;
    if (m_modoPivex && !isAutoObject(d) && !m_destravadas.contains(d)) return false;
    if (d->tipo == kDesenhoImagem && m_travadas.contains(d)) return false;
    return true;
}

// An index that may not be selected clears the selection, and listeners then receive null.
void ReportCanvas::selectObject(int indice) {
    m_multipla.clear();
    m_selecionado = isSelectable(indice) ? indice : -1;
    emit selectionChanged(selectedObject());
    update();
}

// Tested again on every call: locking an image or changing the mode makes this return null
// although m_selecionado still holds the index.
CDesenho* ReportCanvas::selectedObject() const {
    return isSelectable(m_selecionado) ? m_documento->desenhos[m_selecionado] : nullptr;
}

void ReportCanvas::esquecerObjeto(const CDesenho* objeto) {
    m_travadas.remove(objeto);
    m_destravadas.remove(objeto);
}

// The index must be valid. The locks are forgotten before the delete because they are keyed by
// address, which a later object may get. Selection indices are not adjusted, so callers clear the
// selection after removing.
void ReportCanvas::removerObjeto(int indice) {
    CDesenho* d = m_documento->desenhos.takeAt(indice);
    esquecerObjeto(d);
    delete d;
}

void ReportCanvas::lockImage(const CDesenho* imagem) {
    if (imagem) m_travadas.insert(imagem);
}

void ReportCanvas::unlockImage(const CDesenho* imagem) {
    m_travadas.remove(imagem);
}

// Only has an effect in findings mode, where isSelectable looks at this set. Like the locks, it
// does not survive restoreSnapshot, which makes new objects.
void ReportCanvas::setImageUnlockedForFindings(const CDesenho* imagem, bool desbloqueada) {
    if (!imagem) return;
    if (desbloqueada)
        m_destravadas.insert(imagem);
    else
        m_destravadas.remove(imagem);
}

// ----------------------------------------------------------------- history

ReportCanvas::Snapshot ReportCanvas::takeSnapshot() const {
    Snapshot s;
    // Takes over the buffer of the list before last, so the two lists swap memory and a snapshot
    // need not allocate one each time.
    std::vector<CopiaObjeto> copias = std::move(m_copiasReserva);
    copias.clear();
    if (m_documento) {
        s.objetos.reserve(m_documento->desenhos.size());
        copias.reserve(m_documento->desenhos.size());
        // Where each object was in the last snapshot, looked up only once an
        // object is not where it was (one added or removed before it).
        QHash<const CDesenho*, size_t> posicoes;
        for (const CDesenho* d : m_documento->desenhos) {
            if (!d) continue;
            const size_t k = copias.size();
            // The usual case: the object sits where it was in the last snapshot. If B is removed
            // from A, B, C, then C arrives at place 1, where the old list has B, and is found
            // through the map instead.
            const CopiaObjeto* anterior = k < m_copias.size() && m_copias[k].origem == d ? &m_copias[k] : nullptr;
            if (!anterior) {
                // The map is filled on the first miss only, so a snapshot with no shifted objects
                // never pays for it.
                if (posicoes.isEmpty())
                    for (size_t i = 0; i < m_copias.size(); ++i) posicoes.insert(m_copias[i].origem, i);
                const auto it = posicoes.constFind(d);
                if (it != posicoes.constEnd()) anterior = &m_copias[*it];
            }
            // An object equal to its last copy shares it; its address alone
            // proves nothing, as a freed object's may be reused.
            std::shared_ptr<const CDesenho> copia =
                anterior && mesmoObjeto(*anterior->copia, *d) ? anterior->copia : std::make_shared<const CDesenho>(*d);
            // Pushed here before the move below; the other way round the snapshot would receive an
            // empty pointer.
            s.objetos.push_back(copia);
            copias.push_back({d, std::move(copia)});
        }
    }
    // Only now may m_copias be replaced, as the loop held pointers into it.
    m_copiasReserva = std::move(m_copias);
    m_copias = std::move(copias);
    s.pageCount = pageCount();
    s.currentPage = m_paginaAtual;
    s.selectedIndex = m_selecionado;
    return s;
}

// Must run before the change it protects, since it records the present state. Inside a group only
// the first call takes a snapshot, so one undo takes back the whole group.
void ReportCanvas::pushUndo() {
    if (!m_documento) return;
    if (m_grupoDesfazer > 0) {
        if (m_grupoEmpurrado) return;
        m_grupoEmpurrado = true;
    }
    m_desfazer.push_back(takeSnapshot());
    while (static_cast<int>(m_desfazer.size()) > kLimiteDesfazer) m_desfazer.pop_front();
    // A new edit starts another line of history, so the undone states can no longer be reached.
    // undo and redo fill the lists directly, without this method, for that reason.
    m_refazer.clear();
}

void ReportCanvas::restoreSnapshot(const Snapshot& snapshot) {
    if (!m_documento) return;
    // From here every CDesenho pointer obtained earlier is dead. Listeners get the new selection
    // only from the signals at the end, when the list, the pages and the selection agree again.
    for (CDesenho* d : m_documento->desenhos) delete d;
    m_documento->desenhos.clear();
    // The restored objects are new ones: no lock, and no index of the old
    // list may stay selected (Delete after Undo would remove other objects).
    m_travadas.clear();
    m_destravadas.clear();
    m_multipla.clear();
    m_copias.clear();
    for (const auto& copia : snapshot.objetos) {
        // A copy of the snapshot's object, never the object itself: snapshots share it, and later
        // edits must not reach them.
        auto* d = new CDesenho(*copia);
        m_documento->desenhos.append(d);
        // Pairs the new object with the copy it came from, so the next takeSnapshot can share that
        // copy if the object is still unchanged.
        m_copias.push_back({d, copia});
    }
    // The count is set first because the current page is clamped against it.
    m_paginas = std::max(1, snapshot.pageCount);
    m_paginaAtual = std::clamp(snapshot.currentPage, 1, m_paginas);
    m_selecionado = snapshot.selectedIndex >= 0 && snapshot.selectedIndex < m_documento->desenhos.size()
                        ? snapshot.selectedIndex
                        : -1;
    // A curve being drawn goes on if its index still exists in the restored list; otherwise it is
    // abandoned, as the next point would have no object to go to.
    if (m_curvaEmAndamento && (m_indiceCurva < 0 || m_indiceCurva >= m_documento->desenhos.size())) {
        m_curvaEmAndamento = false;
        m_indiceCurva = -1;
    }
    aplicarTamanhoMinimo();
    update();
    emit selectionChanged(selectedObject());
    emit reportChanged();
    emit editFinished();
}

bool ReportCanvas::undo() {
    if (m_somenteLeitura || m_desfazer.empty() || !m_documento) return false;
    // The present state must be saved for redo before restoreSnapshot deletes the objects.
    m_refazer.push_back(takeSnapshot());
    // Taken out of the history before restoring: the signals sent by restoreSnapshot may reach
    // code that pushes a new step, and a reference into the list could then dangle.
    const Snapshot s = std::move(m_desfazer.back());
    m_desfazer.pop_back();
    restoreSnapshot(s);
    return true;
}

bool ReportCanvas::redo() {
    if (m_somenteLeitura || m_refazer.empty() || !m_documento) return false;
    // Added directly because pushUndo would clear m_refazer, which still holds the state to
    // restore.
    m_desfazer.push_back(takeSnapshot());
    const Snapshot s = std::move(m_refazer.back());
    m_refazer.pop_back();
    restoreSnapshot(s);
    return true;
}

// Index 0 is the oldest step. The pointer leads into the history itself, so it should be used
// before the next push, undo or redo.
const ReportCanvas::Snapshot* ReportCanvas::undoSnapshot(int i) const {
    if (i < 0 || i >= undoCount()) return nullptr;
    return &m_desfazer[static_cast<size_t>(i)];
}

// ---------------------------------------------------------- findings mode

QString ReportCanvas::findingReference(const CDesenho* objeto) {
    if (!objeto || objeto->tag.isEmpty()) return {};
    // The reference is the first line of the tag, unless that line is one of the "OZ_" markers. A
    // tag of "F12" followed by a marker line gives "F12"; a tag that starts with the marker gives
    // an empty text.
    const QString primeira = objeto->tag.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (primeira.isEmpty() || primeira.startsWith(QLatin1String("OZ_"), Qt::CaseInsensitive)) return {};
    return primeira;
}

void ReportCanvas::setPivexMode(bool ativo) {
    m_modoPivex = ativo;
    // On entering, the selected object may no longer be selectable, so the selection is dropped.
    // Leaving the mode only widens what can be selected and needs no reset.
    if (ativo) {
        limparSelecao();
        emit selectionChanged(nullptr);
        update();
    }
}

void ReportCanvas::setPivexDescription(const QString& referencia, const QString& rotulo) {
    m_pivexReferencia = referencia;
    m_pivexDescricao = rotulo;
}

void ReportCanvas::setPivexLabel(const QString& texto) {
    m_pivexRotuloTexto = texto.trimmed();
    if (m_pivexRotuloTexto.isEmpty()) m_pivexRotuloTexto = QStringLiteral("ref");
}

void ReportCanvas::setPivexArrowStartText(bool inicio) {
    m_pivexRotuloInicio = inicio;
}

void ReportCanvas::setPivexColors(const QList<QColor>& cores) {
    m_pivexCores = cores;
}

void ReportCanvas::setPivexColor(const QColor& cor) {
    if (cor.isValid()) m_pivexCor = cor;
}

void ReportCanvas::setPivexColorFixed(bool fixa) {
    m_pivexCorFixa = fixa;
}

void ReportCanvas::setPivexThickness(int espessura) {
    m_pivexEspessura = std::clamp(espessura, 1, 30);
}

void ReportCanvas::setPivexBarSize(int haste) {
    m_pivexHaste = std::clamp(haste, 1, 30);
}

void ReportCanvas::setPivexFontSize(int tamanho) {
    if (tamanho > 0) m_pivexFonte = tamanho;
}

QColor ReportCanvas::pivexColorForNewObject() const {
    if (!m_pivexReferencia.isEmpty() && !m_pivexCorFixa && !m_pivexCores.isEmpty() && m_documento) {
        // Counts the finding's drawings on all pages and walks round the colour list: with three
        // colours and four drawings present, 4 % 3 = 1 picks the second colour. Without a
        // reference, with a fixed colour or with an empty list, m_pivexCor is used.
        int c = 0;
        for (const CDesenho* d : m_documento->desenhos)
            if (d && findingReference(d) == m_pivexReferencia) ++c;
        return m_pivexCores[c % m_pivexCores.size()];
    }
    return m_pivexCor;
}

QColor ReportCanvas::newObjectColor() const {
    if (m_corNovos.isValid()) return m_corNovos;
    // The page as the renderer fills it: (28, 28, 28) when unset; a
    // background that lets the paper through is light.
    const QColor fundo = m_documento && m_documento->CorFundo != 0
                             ? QColor::fromRgba(static_cast<QRgb>(m_documento->CorFundo))
                             : QColor(28, 28, 28);
    // The unset background has a grey value of 28, so new objects are white; an opaque (200, 200,
    // 200) gives 200 and black objects.
    const bool clara = fundo.alpha() < 128 || qGray(fundo.rgb()) >= 128;
    return clara ? QColor(Qt::black) : QColor(Qt::white);
}

void ReportCanvas::setNewObjectColor(const QColor& cor) {
    // Going through rgb() drops the transparency, so the colour is opaque. An invalid colour
    // restores the automatic choice of newObjectColor.
    m_corNovos = cor.isValid() ? QColor(cor.rgb()) : QColor();
}

template <typename Mudar>
void ReportCanvas::aplicarNaSelecao(Mudar mudar) {
    if (m_somenteLeitura || !m_documento) return;
    // A multiple selection counts from two objects on; otherwise the single index is used, which
    // may be -1 and is then dropped by the range test below.
    const QList<int> indices = m_multipla.size() > 1 ? m_multipla : QList<int>{m_selecionado};
    bool mudou = false;
    // The change is called before the "||", so it reaches every object; with the operands swapped,
    // the first success would stop the rest from being changed.
    for (int i : indices)
        if (i >= 0 && i < m_documento->desenhos.size() && m_documento->desenhos[i])
            mudou = mudar(*m_documento->desenhos[i]) || mudou;
    if (mudou) {
        emit reportChanged();
        update();
    }
}

void ReportCanvas::applyThicknessToSelection(int espessura) {
    // The functions passed in return whether they changed anything, so applying the value already
    // in place reports no change to the document.
    aplicarNaSelecao([espessura](CDesenho& d) {
        if (d.espessura == espessura) return false;
        d.espessura = espessura;
        return true;
    });
}

void ReportCanvas::applyBarSizeToSelection(int haste) {
    aplicarNaSelecao([haste](CDesenho& d) {
        if (d.tipo != kDesenhoMedida || d.Haste == haste) return false;
        d.Haste = haste;
        return true;
    });
}

void ReportCanvas::applyFontSizeToSelection(int tamanho) {
    aplicarNaSelecao([tamanho](CDesenho& d) {
        const bool rotulado = d.tipo == kDesenhoSeta || d.tipo == kDesenhoTexto || d.tipo == kDesenhoReferencia ||
                              d.tipo == kDesenhoSeta3Pontos;
        // The sizes are compared as whole numbers: text of 12.5 counts as 12 and is left alone
        // when 12 is asked for.
        if (!rotulado || static_cast<int>(d.tamanhoFonte) == tamanho) return false;
        d.tamanhoFonte = static_cast<float>(tamanho);
        return true;
    });
}

void ReportCanvas::removePivexDrawings(const QString& referencia) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || !m_documento) return;
    bool removeu = false;
    for (int i = m_documento->desenhos.size() - 1; i >= 0; --i) {
        const CDesenho* d = m_documento->desenhos[i];
        if (!d || findingReference(d).compare(ref, Qt::CaseInsensitive) != 0) continue;
        // The step is pushed at the first match, before anything is removed. With no match the
        // history, the redo list and the selection remain untouched.
        if (!removeu) pushUndo();
        removeu = true;
        removerObjeto(i);
    }
    if (!removeu) return;
    limparSelecao();
    emit selectionChanged(nullptr);
    // A gesture under way may concern an object that has just been deleted.
    m_modo = Ocioso;
    emit reportChanged();
    emit editFinished();
    update();
}

bool ReportCanvas::hasPivexDrawing(const QString& referencia) const {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || !m_documento) return false;
    for (const CDesenho* d : m_documento->desenhos)
        if (d && findingReference(d).compare(ref, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ReportCanvas::announcePivexDrawings() {
    if (!m_documento) return;
    for (int i = 0; i < m_documento->desenhos.size(); ++i) {
        const CDesenho* d = m_documento->desenhos[i];
        if (!d || d->tag.isEmpty()) continue;
        const QString primeira = d->tag.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (primeira.isEmpty() || primeira.startsWith(QLatin1String("OZ_"), Qt::CaseInsensitive)) continue;
        // Selected before the signal goes out, so a listener can ask for selectedObject. That is
        // null if the object may not be selected, yet the drawing is announced all the same.
        selectObject(i);
        emit pivexDrawingCreated(primeira, QString(),
                                 QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(d->cor))));
    }
    limparSelecao();
    emit selectionChanged(nullptr);
    update();
}

void ReportCanvas::removeAutoObjects() {
    if (m_somenteLeitura || !m_documento || m_documento->desenhos.isEmpty()) return;
    bool removeu = false;
    for (int i = m_documento->desenhos.size() - 1; i >= 0; --i) {
        const CDesenho* d = m_documento->desenhos[i];
        // Outside the findings mode nothing is skipped and the document is emptied. The number of
        // pages does not change in either case.
        if (m_modoPivex && !isAutoObject(d)) continue;
        if (!removeu) pushUndo();
        removeu = true;
        removerObjeto(i);
    }
    if (!removeu) return;
    limparSelecao();
    emit selectionChanged(nullptr);
    m_modo = Ocioso;
    emit reportChanged();
    update();
}

// ------------------------------------------------------------ image files

QString ReportCanvas::chooseImageFile() {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = QStringLiteral("Selecionar imagem");
    pedido.pasta = m_pastaBase;
    // The second filter admits any file; placeImageFile checks what was chosen before making a
    // preview.
    pedido.filtros = QStringList{QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)"),
                                 QStringLiteral("Todos (*.*)")};
    return escolherArquivoUsuario(pedido);
}

void ReportCanvas::placeImageFile(CDesenho* objeto, const QString& caminho, const QString& referenciaAnterior) {
    if (!objeto || caminho.isEmpty()) return;
    // A copy: callers pass the object's own Texto, which changes below.
    const QString anterior = referenciaAnterior;
    const QString absoluto = QFileInfo(caminho).absoluteFilePath();
    objeto->texto = toAvulsasPath(absoluto, m_pastaBase);
    definirPreviewTravado(objeto, false);
    // Comes after the new path is stored, because both the old and the new reference are needed.
    if (!anterior.isEmpty()) carryImageSidecar(anterior, objeto->texto);
    copiarSidecarModelo(objeto, absoluto);
    // A file that is not a picture (any file may be dropped), or whose
    // header lies, gets no preview: the old picture's would show in its place.
    const QString motivo = motivoRecusa(absoluto);
    // The order matters: a file that motivoRecusa rejects never reaches refreshImagePreview. On
    // either failure the object keeps its new path and only loses the preview.
    if (!motivo.isEmpty() || !refreshImagePreview(objeto, absoluto)) {
        objeto->previewImagemB64 = QString();
        emit statusText(QStringLiteral("Imagem sem previa: %1")
                            .arg(motivo.isEmpty() ? QStringLiteral("o arquivo nao pode ser lido.") : motivo));
    }
}

void ReportCanvas::copiarSidecarModelo(CDesenho* objeto, const QString& arquivo) {
    const QString existente = templateSidecarPath(objeto);
    // A template file the object already names is kept as long as it exists, even when the picture
    // is replaced. A reference that leads nowhere is treated as absent.
    if (!existente.isEmpty()) {
        const QString resolvido = resolveAvulsasPath(existente, m_pastaBase);
        if (!resolvido.isEmpty() && QFileInfo(resolvido).isFile()) return;
    }
    const QString sidecar = imageSidecarPath(arquivo);
    if (sidecar.isEmpty() || !QFileInfo(sidecar).isFile()) return;
    const QFileInfo info(arquivo);
    // Without a base folder the copy goes below the image's own folder.
    const QDir raiz(m_pastaBase.isEmpty() ? info.absolutePath() : m_pastaBase);
    const QString pasta = raiz.filePath(QStringLiteral("rep/ozpos_template"));
    if (!QDir().mkpath(pasta)) return;
    const QString carimbo = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString destino;
    // The counter separates copies made within the same millisecond: foto.jpg gives foto_tpl_, the
    // time stamp and _0.ozpos, then _1 if that exists. If no name is free, destino stays empty and
    // the tag is left alone.
    for (int i = 0; i < 4000; ++i) {
        const QString nome = QStringLiteral("%1_tpl_%2_%3.ozpos").arg(info.completeBaseName(), carimbo).arg(i);
        const QString candidato = QDir(pasta).filePath(nome);
        if (!QFileInfo::exists(candidato)) {
            destino = candidato;
            break;
        }
    }
    // The tag is changed only after the copy succeeded, so it does not point to a file that was
    // not written.
    if (destino.isEmpty() || !ozra::plataforma::copiarArquivoSeguro(sidecar, destino, false)) return;
    objeto->tag =
        substituirMarcador(objeto->tag, kMarcadorModelo, kMarcadorModelo + toAvulsasPath(destino, m_pastaBase));
}

void ReportCanvas::selectAll() {
    if (!m_documento) return;
    m_multipla.clear();
    // Covers all pages, not just the current one. In findings mode it is stricter than
    // isSelectable: an object admitted through m_destravadas can be selected singly but is left
    // out here.
    for (int i = 0; i < m_documento->desenhos.size(); ++i) {
        const CDesenho* d = m_documento->desenhos[i];
        if (!d) continue;
        if (m_modoPivex && !isAutoObject(d)) continue;
        if (d->tipo == kDesenhoImagem && m_travadas.contains(d)) continue;
        m_multipla.append(i);
    }
    if (!m_multipla.isEmpty()) {
        // The first object found also becomes the single selection, which selectedObject and the
        // signal report.
        m_selecionado = m_multipla.first();
        emit selectionChanged(selectedObject());
    }
    update();
}
