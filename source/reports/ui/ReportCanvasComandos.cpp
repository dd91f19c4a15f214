// The report canvas's object commands: the context menu of pictures and
// sub-reports, the image locks, the object clipboard, deleting, inserting a
// picture, dropping files onto the page and the view state a picture keeps
// when its file is replaced.
//
// The menu pops up through the question seam (escolherMenuUsuario), which
// returns the entry chosen without triggering it; a checkable entry's new
// state is therefore the opposite of the state it was shown with.
#include "reports/ui/ReportCanvas.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "reports/CamposRelatorio.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <cmath>
#include <functional>

namespace {

// The two corners may be stored in either order, as when an object was drawn from right to left;
// normalising makes width and height non-negative, which the contains, size and alignment code
// below relies on.
QRectF moldura(const CDesenho* d) {
    return QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
}

// The text follows the interface language, so the object name is the one handle on an entry that
// stays the same in both languages.
QAction* entrada(QMenu* menu, const char* nome, const char* portugues, const char* ingles) {
    QAction* a = menu->addAction(textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles)));
    a->setObjectName(QLatin1String(nome));
    return a;
}

QMenu* submenu(QMenu* menu, const char* nome, const char* portugues, const char* ingles) {
    QMenu* s = menu->addMenu(textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles)));
    s->setObjectName(QLatin1String(nome));
    return s;
}

// Crop edges are percentages of the picture, and a crop exists when both spans are positive.
// 0,0,0,0 therefore means no crop, while 0,0,100,100 counts as active although it shows the whole
// picture; molduraSegueImagem treats that case separately.
bool corteAtivo(const CDesenho* d) {
    return d->corteX < d->corteX2 && d->corteY < d->corteY2;
}

void definirCorte(CDesenho* d, int x, int y, int x2, int y2) {
    d->corteX = x;
    d->corteY = y;
    d->corteX2 = x2;
    d->corteY2 = y2;
}

/// Moves the object's points and nodes by (dx, dy).
void deslocar(CDesenho* d, double dx, double dy) {
    d->x += dx;
    d->y += dy;
    d->x2 += dx;
    d->y2 += dy;
    // Nodes hold page coordinates of their own, not offsets from the object, so they have to
    // travel with it; moving the corners alone would leave a curve behind its frame.
    for (CDesenho& no : d->filhos) {
        no.x += dx;
        no.y += dy;
        no.x2 += dx;
        no.y2 += dy;
    }
}

/// The canonical path of an existing file, else the cleaned absolute path.
QString caminhoCanonico(const QString& caminho) {
    const QFileInfo info(caminho);
    // canonicalFilePath gives an empty string for a file that does not exist, hence the test and
    // the fallback. For an existing file it resolves symbolic links and ".." parts, so two routes
    // to one file compare equal.
    const QString canonico = info.exists() ? info.canonicalFilePath() : QString();
    return canonico.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonico;
}

const QString kEdicaoImagem =
    QStringLiteral("Edicao de imagem ativa. Arraste para mover dentro do quadro. Esc para finalizar.");

}  // namespace

// ------------------------------------------------------------ context menu

void ReportCanvas::contextMenuEvent(QContextMenuEvent* e) {
    // One-shot flag: it swallows a single menu event and clears itself, so the next request opens
    // a menu again. The event is accepted so that it does not travel on to the parent widget.
    if (m_suprimirMenu) {
        m_suprimirMenu = false;
        e->accept();
        return;
    }
    if (!m_documento) {
        QWidget::contextMenuEvent(e);
        return;
    }
    const QPointF p = toPagePoint(e->pos());
    const int i = hitTest(p);
    CDesenho* q = i >= 0 ? m_documento->desenhos[i] : nullptr;
    // The lock menu goes first because a locked picture is not selectable: hitTest passes over it,
    // and the object menu could never offer to unlock it.
    if (menuTravas(e, p, q)) return;
    if (!q || (q->tipo != kDesenhoImagem && q->tipo != kDesenhoSubrelatorio)) {
        QWidget::contextMenuEvent(e);
        return;
    }
    menuObjeto(e, i);
}

