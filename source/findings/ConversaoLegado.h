#pragma once
// The older installation's X-ray catalogue and odontogram regions, turned
// into the JSON caches the findings view reads, in the process: the older
// files are read by the serialisation reader (findings/LeitorSerializacaoNet.h),
// which runs nothing they name.
//
// The layout the readers assume (the older product never documented it):
// - a region file (".ldr") holds one region node: members Nome, Abreviado
//   (strings), Desenhos (a list of drawings with X, Y, X2, Y2, Tipo and
//   Espessura, numbers) and Detalhes (a list of child nodes of the same
//   kind);
// - a description file (".ldd") holds one description with the members Id,
//   Nome, Referencia, FerramentaPadrao, Cor, Grupo (list of int), GrupoWord
//   (Id, Nome, Ordem, _NomeArquivo, or null), NaoDetalhaRegiao,
//   NaoVinculaDente, AutoInverter, Sombra, InicioSeta, TipoTexto,
//   AddNumeroDente, Ordem, LarguraPadrao, AlturaPadrao, NomeArquivo,
//   ListaCores (list of int) and Ferramentas (rows with Ferramenta, Texto,
//   Texto2, Texto3, Espessura, MostrarDente, MostrarGeral, Estilo,
//   TamanhoFonte);
// - a group file (".gpo") holds one group: Id and Nome.
// Members are auto-properties or plain fields, lists are arrays or List<T>;
// a member that is missing or of another kind takes its default (0, false,
// an empty text or list; NomeArquivo the file's own name). The older store
// listed its files in name order ignoring case, and so do these readers;
// extensions are matched whatever their case.
//
// Caches (UTF-8, written through QSaveFile, so a failed write leaves no
// half cache): "RaioX_descricoes.json" and "RaioX_grupos.json" in the X-ray
// folder, kept for good once both exist; "<type>_regions.json" in a type's
// odontogram folder, current unless one of the folder's ".ldr" files is
// newer. A single unreadable region file is skipped with an "AVISO" line in
// the message; an unreadable description or group fails the conversion and
// writes nothing.

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

/// A JSON value whose objects keep their keys in the order given (the
/// caches' key order is part of their format).
struct JsonOrdenado {
    enum class Tipo { Escalar, Objeto, Lista };
    Tipo tipo = Tipo::Escalar;
    QJsonValue escalar;
    QList<QPair<QString, JsonOrdenado>> campos;
    QList<JsonOrdenado> itens;

    JsonOrdenado() = default;
    // A scalar reads as one.
    JsonOrdenado(const QJsonValue& v) : escalar(v) {}  // NOLINT
    JsonOrdenado(const QString& v) : escalar(v) {}     // NOLINT
    JsonOrdenado(bool v) : escalar(v) {}               // NOLINT
    static JsonOrdenado objeto();
    static JsonOrdenado lista();
    JsonOrdenado& com(const QString& chave, const JsonOrdenado& valor);
    /// The member of an object, null when absent.
    JsonOrdenado valor(const QString& chave) const;
    /// Indented UTF-8 text (four spaces a level).
    QByteArray texto(int nivel = 0) const;
};

/// One region node of a region file's bytes, as the region cache holds it
/// (`arquivo` and `tipo` go into its "file" and "type"). False, with the
/// reason, when the bytes are no such node.
bool lerRegiaoLegado(const QByteArray& bytes, const QString& arquivo, const QString& tipo, JsonOrdenado& no,
                     QString* erro = nullptr);
/// One description of a description file's bytes, as the descriptions cache
/// holds it.
bool lerDescricaoLegado(const QByteArray& bytes, const QString& arquivo, JsonOrdenado& descricao,
                        QString* erro = nullptr);
/// One group of a group file's bytes: {"id", "nome"}.
bool lerGrupoLegado(const QByteArray& bytes, JsonOrdenado& grupo, QString* erro = nullptr);

/// The older installation's X-ray descriptions folder and odontogram folder
/// (the old literal paths mapped to this platform, tried once).
QString pastaLegadoRaioX();
QString pastaLegadoOdontograma();

/// Builds both X-ray caches from the older folder's ".ldd" and ".gpo"
/// files. False with the reason in `mensagem` when the folder is missing, a
/// file cannot be read or a cache cannot be written.
bool convertLegacyXRayDescriptions(QString* mensagem = nullptr);

/// Makes the region cache `cache` of one odontogram type (the folder name
/// `pastaTipo` inside the older odontogram folder) current: reused when no
/// ".ldr" file is newer, else written again from them.
bool convertLegacyOdontogram(const QString& pastaTipo, const QString& cache, QString* mensagem = nullptr);

/// Converts every type folder of the older odontogram folder that has
/// neither "regioes_editor.json" nor its region cache.
void convertAllLegacyOdontograms();
