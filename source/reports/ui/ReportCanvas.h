#pragma once
// The report page canvas: one report document (CPaginaImpressao,
// stores/CPaginaImpressao.h) shown one page at a time on a dark backdrop
// and edited object by object (CDesenho, stores/CDesenho.h) in place.
//
// The document belongs to the host: the canvas keeps a plain pointer to it
// but creates, changes and deletes its objects, and owns the copies in its
// clipboards and undo stacks. The host calls setReport(nullptr) (or another
// document) before it frees the document.
//
// Coordinates: document pixels, 4 per millimetre, origin at the page's top
// left (an A4 page is 840 × 1188); the page is drawn at zoom / 100 widget
// pixels per document pixel, at the one place pageRect gives whatever its
// number. An object is on page Fase (below 1: page 1) when the document
// has more than one page; with one page every object is on it.
//
// Undo: a snapshot is the objects by value, each a read-only copy shared
// with the snapshots before it while the object stays the same, so a step
// costs what it changed. CDesenho's texts are QStrings, so a copy shares
// their data (a picture's Base64 preview of up to 4096 × 4096 pixels among
// them) with the document until one side writes; taking, restoring and
// redoing never convert, trim or re-encode a text. The undo stack keeps 50
// snapshots; every new edit empties the redo stack.
//
// Findings mode (the findings view's document preview): new objects are
// marked "auto" (GrupoVisivel) and carry the finding reference as the first
// line of their Tag; only objects so marked, or unlocked images, can be
// selected. Status texts are Portuguese only.
//
// Questions (the image file to place) go through the question seam
// (app/CInteracaoUsuario.h). UI thread only.

#include "stores/CDesenho.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <QVector>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class CPaginaImpressao;
class QPainter;

class ReportCanvas : public QWidget {
    Q_OBJECT

public:
    /// The state one undo step brings back.
    struct Snapshot {
        /// The objects by value, nodes included; an object unchanged from
        /// one step to the next is one copy for both.
        std::vector<std::shared_ptr<const CDesenho>> objetos;
        int pageCount = 1;
        int currentPage = 1;
        int selectedIndex = -1;
    };

    /// Interaction modes.
    enum Modo {
        Ocioso = 0,
        Criando = 1,
        Movendo = 2,
        Redimensionando = 3,
        EditandoTexto = 4,
        EditandoImagem = 5,
        ArrastandoRotulo = 6
    };

    static constexpr int kLimiteDesfazer = 50;
    static constexpr int kLimitePaginas = 99;
    /// The smallest frame a picture is put into: 20 mm a side.
    static constexpr double kMenorQuadroImagem = 80;

    explicit ReportCanvas(QWidget* parent = nullptr);
    ~ReportCanvas() override;

    // Document and view.
    void setReport(CPaginaImpressao* documento, const QString& pastaBase);
    CPaginaImpressao* report() const { return m_documento; }
    QString baseFolder() const { return m_pastaBase; }
    void setReadOnly(bool somenteLeitura);
    bool isReadOnly() const { return m_somenteLeitura; }
    void setTool(int ferramenta);
    int tool() const { return m_ferramenta; }
    void setZoom(int percentual);
    int zoom() const { return m_zoom; }
    QPointF panOffset() const { return m_pan; }
    int interactionMode() const { return m_modo; }

    // Geometry.
    /// The page in widget pixels.
    QRectF pageRect() const;
    /// The page's size in document pixels (840 × 1188 when unset).
    QSizeF pageSize() const;
    QPointF toPagePoint(const QPointF& widget) const;
    QPointF toWidgetPoint(const QPointF& pagina) const;

    // Pages.
    int currentPage() const { return m_paginaAtual; }
    int pageCount() const { return std::max(1, m_paginas); }
    void setCurrentPage(int pagina);
    void addPage();
    bool removePage(int pagina);
    void copyPage(int pagina);
    bool hasCopiedPage() const { return !m_paginaCopiada.empty(); }
    void pastePage();
    void reorderPages(const QList<int>& ordem);

    // Selection.
    int selectedIndex() const { return m_selecionado; }
    void selectObject(int indice);
    CDesenho* selectedObject() const;
    /// The multi-selection, in the order its indices were added.
    QList<int> multiSelection() const { return m_multipla; }
    /// Whether the object counts as marked "auto" (always outside findings mode).
    bool isAutoObject(const CDesenho* objeto) const;
    bool isSelectable(int indice) const;