// True means the event is settled here, whether or not a menu was shown; false lets
// contextMenuEvent go on with the object menu. `q` is the object hitTest found, or null.
bool ReportCanvas::menuTravas(QContextMenuEvent* e, const QPointF& p, CDesenho* q) {
    // The topmost picture of the current page whose frame, grown by 5, holds p.
    const auto imagemSob = [&](const std::function<bool(const CDesenho*)>& aceita) -> CDesenho* {
        // Walks from the end of the list because later objects lie on top; the first match is the
        // topmost one.
        for (int k = m_documento->desenhos.size() - 1; k >= 0; --k) {
            CDesenho* d = m_documento->desenhos[k];
            if (d && d->tipo == kDesenhoImagem && naPaginaAtual(d) && aceita(d) &&
                moldura(d).adjusted(-5, -5, 5, 5).contains(p))
                return d;
        }
        return nullptr;
    };
    const auto umaEntrada = [&](const char* nome, const char* portugues, const char* ingles) {
        QMenu menu(this);
        QAction* a = entrada(&menu, nome, portugues, ingles);
        a->setEnabled(!m_somenteLeitura);
        // A cancelled menu returns no action and so compares unequal to `a`. Read-only is tested
        // again after the menu closes, since disabling the entry only affects how it is shown.
        return escolherMenuUsuario(&menu, e->globalPos()) == a && !m_somenteLeitura;
    };
    if (m_modoPivex) {
        // In findings mode a picture not marked auto is what can be locked or unlocked. The object
        // under the pointer is taken when it is such a picture; otherwise the search looks beneath
        // it, so a findings drawing lying on a picture still leads to that picture's lock entry.
        CDesenho* alvo = q && q->tipo == kDesenhoImagem && !isAutoObject(q) ? q : nullptr;
        if (!alvo) alvo = imagemSob([this](const CDesenho* d) { return !isAutoObject(d); });
        if (!alvo) {
            if (q) return false;
            QWidget::contextMenuEvent(e);
            return true;
        }
        // This mode keeps its own set of unlocked pictures: a picture is locked unless it is
        // listed here. m_travadas, used outside the mode, works the other way round and lists the
        // locked ones.
        if (m_destravadas.contains(alvo)) {
            if (umaEntrada("menuLockImage", "Bloquear imagem", "Lock image")) {
                m_destravadas.remove(alvo);
            }
        } else if (umaEntrada("menuUnlockImage", "Desbloquear imagem", "Unlock image")) {
            m_destravadas.insert(alvo);
        }
        update();
        e->accept();
        return true;
    }
    if (q) return false;
    // Nothing selectable lies under the pointer, so the one thing left to offer is unlocking a
    // locked picture there.
    CDesenho* travada = imagemSob([this](const CDesenho* d) { return m_travadas.contains(d); });
    if (!travada) {
        QWidget::contextMenuEvent(e);
        return true;
    }
    if (umaEntrada("menuUnlockImage", "Desbloquear imagem", "Unlock image")) {
        m_travadas.remove(travada);
        update();
    }
    e->accept();
    return true;
}

