/*
 * Moves document text between disk and the editor and puts the editor's file, image and link
 * questions to the user. Reading reduces line ends to LF and settles the encoding from the bytes;
 * writing puts CR LF back, so text that is read and saved again keeps that form on disk. The
 * choose methods fill a request through one helper, with the dialog parent as its owner window,
 * and hand back the answer as a path. They open no file themselves.
 */
#include "htmleditor/NewEditorHost.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextCodec>

namespace htmleditor {

namespace {

QStringList filtrosDocumento() {
    // "All files" is "*" here: "*.*" would hide the names without a dot.
    return {textoIdioma(QStringLiteral("Documentos Ozra (*.docy)"), QStringLiteral("Ozra documents (*.docy)")),
            QStringLiteral("HTML (*.html *.htm)"),
            textoIdioma(QStringLiteral("Todos os arquivos (*)"), QStringLiteral("All files (*)"))};
}

CInteracaoUsuario::PedidoArquivo pedido(QWidget* pai, const QString& titulo, const QString& pasta,
                                        const QStringList& filtros) {
    CInteracaoUsuario::PedidoArquivo p;
    p.pai = pai;
    p.titulo = titulo;
    p.pasta = pasta;
    p.filtros = filtros;
    return p;
}

/// CR LF as LF; a lone CR stays.
QByteArray semCr(const QByteArray& dados) {
    QByteArray r = dados;
    r.replace("\r\n", "\n");
    return r;
}

/// Every LF that has no CR before it as CR LF.
QString comCrLf(const QString& texto) {
    QString r;
    r.reserve(texto.size() + texto.size() / 16);
    for (int i = 0; i < texto.size(); ++i) {
        // The i == 0 test guards the look at the character before. "a\nb\r\nc" becomes
        // "a\r\nb\r\nc": the first LF gains a CR, the second already has one.
        if (texto[i] == QLatin1Char('\n') && (i == 0 || texto[i - 1] != QLatin1Char('\r'))) r += QLatin1Char('\r');
        r += texto[i];
    }
    return r;
}

}  // namespace

NewEditorHost::NewEditorHost(QWidget* dialogParent, QObject* parent, const QString& defaultFolder)
    : QObject(parent), m_dialogParent(dialogParent), m_defaultFolder(defaultFolder) {}

// The host is its own picker, so the pointer is valid only as long as the host and must not be
// deleted by the caller.
IResourcePicker* NewEditorHost::resourcePicker() {
    return this;
}

QString NewEditorHost::readTextFile(const QString& path, bool* ok) {
    QFile arquivo(path);
    const bool aberto = arquivo.open(QIODevice::ReadOnly);
    // `ok` tells only whether the file opened; an empty file gives an empty string with `ok` true.
    if (ok) *ok = aberto;
    if (!aberto) return QString();
    QByteArray dados = semCr(arquivo.readAll());
    if (dados.startsWith("\xEF\xBB\xBF")) dados.remove(0, 3);
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    // The state makes the decoder count what it could not decode, which is what the choice of
    // encoding below rests on.
    QTextCodec::ConverterState estado(QTextCodec::IgnoreHeader);
    const QString texto = utf8->toUnicode(dados.constData(), dados.size(), &estado);
    // Both counts are needed: a sequence cut off by the end of the data is reported as remaining,
    // not as invalid. The bytes of "caf" followed by 0xE9 end inside such a sequence, so they are
    // read again as Windows-1252 and give "café".
    if (estado.invalidChars == 0 && estado.remainingChars == 0) return texto;
    if (QTextCodec* antigo = QTextCodec::codecForName("Windows-1252")) return antigo->toUnicode(dados);
    return QString::fromLatin1(dados);
}

bool NewEditorHost::writeTextFile(const QString& path, const QString& text) {
    return ozra::plataforma::gravarArquivoSeguro(path, comCrLf(text).toUtf8());
}

void NewEditorHost::log(const QString& message) {
    qDebug().noquote() << QStringLiteral("[RiraDereriDuda]") + message;
}

QString NewEditorHost::proposedFile(const QString& name) const {
    // Without a default folder the bare name is proposed. Otherwise "/docs" and "documento.pdf"
    // give "/docs/documento.pdf", which goes whole into the request's folder field.
    if (m_defaultFolder.isEmpty()) return name;
    return QDir(m_defaultFolder).filePath(name);
}

QString NewEditorHost::chooseDocumentToOpen() {
    return escolherArquivoUsuario(
        pedido(m_dialogParent, textoIdioma(QStringLiteral("Abrir Documento"), QStringLiteral("Open Document")),
               QString(), filtrosDocumento()));
}

QString NewEditorHost::chooseDocumentSavePath() {
    return escolherArquivoSalvarUsuario(
        pedido(m_dialogParent, textoIdioma(QStringLiteral("Salvar Documento"), QStringLiteral("Save Document")),
               proposedFile(QStringLiteral("documento.docy")), filtrosDocumento()));
}

QString NewEditorHost::choosePdfSavePath() {
    return escolherArquivoSalvarUsuario(
        pedido(m_dialogParent, textoIdioma(QStringLiteral("Salvar PDF"), QStringLiteral("Save PDF")),
               proposedFile(QStringLiteral("documento.pdf")),
               {QStringLiteral("PDF (*.pdf)"),
                textoIdioma(QStringLiteral("Todos os arquivos (*)"), QStringLiteral("All files (*)"))}));
}

QString NewEditorHost::chooseImage() {
    return escolherArquivoUsuario(pedido(
        m_dialogParent, textoIdioma(QStringLiteral("Selecionar imagem"), QStringLiteral("Select image")), QString(),
        {textoIdioma(QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"),
                     QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.svg)")),
         textoIdioma(QStringLiteral("Todos os arquivos (*)"), QStringLiteral("All files (*)"))}));
}

QString NewEditorHost::askLinkUrl(const QString& currentLink) {
    CInteracaoUsuario::PedidoTexto p;
    p.pai = m_dialogParent;
    p.titulo = textoIdioma(QStringLiteral("Inserir link"), QStringLiteral("Insert link"));
    p.rotulo = QStringLiteral("URL:");
    p.proposto = currentLink;
    QString url;
    // A question that returns false and an empty answer both give an empty string, so the caller
    // cannot tell them apart.
    if (!pedirTextoUsuario(p, url)) return QString();
    return url;
}

}  // namespace htmleditor