    /// Selects every object the user may select, on all pages (in findings
    /// mode only objects marked "auto"; never locked images).
    void selectAll();

    // History.
    void pushUndo();
    Snapshot takeSnapshot() const;
    void restoreSnapshot(const Snapshot& snapshot);
    bool undo();
    bool redo();
    int undoCount() const { return static_cast<int>(m_desfazer.size()); }
    int redoCount() const { return static_cast<int>(m_refazer.size()); }
    /// The undo snapshot at `i` (0 the oldest), for hosts that show history.
    const Snapshot* undoSnapshot(int i) const;
    /// Between the two calls every edit shares one undo step (the first
    /// one's snapshot), so a flow of many page operations undoes at once.
    /// Calls nest; the step is closed by the outermost end.
    void beginUndoGroup();
    void endUndoGroup();

    // Edits the window runs on the whole document (ReportCanvasLimpeza.cpp),
    // each one undo step, the selection and the image locks cleared first
    // so no index or identity names an object that is gone.
    /// Removes and frees every object of every page, last first; false when
    /// read-only, without a document or with nothing to remove.
    bool removeAllObjects();
    /// Empties the point list (`filhos`) of the selected object and clears
    /// the selection; false when read-only or when it has no points.
    bool removeAuxiliaryPoints();

    // Image locks (the context menu sets them; snapshot restores drop them).
    void lockImage(const CDesenho* imagem);
    void unlockImage(const CDesenho* imagem);
    bool isImageLocked(const CDesenho* imagem) const { return m_travadas.contains(imagem); }
    void setImageUnlockedForFindings(const CDesenho* imagem, bool desbloqueada);
    bool isImageUnlockedForFindings(const CDesenho* imagem) const { return m_destravadas.contains(imagem); }

    // Findings mode.
    void setPivexMode(bool ativo);
    bool isPivexMode() const { return m_modoPivex; }
    void setPivexDescription(const QString& referencia, const QString& rotulo);
    void setPivexLabel(const QString& texto);
    void setPivexArrowStartText(bool inicio);
    void setPivexColors(const QList<QColor>& cores);
    void setPivexColor(const QColor& cor);
    void setPivexColorFixed(bool fixa);
    void setPivexThickness(int espessura);
    void setPivexBarSize(int haste);
    void setPivexFontSize(int tamanho);
    int pivexThickness() const { return m_pivexEspessura; }
    int pivexBarSize() const { return m_pivexHaste; }
    int pivexFontSize() const { return m_pivexFonte; }
    QString pivexLabel() const { return m_pivexRotuloTexto; }
    void applyThicknessToSelection(int espessura);
    void applyBarSizeToSelection(int haste);
    void applyFontSizeToSelection(int tamanho);
    void removePivexDrawings(const QString& referencia);
    bool hasPivexDrawing(const QString& referencia) const;
    void announcePivexDrawings();
    void removeAutoObjects();
    /// The colour a new findings drawing takes now.
    QColor pivexColorForNewObject() const;

    // New objects outside findings mode take a colour that shows on their
    // page: the one chosen last in the editor (setNewObjectColor), else
    // black on a light page background and white on a dark one.
    QColor newObjectColor() const;
    /// The colour new objects take from now on; an invalid one goes back to
    /// the page's.
    void setNewObjectColor(const QColor& cor);

    // Image geometry.
    /// The whole picture of an image object placed in its frame by its style
    /// letter, in document pixels, with its size in pixels; the frame itself
    /// (and an empty size) when no picture can be read.
    QRectF imageFullRect(const CDesenho* objeto, QSize* pixels = nullptr) const;
    /// The part of the whole picture its crop shows.
    QRectF imageShownRect(const CDesenho* objeto) const;
    /// Whether an image's frame can be resized (style letter other than "N"
    /// and "E").
    static bool imageFrameResizable(const CDesenho* objeto);

    /// The image file the user picks ("Selecionar imagem", starting in the
    /// base folder); empty when cancelled.
    QString chooseImageFile();
    /// Places the file into the image object: its stored reference, the
    /// preview lock cleared, a template copy of its view state, its
    /// preview. `referenciaAnterior`, when not empty, is the stored
    /// reference of the file it replaces.
    void placeImageFile(CDesenho* objeto, const QString& caminho, const QString& referenciaAnterior = QString());

