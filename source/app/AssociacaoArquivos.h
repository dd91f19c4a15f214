#pragma once
// Registers the program's file kinds for the current user, in the form the
// Linux desktop reads: a desktop entry and a MIME package under
// $XDG_DATA_HOME (default ~/.local/share), and the default-application lines
// in "applications/mimeapps.list" there.
//
//   applications/quzsoftware-<chave>.desktop  Exec="<exe>" %f, the MIME types
//   mime/packages/quzsoftware-<chave>.xml     globs of the program's own kinds
//   applications/mimeapps.list                [Default Applications] and
//                                             [Added Associations] lines
//
// <chave> is the executable's complete base name with every character that
// is not a letter or digit replaced by "_". Lines of other programs in
// mimeapps.list stay as they are. Every file goes through a temporary file
// and a rename, so a failed write leaves the old one whole.

#include <QList>
#include <QString>
#include <QStringList>

struct TipoArquivoPrograma {
    QString extensao;  ///< ".dcm"
    QString tipo;      ///< "DICOM"
    QString mime;      ///< "application/dicom"
    bool proprio;      ///< the MIME type is the program's own (declared in its package)
    QString descricaoPt, descricaoEn;
};

/// The six kinds: .dcm, .dquz, .ezip, .stl, .ply, .obj.
QList<TipoArquivoPrograma> tiposArquivoPrograma();

/// "my viewer-2" gives "my_viewer_2".
QString chaveExecutavel(const QString& nomeBaseCompleto);

struct ResultadoAssociacao {
    bool ok = false;
    QStringList arquivos;  ///< the files written
    QString erro;          ///< why it failed (ok false)
};

/// Writes the three files for `executavel` (absolute path), named `aplicativo`
/// in the desktop entry, under `pastaDados` (the XDG data folder).
ResultadoAssociacao associarExtensoes(const QString& executavel, const QString& aplicativo, const QString& pastaDados,
                                      bool portugues);
/// $XDG_DATA_HOME, or ~/.local/share.
QString pastaDadosXdg();
