#pragma once
// The patient image gallery and stamps panel of the "Galeria" tab.
// Created by the main window's form with its tab page as parent.

#include <QStringList>
#include <QWidget>

class QListWidgetItem;

class CGaleriaWidget : public QWidget {
    Q_OBJECT
public:
    explicit CGaleriaWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    void carregarCarimbos() {}
    /// The gallery takes input only while a study is open.
    void setGaleriaHabilitada(bool habilitada) { setEnabled(habilitada); }
    /// A picture of the patient folder joins the gallery (once).
    void adicionarImagem(const QString& arquivo) {
        if (!m_imagens.contains(arquivo)) m_imagens << arquivo;
    }
    const QStringList& imagens() const { return m_imagens; }
    /// A new study: the previous patient's pictures leave the gallery.
    void limparGaleria() { m_imagens.clear(); }
    /// The gallery page was brought to the front: the patient's picture
    /// folder is read again. The gallery's own list comes with the
    /// gallery; until then the log says the reload is not available.
    void recarregar();

signals:
    /// A stamp of the gallery double-clicked: the window places it. The
    /// stamps list is not built yet, so nothing emits it so far.
    void signalCarimboDoubleClicked(QListWidgetItem* item);

private:
    QStringList m_imagens;
};