    /// The topmost selectable object of the current page under a page point
    /// (7 document pixels of tolerance), or -1.
    int hitTest(const QPointF& pagina) const;
    /// The distance from `p` to the segment a-b (to `a` for a segment of no
    /// length).
    static double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b);
    /// Ends the curve in progress: one of fewer than two nodes is removed;
    /// the step its press left pending is recorded.
    void finishPolyline();

    /// The finding reference of an object: its Tag's first line, trimmed,
    /// unless empty or a marker ("OZ_"); empty otherwise.
    static QString findingReference(const CDesenho* objeto);

    // Pointer editing: all points in document pixels unless named widget.
    /// The 8 handles of a frame: top-left, top centre, top-right, right
    /// centre, bottom-right, bottom centre, bottom-left, left centre.
    static QVector<QPointF> handlePoints(const QRectF& r);
    /// The first handle within 8 of the point; -1 for a frame under 6 × 6.
    static int handleAt(const QPointF& ponto, const QRectF& r);
    /// The topmost selectable measure line or arrow whose label box (grown
    /// by 4) holds the point, or -1.
    int labelHitTest(const QPointF& pagina) const;
    bool grabObjectAt(const QPointF& pagina, const QPointF& widget);
    bool grabPointAt(int indice, const QPointF& widget);
    bool createObjectForTool(const QPointF& pagina);
    void updateCreation(CDesenho* objeto, const QPointF& pagina);
    /// False when the click made nothing (the object is then gone).
    bool finishCreation(CDesenho* objeto);
    static void moveObjectBy(CDesenho* objeto, const QPointF& delta);

    // Image edit (crop and pan in percent of the picture).
    void beginImageEdit(CDesenho* objeto);
    void dragCropEdge(int alca, const QPointF& delta);
    void commitImageEdit(CDesenho* objeto);
    void cropToFrame(CDesenho* objeto);
    void fitFrameToImage(CDesenho* objeto);
    double cropWidth() const { return m_corteLargura; }
    double cropHeight() const { return m_corteAltura; }

    // Object commands (ReportCanvasComandos.cpp): the object clipboard, which
    // outlives setReport so an object can be pasted into another document,
    // inserting a picture, the viewer entry of the context menu and the view
    // state carried when a picture's file is replaced.
    void copySelection();
    void paste();
    void deleteSelection();
    /// A new picture of the file, placed by placePictureOnPage with no
    /// point, as one undo step; `emQuadro` false keeps it out of the
    /// picture frames (a logo is no picture of the exam).
    void insertImage(const QString& caminho, bool emQuadro = true);
    /// Where a new picture lands, always on the page: into the first empty
    /// picture frame of the current page (the one under `ponto`, when
    /// given), fitted to it with its proportions kept ("A"); else at its own
    /// size ("N"), scaled down ("A") when that does not fit within the
    /// page's margins (pictureArea), centred on `ponto` or on the page and
    /// moved wholly inside the margins.
    void placePictureOnPage(CDesenho* imagem, const QPointF* ponto, bool emQuadro = true);
    /// The first frame (kind 5) of the current page of at least 20 x 20 mm
    /// that holds no other object of the page (under `ponto`, when given);
    /// a null rectangle when there is none.
    QRectF emptyPictureFrame(const QPointF* ponto = nullptr) const;
    /// The page within its margins (each 10 mm where the document sets
    /// none), in document pixels.
    QRectF pictureArea() const;
    void setOpenInOzraEnabled(bool ativo) { m_abrirNoOzra = ativo; }
    bool isOpenInOzraEnabled() const { return m_abrirNoOzra; }
    bool hasCopiedObject() const { return m_objetoCopiado.has_value(); }
    /// Gives the picture now stored as `novo` the view state (sidecar) of the
    /// one stored as `anterior`; a failed copy keeps the new picture's own.
    void carryImageSidecar(const QString& anterior, const QString& novo);

