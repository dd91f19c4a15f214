#pragma once
// Writer of the program's XML documents in the form other programs read
// (shaped like .NET serializer output):
//
//   <?xml version="1.0"?>
//   <ArrayOfDesenho xmlns:xsi="?" xmlns:xsd="?">
//       <Desenho>
//           <Tipo>7</Tipo>
//           <Texto/>
//       </Desenho>
//   </ArrayOfDesenho>
//
// The declaration gives the version and no encoding; every element stands
// on its own line, indented by four spaces per level; an element without
// content is written in the empty-element form; texts are escaped by
// ozra::xml::escaparTexto and numbers use the forms of stores/ValoresXml.h.
// The document is built in memory and handed out as UTF-8 without a
// byte-order mark, every line feed (those inside texts included) stored as
// CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

class CEscritorXmlNet {
public:
    /// Starts the document with its declaration and the root element; with
    /// `atributosXsi` the root carries xmlns:xsi="?" and xmlns:xsd="?".
    explicit CEscritorXmlNet(const QString& raiz, bool atributosXsi = true);

    /// Opens an element that holds child elements.
    void abrir(const QString& nome);
    /// Closes the innermost open element (the root is closed by documento()).
    void fechar();

    /// A value element holding `valor` as text; an empty text gives <nome/>.
    void texto(const QString& nome, const QString& valor);
    void inteiro(const QString& nome, qint64 valor);
    /// Real with 6 significant digits.
    void real(const QString& nome, double valor);
    /// Real with 17 significant digits.
    void real17(const QString& nome, double valor);
    /// Real in fixed notation with `casas` decimals.
    void fixo(const QString& nome, double valor, int casas);
    /// "1" or "0".
    void flag(const QString& nome, bool valor);
    /// An element with no content: <nome/>.
    void vazio(const QString& nome);

    /// Closes every open element and returns the document: UTF-8, CR LF.
    QByteArray documento();

private:
    void fecharAbertura();
    void recuo();

    QString m_texto;
    QStringList m_abertos;
    bool m_aberturaPendente = false;
};
