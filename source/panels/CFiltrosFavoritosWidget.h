#pragma once
// The user's favourite 3D filters: a short list of filter names kept in the
// data folder's "favorites.json" and shown as a grid of thumbnails inside a
// tree widget of the 3D filters panel ("Favoritos"/"Favorites").
//
// The file is the only state: every operation reads it again, and the list
// on screen is rebuilt from it after every change. Its content is a JSON
// array of strings in display order, each a filter path relative to the
// data folder's "Filtros/" with its extension ("A.f3d", "Grupo/B.flt").
// Reading also takes an object whose member "favorites" holds that array;
// strings are trimmed, empty ones and repeats (ignoring case) skipped. The
// file is written whole through QSaveFile (gravarArquivoSeguro, which checks
// the write before the rename), so a failed write leaves the old
// one and the display unchanged.
//
// A name from the file becomes a path only when it stays inside "Filtros/":
// a name holding "..", a backslash, or an absolute path is listed with the
// built-in picture and never read. The filter folder and the thumbnails
// (written lower-cased next to their filters) are found whatever their case.
//
// The widget itself stays hidden: it builds a list widget ("lstFavoritos")
// into the tree handed over as parent (nothing is built when the parent is
// not a QTreeWidget). Item data role 4 (the status tip) carries the name.

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

class CFiltrosFavoritosWidget : public QWidget {
    Q_OBJECT
public:
    /// `parent` is the panel's favourites tree.
    explicit CFiltrosFavoritosWidget(QWidget* parent = nullptr);

    /// Adds `nome` (trimmed) at the end; true when the file now holds it and
    /// the list was refreshed (also when it was there already, ignoring
    /// case). False for an empty name or a failed write.
    bool adicionarFavorito(QString nome);
    /// Reads the file again and refreshes the list.
    void recarregarFavoritos();
    /// Removes every favourite equal to `nome` ignoring case; true when one
    /// was removed, the file written and the list refreshed.
    bool removerFavorito(QString nome);

    /// The favourites as the file holds them now.
    QStringList lerFavoritos() const;
    /// The file "favorites.json" of the data folder at construction.
    QString arquivo() const { return m_arquivo; }
    /// The picture of a favourite: its filter's ".bmp" next to the filter
    /// when there is one (and the name is safe), else ":/img/img/Sim.png".
    static QString caminhoMiniatura(const QString& nome);
    /// A name stays inside "Filtros/": relative, no "..", no backslash.
    static bool nomeSeguro(const QString& nome);

    QTreeWidget* arvoreFavoritos = nullptr;
    QListWidget* lstFavoritos = nullptr;
    QTreeWidgetItem* itemFavoritos = nullptr;

signals:
    void signalFavoritoDoubleClicked(QString nomeFiltro);

public slots:
    void onFavoritoDoubleClicked(QListWidgetItem* item);
    void onFavoritosContextMenu(QPoint pt);

protected:
    /// The heights follow the list's width (a wider panel, fewer rows).
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool gravarFavoritos(const QStringList& lista) const;
    void exibirFavoritos(const QStringList& lista);
    void ajustarAltura();
    void montarArvore();

    QString m_arquivo;
    bool m_ajustando = false;
    int m_larguraAjustada = -1;
};