void ReportCanvas::menuObjeto(QContextMenuEvent* e, int indice) {
    CDesenho* q = m_documento->desenhos[indice];
    // Selecting first makes the copy, delete and stacking entries act on the object clicked, as
    // they read m_selecionado and not `q`.
    selectObject(indice);
    const bool imagem = q->tipo == kDesenhoImagem;
    // Maps each entry to what it does. The actions are not connected to slots: the chosen one is
    // looked up here once the menu has closed, so at most one effect runs for each menu.
    QHash<QAction*, std::function<void()>> efeitos;

    // Each editing entry records one step first and ends announcing the change.
    const auto editar = [this](std::function<void()> mudar) {
        // `mudar` is captured by value because the parameter is gone once `editar` returns, long
        // before the effect runs. The same holds for the callers' lambdas: they copy `q` and their
        // arguments rather than refer to locals of the helper that built them.
        return [this, mudar]() {
            if (m_somenteLeitura) return;
            pushUndo();
            mudar();
            emit reportChanged();
            update();
        };
    };

    QMenu menu(this);
    efeitos[entrada(&menu, "menuSelectAll", "Selecionar Todos\tCtrl+A", "Select All\tCtrl+A")] = [this] {
        selectAll();
    };
    efeitos[entrada(&menu, "menuCopy", "Copiar\tCtrl+C", "Copy\tCtrl+C")] = [this] { copySelection(); };
    efeitos[entrada(&menu, "menuPaste", "Colar\tCtrl+V", "Paste\tCtrl+V")] = [this] { paste(); };
    efeitos[entrada(&menu, "menuDelete", "Excluir\tDel", "Delete\tDel")] = [this] { deleteSelection(); };
    menu.addSeparator();
    if (imagem && !m_modoPivex) {
        QAction* travar = entrada(&menu, "menuLockImage", "Bloquear imagem", "Lock image");
        travar->setEnabled(!m_somenteLeitura);
        efeitos[travar] = [this, q] {
            if (m_somenteLeitura) return;
            // The lock is held by the object's address and is no document change, so it records no
            // undo step and emits no reportChanged. The selection is dropped because a locked
            // picture may not stay selected.
            m_travadas.insert(q);
            limparSelecao();
            emit selectionChanged(nullptr);
            update();
        };
        menu.addSeparator();
    }

    QMenu* formatar = submenu(&menu, "menuFormat", "Formatar", "Format");
    const auto estilo = [&](const char* nome, const char* portugues, const char* ingles, const char* letra) {
        QAction* a = entrada(formatar, nome, portugues, ingles);
        a->setEnabled(imagem);
        efeitos[a] = editar([q, letra] {
            const QString nova = QLatin1String(letra);
            // Crop and pan belong to the placement the old style gave, so a real change of style
            // resets them to the whole picture, unpanned. Choosing the current style again keeps
            // them: a crop of 5 to 95 survives "N" on an "N" picture but becomes 0 to 100 when "A"
            // is chosen.
            if (q->tipo == kDesenhoImagem && estiloImagem(q) != nova) {
                definirCorte(q, 0, 0, 100, 100);
                q->panX = 0;
                q->panY = 0;
            }
            q->estiloImagem = nova;
        });
    };
    estilo("menuStyleN", "Estilo: 1:1", "Style: 1:1", "N");
    estilo("menuStyleA", "Estilo: Ajustar", "Style: Fit", "A");
    estilo("menuStyleP", "Estilo: Preencher", "Style: Fill", "P");
    estilo("menuStyleE", "Estilo: Ozra 200%", "Style: Ozra 200%", "E");
    formatar->addSeparator();
    QAction* espelharH = entrada(formatar, "menuMirrorH", "Espelhar Horizontal", "Mirror Horizontally");
    QAction* espelharV = entrada(formatar, "menuMirrorV", "Espelhar Vertical", "Mirror Vertically");
    espelharH->setCheckable(true);
    espelharH->setChecked(q->espelharHorizontal);
    espelharV->setCheckable(true);
    espelharV->setChecked(q->espelharVertical);
    espelharH->setEnabled(imagem);
    espelharV->setEnabled(imagem);
    efeitos[espelharH] = editar([q] { q->espelharHorizontal = !q->espelharHorizontal; });
    efeitos[espelharV] = editar([q] { q->espelharVertical = !q->espelharVertical; });
    formatar->addSeparator();
    QAction* girarMenos = entrada(formatar, "menuRotateMinus", "Girar -90", "Rotate -90");
    QAction* girarMais = entrada(formatar, "menuRotatePlus", "Girar +90", "Rotate +90");
    girarMenos->setEnabled(imagem);
    girarMais->setEnabled(imagem);
    // The angle is accumulated without being reduced: four turns of +90 from 0 store 360, and one
    // of -90 stores -90, so code reading `giro` can meet values outside 0 to 359.
    efeitos[girarMenos] = editar([q] { q->giro -= 90; });
    efeitos[girarMais] = editar([q] { q->giro += 90; });

    QMenu* alinhar = submenu(&menu, "menuAlign", "Alinhar", "Align");
    const QSizeF pagina = pageSize();
    const auto alinhamento = [&](const char* nome, const char* portugues, const char* ingles, int horizontal,
                                 int vertical) {
        // Moves the frame without resizing it, against the page's edges and not its margins. On a
        // page 840 wide, a frame 200 wide gets its left at 0, 320 or 640 for left, centre and
        // right. Writing the normalised frame back also leaves x <= x2 and y <= y2.
        efeitos[entrada(alinhar, nome, portugues, ingles)] = editar([q, pagina, horizontal, vertical] {
            QRectF r = moldura(q);
            // -1: first edge, 0: centre, 1: last edge, 2: unchanged.
            if (horizontal == -1) r.moveLeft(0);
            if (horizontal == 0) r.moveLeft((pagina.width() - r.width()) / 2);
            if (horizontal == 1) r.moveRight(pagina.width());
            if (vertical == -1) r.moveTop(0);
            if (vertical == 0) r.moveTop((pagina.height() - r.height()) / 2);
            if (vertical == 1) r.moveBottom(pagina.height());
            q->x = r.left();
            q->y = r.top();
            q->x2 = r.right();
            q->y2 = r.bottom();
        });
    };
    alinhamento("menuAlignLeft", "Esquerda", "Left", -1, 2);
    alinhamento("menuAlignCenterH", "Centro Horizontal", "Center Horizontally", 0, 2);
    alinhamento("menuAlignRight", "Direita", "Right", 1, 2);
    alinhar->addSeparator();
    alinhamento("menuAlignTop", "Topo", "Top", 2, -1);
    alinhamento("menuAlignCenterV", "Centro Vertical", "Center Vertically", 2, 0);
    alinhamento("menuAlignBottom", "Base", "Bottom", 2, 1);

    QMenu* conteudo = submenu(&menu, "menuContent", "Conteudo", "Content");
    QAction* substituir = imagem
                              ? entrada(conteudo, "menuReplace", "Substituir Imagem...", "Replace Image...")
                              : entrada(conteudo, "menuReplace", "Substituir SubRelatorio...", "Replace Subreport...");
    efeitos[substituir] = [this, q, imagem] {
        if (m_somenteLeitura) return;
        pushUndo();
        QString caminho;
        if (imagem) {
            caminho = chooseImageFile();
        } else {
            CInteracaoUsuario::PedidoArquivo pedido;
            pedido.pai = this;
            pedido.titulo = QStringLiteral("Selecionar subrelatorio");
            // Starts in the parent of the base folder: for a base of "/dados/modelos/" it opens
            // "/dados". cleanPath removes the trailing slash first; with it, path() would give the
            // base folder itself.
            pedido.pasta = QFileInfo(QDir::cleanPath(m_pastaBase)).path();
            pedido.filtros = QStringList{QStringLiteral("Relatorios (*.rel *.rel.xml *.xml)")};
            caminho = escolherArquivoUsuario(pedido);
        }
        if (caminho.isEmpty()) return;
        if (imagem) {
            placeImageFile(q, caminho, q->texto);
            // The new file may have other proportions than the old one, so the frame is fitted
            // again once the file is in place.
            molduraSegueImagem(q);
        } else {
            q->texto = caminho;
        }
        emit reportChanged();
        emit editFinished();
        update();
    };
    QAction* ajustar = entrada(conteudo, "menuFitImage", "Ajustar Imagem", "Fit Image");
    QAction* restaurar = entrada(conteudo, "menuResetCrop", "Restaurar Recorte", "Reset Crop");
    ajustar->setEnabled(imagem);
    restaurar->setEnabled(imagem);
    efeitos[ajustar] = [this, q, indice] {
        if (m_somenteLeitura) return;
        // The step is recorded before the edit mode starts, so the snapshot holds the crop and pan
        // from before the drags that follow. Entering the mode changes nothing worth announcing,
        // hence a status text and no reportChanged.
        pushUndo();
        beginImageEdit(q);
        m_modo = EditandoImagem;
        m_ativo = indice;
        emit statusText(kEdicaoImagem);
        update();
    };
    // All zeros is the "no crop" form that corteAtivo reports as inactive.
    efeitos[restaurar] = editar([q] { definirCorte(q, 0, 0, 0, 0); });
    menu.addSeparator();

    QAction* cortar = entrada(&menu, "menuCropImage", "Cortar Imagem", "Crop Image");
    cortar->setCheckable(true);
    cortar->setChecked(corteAtivo(q));
    cortar->setEnabled(imagem);
    // Acts as a toggle on the object's state when the effect runs. Without a crop it takes 5
    // percent off each side, so a picture 1000 pixels wide shows pixels 50 to 950; with one, it
    // removes the crop.
    efeitos[cortar] = editar([q] {
        if (corteAtivo(q))
            definirCorte(q, 0, 0, 0, 0);
        else
            definirCorte(q, 5, 5, 95, 95);
    });
    menu.addSeparator();

    // List order is stacking order, and one use moves the object by one place, not to the end of
    // the list.
    const auto empilhar = [this](int passo) {
        if (m_somenteLeitura || !m_documento) return;
        const int s = m_selecionado;
        const int n = m_documento->desenhos.size();
        if (s < 0 || s >= n) return;
        pushUndo();
        const int t = std::clamp(s + passo, 0, n - 1);
        if (t == s) return;
        // takeAt runs before insert, so `t` counts in the shortened list and is also the object's
        // final index. With five objects, moving index 2 by +1 leaves four, inserts at 3 and ends
        // at 3.
        m_documento->desenhos.insert(t, m_documento->desenhos.takeAt(s));
        // The selection is an index, so it has to follow the object to its new place.
        selectObject(t);
        emit reportChanged();
        update();
    };
    efeitos[entrada(&menu, "menuBringToFront", "Enviar para frente", "Bring to Front")] = [empilhar] { empilhar(1); };
    efeitos[entrada(&menu, "menuSendToBack", "Enviar para tras", "Send to Back")] = [empilhar] { empilhar(-1); };
    efeitos[entrada(&menu, "menuSelectionTool", "Ferramenta de Selecao", "Selection Tool")] = [this] {
        setTool(0);
        update();
    };

    // The entry is added only when the host enabled it, the picture's path resolves and a view
    // state file really exists for it.
    if (m_abrirNoOzra && imagem) {
        const QString arquivo =
            resolverCaminhoImagem(expandirTextoDesenho(m_documento, q, m_pastaBase), m_documento, m_pastaBase);
        QString sidecar;
        const QString modelo = templateSidecarPath(q);
        // The report's own template copy of the view state takes precedence; the file that belongs
        // to the picture is used when the template names none or its file is not there.
        if (!modelo.isEmpty()) {
            const QString resolvido = resolveAvulsasPath(modelo, m_pastaBase);
            if (!resolvido.isEmpty() && QFileInfo(resolvido).isFile()) sidecar = resolvido;
        }
        if (sidecar.isEmpty() && !arquivo.isEmpty()) sidecar = imageSidecarPath(arquivo);
        if (!arquivo.isEmpty() && !sidecar.isEmpty() && QFileInfo(sidecar).isFile())
            efeitos[entrada(&menu, "menuOpenInOzra", "Preparar no OzraDx", "Prepare in OzraDx")] = [this, arquivo] {
                emit openInOzraRequested(arquivo);
            };
    }
    efeitos[entrada(&menu, "menuRefresh", "Atualizar", "Refresh")] = [this] { update(); };
    efeitos[entrada(&menu, "menuProperties", "Propriedades\tF4", "Properties\tF4")] = [this] {
        // The object is announced again before the request, so a listener that opens its
        // properties already knows which object they are for.
        emit selectionChanged(selectedObject());
        emit propertiesRequested();
    };

    QAction* escolhida = escolherMenuUsuario(&menu, e->globalPos());
    e->accept();
    // Runs while `menu` is still alive, so the action pointers used as keys are valid. A null
    // result means the menu was cancelled, and a disabled entry has no effect even if it is
    // returned.
    if (escolhida && escolhida->isEnabled() && efeitos.contains(escolhida)) efeitos.value(escolhida)();
}

