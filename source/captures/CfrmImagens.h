#pragma once
// The patient photos dialog: fourteen slot buttons (ten photos, four scans)
// that copy the file chosen or dropped on them into the case under the
// slot's fixed name, "<prefixo><code>.<ext>", where the rest of the program
// finds them. The prefix is a folder path ending in "/".
//
// A picture from outside (by its name: PNG, JPEG, BMP, TIFF) is decoded by
// the checked reader before it is copied; one it refuses is not copied, the
// user is told which file and why, and the slot keeps what it had. Other
// files (meshes) are copied unread; the mesh import checks them when they
// are opened. A mesh (".obj", ".ply") brings its companions: the texture
// (the file name with its suffix replaced by ".jpg") and its element
// property file (the name with ".prop" added), both found whatever their
// case; a missing companion removes the slot's old one. Every copy goes
// through a temporary file and a rename, so a failed copy keeps the old
// file and is told. Only regular files are copied.
//
// The slot file's extension is the last three characters of the chosen
// name in lower case, except that a ".jpeg" photo lands as ".jpg", the
// name the program reads its photos by.

#include <QDialog>
#include <QString>
#include <QStringList>

class QToolButton;
class QPushButton;

class CfrmImagens : public QDialog {
    Q_OBJECT
public:
    explicit CfrmImagens(QWidget* pai = nullptr);

    /// Sets the folder the slots are copied into ("<folder>/"; a "/" is
    /// added when missing).
    void setPrefixo(const QString& prefixo);
    const QString& prefixo() const { return m_prefixo; }

    /// The photo slots in loading order, then the scan slots.
    static const QStringList& codigosFotos();
    static const QStringList& codigosScans();
    /// The slot button of `codigo`; null for an unknown code.
    QToolButton* botao(const QString& codigo) const;
    /// The slot of a button: its object name in lower case without "btn".
    static QString codigoDoBotao(const QObject* botao);
    /// The slot button whose rectangle in the dialog (edges included)
    /// holds `posicao`; null elsewhere.
    QToolButton* botaoSobPosicao(const QPoint& posicao) const;

    /// Copies `arquivo` into the slot of `botao` as the button and a drop
    /// do; false when nothing was copied (the user was told why, unless
    /// `arquivo` is a folder or does not exist).
    bool copiarParaSlot(QToolButton* botao, const QString& arquivo);

public slots:
    /// The open-file dialog for the slot button that sent the signal.
    virtual void salvaFotos();
    /// Shows the ten photo slots' pictures (their file in the case, else
    /// the data folder's placeholder); the scans show nothing until filled.
    virtual void carregaFotos();
    virtual void fechar();

protected:
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void carregarFoto(const QString& codigo);
    /// Replaces `destino` by `origem` (through the safe copy); a missing
    /// `origem` removes `destino`. False, the user told, when it failed.
    bool copiarArquivoSlot(const QString& origem, const QString& destino);
    /// The button's icon from the picture at `caminho` (checked, decoded at
    /// the icon's size); an empty icon when it cannot be read.
    void mostrarImagem(QToolButton* botao, const QString& caminho);

    QString m_prefixo;
    QList<QToolButton*> m_botoes;
    QPushButton* m_ok = nullptr;
};

/// Runs the photo dialog over `pai` for the folder `pasta` (the photos land
/// in "<pasta>/"), modally through the question seam. Returns the dialog's
/// result.
int executarImagensPaciente(QWidget* pai, const QString& pasta);
