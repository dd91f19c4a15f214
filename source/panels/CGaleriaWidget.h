#pragma once
// The patient image gallery and stamps panel of the "Galeria" tab
// ("widGaleria"), created by the main window's form with its tab page as
// parent.
//
// The tree `twGaleria` shows the pictures ("jpg", "jpeg", "png", "tif",
// "tiff"), PDF documents and videos ("mp4", "avi") of the open study's
// folder and its sub-folders as thumbnails, one icon list per folder, the
// newest first. The study's image folder (captures, camera videos), which
// lies beside a folder study, is listed too, under its own name; any other
// file outside the shown folder goes under "Externo". Below the tree,
// `lstCarimbos` lists the stamps (the "*.png" of the data folder's
// "Carimbos/").
//
// Commands (context menu of a folder list): three thumbnail sizes, Delete
// (also the Delete key; the files are removed from the disk without a
// question), Update, Choose Folder, Print, Send to the clinic's image
// server. A double click opens a picture in the window's image viewer and
// a PDF or a video with the desktop's application (app/AreaTrabalho.h).
//
// The tree's enabled flag is the stale mark: disabled, the next
// atualizarGaleria (or recarregar) loads the study's folder; enabled, they
// do nothing. Items: tool tip and status tip hold the path as given,
// UserRole + 1 the file's modification time, UserRole + 2 its absolute
// path with "/". Thumbnails are decoded at the largest thumbnail size.
//
// The panel reaches the window through its two signals and the call-backs
// below (each may stay empty: the command then says in the log that it is
// not available). UI thread only.

#include <QDateTime>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CVolumeCTR;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

class CGaleriaWidget : public QWidget {
    Q_OBJECT
public:
    explicit CGaleriaWidget(QWidget* parent = nullptr);
    ~CGaleriaWidget() override;

    /// One file into its folder's list (a path holding "nada.jpg" is
    /// skipped; a file already listed gets a fresh item in its place).
    void adicionarImagem(const QString& caminho);
    /// Every picture, PDF and video of `pasta` and its sub-folders (sub-
    /// folders starting with "." skipped), pending events processed before
    /// each file; nothing without an open study. A study opened from one
    /// mesh or picture takes `pasta` as that file: its folder, and only the
    /// files whose names start with the file name's first six characters.
    void carregarImagens(const QString& pasta);
    /// Reloads a stale gallery from the open study's folder (a folder
    /// study) and marks it loaded; nothing without a study or when loaded.
    void atualizarGaleria();
    /// The same as atualizarGaleria (the gallery page came to the front).
    void recarregar() { atualizarGaleria(); }
    /// Empties the tree and forgets its folders; the shown folder and the
    /// stale mark stay.
    void limparGaleria();
    /// Enables (loaded) or disables (stale) the tree.
    void setGaleriaHabilitada(bool habilitada);
    /// Refills the stamps from "Carimbos/" of the data folder, by name.
    void carregarCarimbos();
    /// The thumbnail size of every folder list (and of later ones).
    void definirTamanhoMiniatura(const QSize& tamanho);
    /// The path of the first selected item of the first folder list (in key
    /// order) that has one; empty when nothing is selected.
    QString imagemSelecionada() const;
    /// The paths of every selected item, lists in key order.
    QStringList imagensSelecionadas() const;
    /// The path of the first selected stamp; empty when none.
    QString carimboSelecionado() const;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    /// The folder shown (cleaned), empty before the first load.
    QString pastaRaiz() const { return m_pastaRaiz; }
    QSize tamanhoMiniatura() const { return m_tamanhoMiniatura; }
    /// The icon list of a folder key ("" the shown folder itself,
    /// "Externo", "sub/folder"); null when the key has none.
    QListWidget* listaDaChave(const QString& chave) const { return m_listasPorPasta.value(chave); }
    QStringList chaves() const { return m_listasPorPasta.keys(); }
    QTreeWidget* arvore() const { return m_arvore; }
    /// Every item's path, lists in key order, items in their list's order.
    QStringList imagens() const;
    QListWidget* carimbos() const { return m_carimbos; }

    /// The window's services: the open study (default: the one the
    /// settings object publishes), the image viewer, and the upload of a
    /// file to an address (the window's sendfile).
    void setVolumeAtual(std::function<CVolumeCTR*()> f) { m_volumeAtual = std::move(f); }
    void setAbrirImageViewer(std::function<void(const QString&)> f) { m_abrirImageViewer = std::move(f); }
    void setEnviarArquivo(std::function<void(const QString& url, const QString& arquivo)> f) {
        m_enviarArquivo = std::move(f);
    }
    /// The open study's image folder (empty: none).
    void setPastaImagens(std::function<QString(const CVolumeCTR&)> f) { m_pastaImagensEstudo = std::move(f); }

    /// The folder key of a file (see the header).
    QString chaveDaPasta(const QString& caminho) const;

signals:
    /// A stamp was double-clicked: the window places it.
    void signalCarimboDoubleClicked(QListWidgetItem* item);
    /// The end of every Choose Folder command.
    void signalEscolherPasta();

public slots:
    void onContextMenuGaleria(QPoint pt);
    void onGaleriaDoubleClicked(QListWidgetItem* item);
    void onImagemGrande();
    void onImagemMedia();
    void onImagemPequena();
    void onExcluirImagem();
    void onImprimir();
    void onEnviarZV();
    void onAtualizar();
    void onEscolherPasta();

private:
    CVolumeCTR* volumeAtual() const;
    QListWidget* listaDaPasta(const QString& chave);
    void configurarLista(QListWidget* lista);
    void ajustarAltura(QListWidget* lista) const;
    /// Loads `pasta` with the name prefix (see carregarImagens).
    void carregarPasta(const QString& pasta, const QString& prefixo);
    int posicaoInsercao(QListWidget* lista, const QDateTime& data, const QString& absoluto) const;

    QTreeWidget* m_arvore = nullptr;
    QListWidget* m_carimbos = nullptr;
    QString m_pastaRaiz;
    /// The study's image folder when it lies outside the shown folder: its
    /// files take its name as their key.
    QString m_pastaImagens;
    QSize m_tamanhoMiniatura{175, 175};
    QMap<QString, QListWidget*> m_listasPorPasta;
    QMap<QString, QTreeWidgetItem*> m_nosPorPasta;
    QTreeWidgetItem* m_itemRaiz = nullptr;
    std::function<CVolumeCTR*()> m_volumeAtual;
    std::function<void(const QString&)> m_abrirImageViewer;
    std::function<void(const QString&, const QString&)> m_enviarArquivo;
    std::function<QString(const CVolumeCTR&)> m_pastaImagensEstudo;
};