// ----------------------------------------------------------- image frames

void ReportCanvas::molduraSegueImagem(CDesenho* imagem) {
    // A picture counts as whole with no crop or with one of exactly 0 to 100 on both axes; the
    // frame is then fitted to the full picture, otherwise to its cropped part.
    const bool inteira = !corteAtivo(imagem) || (imagem->corteX == 0 && imagem->corteY == 0 && imagem->corteX2 == 100 &&
                                                 imagem->corteY2 == 100);
    if (inteira)
        fitFrameToImage(imagem);
    else
        cropToFrame(imagem);
}

// -------------------------------------------------------------- clipboard

void ReportCanvas::copySelection() {
    if (!m_documento || m_selecionado < 0 || m_selecionado >= m_documento->desenhos.size()) return;
    const CDesenho* d = m_documento->desenhos[m_selecionado];
    if (!d) return;
    // A copy by value, nodes included, so later edits to the object, or its deletion, do not reach
    // the clipboard. Only the object at m_selecionado is taken, not the whole multi-selection.
    m_objetoCopiado = *d;
}

void ReportCanvas::paste() {
    if (m_somenteLeitura || !m_documento || !m_objetoCopiado) return;
    pushUndo();
    auto* copia = new CDesenho(*m_objetoCopiado);
    // The 12 pixel shift (3 mm) keeps the copy from hiding the original. The four tests below then
    // push it back from the page's edges: an object at 640 to 840 goes to 652 to 852 and, on a
    // page 840 wide, returns to 640 to 840.
    deslocar(copia, 12, 12);
    const QSizeF pagina = pageSize();
    if (copia->x < 0) deslocar(copia, -copia->x, 0);
    if (copia->y < 0) deslocar(copia, 0, -copia->y);
    if (copia->x2 > pagina.width()) deslocar(copia, pagina.width() - copia->x2, 0);
    if (copia->y2 > pagina.height()) deslocar(copia, 0, pagina.height() - copia->y2);
    m_documento->desenhos.append(copia);
    selectObject(m_documento->desenhos.size() - 1);
    emit reportChanged();
    update();
    emit editFinished();
}