signals:
    void selectionChanged(CDesenho* objeto);
    void reportChanged();
    void editFinished();
    void pivexDrawingCreated(QString ref, QString label, QColor color);
    void pivexDrawingRemoved(QString reference);
    void statusText(QString texto);
    void propertiesRequested();
    void selectToolRequested();
    void openInOzraRequested(QString imagePath);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintEditedText(QPainter* painter, const QRectF& pagina);
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool naPaginaAtual(const CDesenho* objeto) const;
    /// The key typed into the text being edited; false when the key is not
    /// one that edits it.
    bool digitarTexto(QKeyEvent* e);
    int faseNova() const;
    void limparSelecao();
    /// Runs `mudar` (true when it changed the object) on every object of the
    /// selection; a change is announced once.
    template <typename Mudar>
    void aplicarNaSelecao(Mudar mudar);
    void removerObjeto(int indice);
    void esquecerObjeto(const CDesenho* objeto);
    void aplicarTamanhoMinimo();
    void desenharMultiplaSelecao(QPainter* p);
    void copiarSidecarModelo(CDesenho* objeto, const QString& arquivo);
    // Pointer editing helpers.
    CDesenho* objetoEm(int indice) const;
    void marcarPassoPendente();
    void gravarPassoPendente();
    void iniciarArrasteRotulo(int indice);
    void pressionarSelecao(const QPointF& p, const QPointF& widget);
    void pressionarCurva(const QPointF& p, const QPointF& widget);
    void redimensionar(CDesenho* d, const QPointF& p);
    void entregarMenuContexto(const QPoint& local, const QPoint& global, Qt::KeyboardModifiers m);
    bool pressionarEdicaoImagem(const QPointF& p);
    void moverEdicaoImagem(CDesenho* d, const QPointF& p, Qt::MouseButtons botoes);
    void soltarEdicaoImagem();
    void encerrarEdicaoImagem();
    void abrirEdicaoImagem(int indice, const QPointF& p);

    // Object commands (ReportCanvasComandos.cpp).
    bool menuTravas(QContextMenuEvent* e, const QPointF& p, CDesenho* q);
    void menuObjeto(QContextMenuEvent* e, int indice);
    /// Appends and selects a new picture of the file, placed by
    /// placePictureOnPage.
    void acrescentarImagem(const QString& caminho, const QPointF* ponto, bool emQuadro);
    void molduraSegueImagem(CDesenho* imagem);
    QString absolutoNaBase(const QString& referencia) const;
    bool m_abrirNoOzra = false;

    CPaginaImpressao* m_documento = nullptr;
    QString m_pastaBase;
    int m_ferramenta = 0;
    int m_zoom = 100;
    QPointF m_pan;
    int m_selecionado = -1;
    QList<int> m_multipla;
    int m_paginas = 1;
    int m_paginaAtual = 1;
    int m_modo = Ocioso;
    int m_alca = -1;
    int m_ativo = -1;
    int m_pontoAgarrado = -1;
    bool m_somenteLeitura = false;
    bool m_modoPivex = false;

    int m_pivexFonte = 10;
    QString m_pivexRotuloTexto;
    bool m_pivexRotuloInicio = true;
    QString m_pivexReferencia;
    QString m_pivexDescricao;
    QList<QColor> m_pivexCores;
    bool m_pivexCorFixa = false;
    QColor m_pivexCor = QColor(0, 128, 128);
    QColor m_corNovos;  ///< invalid: the page's
    int m_pivexEspessura = 3;
    int m_pivexHaste = 6;

    QPointF m_ultimo;
    bool m_menuNaSoltura = false;

    bool m_curvaEmAndamento = false;
    int m_indiceCurva = -1;

    std::optional<CDesenho> m_objetoCopiado;
    std::vector<CDesenho> m_paginaCopiada;
    QSet<const CDesenho*> m_travadas;
    QSet<const CDesenho*> m_destravadas;

    bool m_arrasteDireito = false;
    QPoint m_pressaoGlobal;
    QPoint m_ultimaGlobal;
    bool m_moveuDireito = false;
    bool m_suprimirMenu = false;

    double m_corteLargura = 100;
    double m_corteAltura = 100;
    QRectF m_imagemInteira;
    QSize m_imagemPixels;
    double m_arraste[4] = {0, 0, 0, 0};
    bool m_arrasteDentro = false;

    /// The copy each document object had in the last snapshot, in the
    /// document's order, shared by the next one while the object stays
    /// equal to it; and a spare list, so a snapshot allocates no new one.
    struct CopiaObjeto {
        const CDesenho* origem = nullptr;
        std::shared_ptr<const CDesenho> copia;
    };
    mutable std::vector<CopiaObjeto> m_copias;
    mutable std::vector<CopiaObjeto> m_copiasReserva;
    std::optional<Snapshot> m_desfazerPendente;
    std::deque<Snapshot> m_desfazer;
    std::deque<Snapshot> m_refazer;
    int m_grupoDesfazer = 0;
    bool m_grupoEmpurrado = false;
};

// The selection signal carries the object: signal spies and queued
// connections need its type known.
Q_DECLARE_METATYPE(CDesenho*)