void ReportCanvas::deleteSelection() {
    if (m_somenteLeitura || !m_documento) return;
    QStringList referencias;
    // Notes the finding references while the objects still exist, each one once, because
    // removerObjeto leaves nothing to read them from. Outside findings mode the list stays empty
    // and no pivexDrawingRemoved follows.
    const auto anotar = [&](const CDesenho* d) {
        if (!m_modoPivex) return;
        const QString ref = findingReference(d);
        if (!ref.isEmpty() && !referencias.contains(ref)) referencias.append(ref);
    };
    if (m_multipla.size() <= 1) {
        const int i = m_selecionado;
        if (i < 0 || i >= m_documento->desenhos.size() || !m_documento->desenhos[i]) return;
        CDesenho* d = m_documento->desenhos[i];
        // Deleting a curve takes off its last node, and the end point x2, y2 moves to the node
        // that is now last. Three nodes become two, then one; only a curve with a single node
        // left, or none, is removed as an object below.
        if (d->tipo == kDesenhoBezier && d->filhos.size() > 1) {
            pushUndo();
            d->filhos.pop_back();
            d->x2 = d->filhos.back().x;
            d->y2 = d->filhos.back().y;
            emit reportChanged();
            emit editFinished();
            update();
            return;
        }
        anotar(d);
        pushUndo();
        removerObjeto(i);
        limparSelecao();
        emit selectionChanged(nullptr);
        update();
    } else {
        QList<int> indices = m_multipla;
        // Sorted and without duplicates, so the loop below can remove from the highest index down.
        // For 4, 2, 4 it removes 4 and then 2; going upwards, removing 2 would turn 4 into 3, and
        // a repeated index would delete a neighbour.
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (int i : indices)
            if (i >= 0 && i < m_documento->desenhos.size() && m_documento->desenhos[i])
                anotar(m_documento->desenhos[i]);
        pushUndo();
        for (int k = indices.size() - 1; k >= 0; --k)
            if (indices[k] >= 0 && indices[k] < m_documento->desenhos.size()) removerObjeto(indices[k]);
        // The indices held by the selection name other objects, or none, after the removal, so
        // they are cleared before anyone is told.
        limparSelecao();
        emit selectionChanged(nullptr);
    }
    // Ends any drag or edit mode, as the object it worked on may be gone.
    m_modo = Ocioso;
    emit reportChanged();
    emit editFinished();
    // Sent last, when the objects are already out of the document and the change has been
    // announced.
    for (const QString& ref : referencias) emit pivexDrawingRemoved(ref);
    update();
}

// --------------------------------------------------------- new pictures

QRectF ReportCanvas::pictureArea() const {
    const QSizeF pagina = pageSize();
    if (!m_documento) return QRectF(QPointF(), pagina);
    // The document's margins in millimetres where it sets them; elsewhere
    // the 10 mm that any printer can print up to.
    const auto margem = [](std::int32_t mm) { return 4.0 * (mm > 0 ? mm : 10); };
    // Margins are millimetres at 4 pixels each, and a value of zero or less counts as unset. With
    // none set, an 840 × 1188 page gives 760 × 1108 starting at (40, 40); a left margin of 20 mm
    // would start it at x = 80.
    const QRectF area = QRectF(QPointF(), pagina)
                            .adjusted(margem(m_documento->MargemEsq), margem(m_documento->MargemSup),
                                      -margem(m_documento->MargemDir), -margem(m_documento->MargemInf));
    // Margins that leave no room, such as 110 mm on both sides of an 840 pixel page (880 in all),
    // make the rectangle invalid; the whole page is used instead.
    return area.isValid() ? area : QRectF(QPointF(), pagina);
}

QRectF ReportCanvas::emptyPictureFrame(const QPointF* ponto) const {
    if (!m_documento) return {};
    const QList<CDesenho*>& objetos = m_documento->desenhos;
    // Candidates are tried in list order, so the first fitting frame wins, not the topmost one.
    for (const CDesenho* f : objetos) {
        if (!f || f->tipo != kDesenhoQuadro || !naPaginaAtual(f)) continue;
        const QRectF q = moldura(f);
        if (q.width() < kMenorQuadroImagem || q.height() < kMenorQuadroImagem) continue;
        if (ponto && !q.contains(*ponto)) continue;
        // What lies inside the frame fills it: the findings text of a box,
        // the picture put there before.
        const QRectF folga = q.adjusted(-2, -2, 2, 2);
        bool vazio = true;
        for (const CDesenho* o : objetos) {
            if (!o || o == f || !naPaginaAtual(o)) continue;
            const QRectF r = moldura(o);
            // Only an object lying entirely within the frame, give or take 2 pixels for edges that
            // just touch it, fills it. One that merely overlaps, or a larger box around the frame,
            // does not; an outer frame holding an inner one is itself not empty, while the inner
            // one can still be chosen.
            if (r.left() >= folga.left() && r.right() <= folga.right() && r.top() >= folga.top() &&
                r.bottom() <= folga.bottom()) {
                vazio = false;
                break;
            }
        }
        if (vazio) return q;
    }
    return {};
}

void ReportCanvas::placePictureOnPage(CDesenho* d, const QPointF* ponto, bool emQuadro) {
    // The picture's own size first: "1:1" from the top left.
    d->estiloImagem = QStringLiteral("N");
    // A provisional frame: imageFullRect reads the style and the frame from the object, so both
    // have to be set before it is asked for the natural size.
    d->x = d->y = 0;
    d->x2 = 180;
    d->y2 = 140;
    QSize pixels;
    const QRectF natural = imageFullRect(d, &pixels);
    const QRectF quadro = emQuadro ? emptyPictureFrame(ponto) : QRectF();
    const QRectF area = pictureArea();
    QRectF r;
    if (pixels.isEmpty()) {
        // A file that gives no picture keeps a frame of its own for its name.
        r = QRectF(QPointF(), QSizeF(180, 140));
        r.moveCenter(quadro.isValid() ? quadro.center() : ponto ? *ponto : area.center());
    } else if (quadro.isValid()) {
        // The fit scales in both directions. An 800 × 600 picture in a 400 × 400 frame becomes 400
        // × 300 with 50 pixels free above and below, and a 100 × 75 one is enlarged to the same
        // size.
        r = QRectF(QPointF(), natural.size().scaled(quadro.size(), Qt::KeepAspectRatio));
        r.moveCenter(quadro.center());
        d->estiloImagem = QStringLiteral("A");
    } else {
        QSizeF tamanho = natural.size();
        // Here a picture is only ever reduced. With an area of 760 × 1108, one of 1520 × 1000
        // becomes 760 × 500 in style "A", while one that fits keeps its size and style "N".
        if (tamanho.width() > area.width() || tamanho.height() > area.height()) {
            tamanho = tamanho.scaled(area.size(), Qt::KeepAspectRatio);
            d->estiloImagem = QStringLiteral("A");
        }
        r = QRectF(QPointF(), tamanho);
        r.moveCenter(ponto ? *ponto : area.center());
    }
    // A picture put into a frame stays centred there even if the frame reaches beyond the margins;
    // moving it inside them would take it off its frame.
    if (!quadro.isValid()) {
        // Wholly inside the margins, wherever it was dropped.
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width())));
        // std::clamp needs its lower bound not to exceed the upper, which the inner max ensures
        // when the picture is larger than the area; it then starts at the margin. With an area
        // from 40 to 1148, a picture 300 high dropped with its top at 1000 moves up to 848.
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height())));
    }
    d->x = r.left();
    d->y = r.top();
    d->x2 = r.right();
    d->y2 = r.bottom();
}

// The caller has checked the document and recorded the undo step. The file goes in before the
// placing because the natural size is read from it.
void ReportCanvas::acrescentarImagem(const QString& caminho, const QPointF* ponto, bool emQuadro) {
    auto* d = new CDesenho();
    d->tipo = kDesenhoImagem;
    placeImageFile(d, caminho);
    d->fonte = QStringLiteral("Microsoft Sans Serif");
    d->tamanhoFonte = 10;
    d->cor = static_cast<std::int32_t>(QColor(Qt::white).rgba());
    d->espessura = 1;
    d->Fase = faseNova();
    placePictureOnPage(d, ponto, emQuadro);
    // Without the mark, findings mode would treat the new picture as locked and not selectable, so
    // it is set before the object is selected.
    if (m_modoPivex) d->grupoVisivel = QStringLiteral("auto");
    // Appended only after it is placed, so the search for an empty frame does not meet the new
    // picture itself. From here the document holds the object.
    m_documento->desenhos.append(d);
    selectObject(m_documento->desenhos.size() - 1);
}

void ReportCanvas::insertImage(const QString& caminho, bool emQuadro) {
    // Refusals come before pushUndo, so a call that inserts nothing adds no step and leaves the
    // redo stack alone.
    if (m_somenteLeitura || caminho.isEmpty() || !m_documento) return;
    pushUndo();
    acrescentarImagem(caminho, nullptr, emQuadro);
    emit reportChanged();
    update();
    emit editFinished();
}

// ------------------------------------------------------------------ drops

void ReportCanvas::dragEnterEvent(QDragEnterEvent* e) {
    // Entering follows the same rule as moving, so the cursor's answer does not change between the
    // two.
    dragMoveEvent(e);
}

void ReportCanvas::dragMoveEvent(QDragMoveEvent* e) {
    // Looks only for the presence of links, not at what they name; whether the first is a local
    // file is settled in dropEvent.
    if (!m_somenteLeitura && e->mimeData() && e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        e->ignore();
}

void ReportCanvas::dropEvent(QDropEvent* e) {
    if (m_somenteLeitura || !m_documento || !e->mimeData() || !e->mimeData()->hasUrls()) {
        e->ignore();
        return;
    }
    const QList<QUrl> urls = e->mimeData()->urls();
    // Only the first file is placed, and only a file of this machine.
    const QString caminho = !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
    if (caminho.isEmpty()) {
        e->ignore();
        return;
    }
    const QPointF p = toPagePoint(e->posF());
    // Decides whether the dropped file may replace this picture. A locked one never qualifies, and
    // in findings mode it has to be marked auto or have been unlocked.
    const auto podeSubstituir = [this](const CDesenho* d) {
        if (!d || d->tipo != kDesenhoImagem || m_travadas.contains(d)) return false;
        if (m_modoPivex) return isAutoObject(d) || m_destravadas.contains(d);
        return pageCount() <= 1 || naPaginaAtual(d);
    };
    int alvo = -1;
    for (int k = m_documento->desenhos.size() - 1; k >= 0 && alvo < 0; --k) {
        const CDesenho* d = m_documento->desenhos[k];
        if (!podeSubstituir(d)) continue;
        // The hit is tested against the part of the picture actually shown, so a drop on the bare
        // part of a frame does not replace its picture. The frame serves when there is no valid
        // shown part.
        QRectF r = imageShownRect(d);
        if (!r.isValid()) r = moldura(d);
        if (r.contains(p)) alvo = k;
    }
    // One step covers either outcome, replacing or adding, and it is recorded only after the drop
    // has been found usable.
    pushUndo();
    if (alvo >= 0) {
        CDesenho* d = m_documento->desenhos[alvo];
        // Passing the old reference names the file being replaced, whose view state can then be
        // carried over to the new one.
        placeImageFile(d, caminho, d->texto);
        molduraSegueImagem(d);
        selectObject(alvo);
    } else {
        acrescentarImagem(caminho, &p, true);
    }
    emit reportChanged();
    update();
    emit editFinished();
    // Leaves any mode that was running, so later pointer moves do not go on acting on the object
    // active before the drop.
    m_modo = Ocioso;
    m_ativo = -1;
    e->acceptProposedAction();
}

// ------------------------------------------------------ view state files

QString ReportCanvas::absolutoNaBase(const QString& referencia) const {
    // Tries the resolver first, then joins a relative reference to the base folder without
    // checking that the file exists. Only without a base folder does a relative path fall back to
    // the process's working directory.
    const QString resolvido = resolveAvulsasPath(referencia, m_pastaBase);
    if (!resolvido.isEmpty()) return resolvido;
    if (QFileInfo(referencia).isRelative() && !m_pastaBase.isEmpty()) return QDir(m_pastaBase).filePath(referencia);
    return QFileInfo(referencia).absoluteFilePath();
}

void ReportCanvas::carryImageSidecar(const QString& anterior, const QString& novo) {
    if (anterior.isEmpty() || novo.isEmpty()) return;
    const QString sidecarAntigo = imageSidecarPath(absolutoNaBase(anterior));
    const QString sidecarNovo = imageSidecarPath(absolutoNaBase(novo));
    if (sidecarAntigo.isEmpty() || sidecarNovo.isEmpty()) return;
    // Two spellings are two files here: the same file is told by its
    // canonical path, never by comparing letters without case.
    if (caminhoCanonico(sidecarAntigo) == caminhoCanonico(sidecarNovo)) return;
    // The old picture has no view state to hand on, so any file the new one has stays as it is.
    if (!QFileInfo(sidecarAntigo).isFile()) return;
    QString erro;
    // A failure is only reported as status text; replacing the picture goes on regardless. Both
    // values go into one arg call, so a "%1" or "%2" inside the path is not taken for a
    // placeholder.
    if (!ozra::plataforma::copiarArquivoSeguro(sidecarAntigo, sidecarNovo, true, &erro))
        emit statusText(
            QStringLiteral("Estado de visualizacao da imagem anterior nao copiado (%1): %2").arg(sidecarNovo, erro));
}
