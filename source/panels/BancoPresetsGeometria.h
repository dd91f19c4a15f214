#pragma once
// The special-geometry presets: the table `geometry` of the SQLite file
// "Ozra.dat" in the data folder, one row per preset name, reached through
// Qt's QSQLITE driver on the connection "geometry-presets" (added once per
// process and kept open; it belongs to the thread that made it, the UI
// thread). Every statement binds its values by name: a preset name is
// stored as typed, quotes, "<", accents and SQL text included.
//
// The same file holds tables of other parts of the program (the document
// editor's `commands`): nothing here touches them, and a file that is not a
// database, or a `geometry` the upgrade cannot repair (a view of that name),
// makes the operations fail with SQLite's reason in ultimoErro(); the file
// is never deleted, recreated or truncated.
//
// No window: the special-geometry dialog asks and tells the user.

#include <QList>
#include <QString>
#include <QStringList>

/// One row of `geometry`, as the dialog's controls hold it.
struct PresetGeometria {
    QString nome;
    int thresholdInicial = 400;  ///< slider value -1000 .. 3000 (Lesion divides it by 10 when building)
    int thresholdFinal = 400;
    int compactar = 4;       ///< 0 .. 6
    int suavizar = 0;        ///< 0 .. 40
    int anguloFeicao = 60;   ///< degrees 0 .. 180
    bool inverterX = false;  ///< the written mesh is turned 180 degrees about x
    bool inverterY = false;
    bool inverterZ = false;
    /// The colour as 0xAARRGGBB; stored as a non-negative integer.
    quint32 corArgb = 0xFFFF0000u;
    int transparencia = 100;  ///< 0 .. 100, 100 opaque
    QString filtro;           ///< 3D filter file name, no folder; empty none
    QString textura;          ///< absolute texture path; empty none
    bool fecharBuracos = true;
    int tipo = 0;  ///< 1 Pulp, 0 Lesion
};

class BancoPresetsGeometria {
public:
    /// The connection's name.
    static QString nomeConexao();
    /// The data folder's "Ozra.dat".
    static QString caminhoBanco();
    /// The three built-in presets ("Lesao 2", "Lesao 3", "Poupa"), their
    /// texture paths in this platform's texture folder.
    static QList<PresetGeometria> presetsIniciais();
    /// The file name of the filter library's thin-bone filter the first
    /// built-in preset names.
    static QString filtroOssoFino();

    /// Gets the connection (adding it when missing), points it at
    /// caminhoBanco() (reopening it when it pointed elsewhere) and opens it;
    /// true when it is open.
    bool abrir();
    /// Creates the table when missing and adds the columns an earlier
    /// version lacked (filter_name, texture_path, close_holes, type), in
    /// that order; false at the first failing statement.
    bool garantirTabela();
    /// Inserts the built-in presets, in one transaction, into an empty
    /// table; true, inserting nothing, when it has rows.
    bool semear();
    /// The names, in SQLite's binary order; false when the query fails.
    bool listar(QStringList& nomes);
    /// The row of `nome` into `preset` (which keeps `nome`); false when the
    /// query fails or there is no such row (then ultimoErro() is empty).
    bool carregar(const QString& nome, PresetGeometria& preset);
    /// Whether a row of that name exists; a failing query counts as none.
    bool existe(const QString& nome);
    /// Inserts or replaces the row of `preset.nome`.
    bool salvar(const PresetGeometria& preset);
    /// Deletes the row of `nome` (none there is a success).
    bool excluir(const QString& nome);
    /// The text of the last failure of the connection or its statements.
    QString ultimoErro() const { return m_erro; }

private:
    /// Keeps `erro` as the last failure; false.
    bool falha(const QString& erro) {
        m_erro = erro;
        return false;
    }

    QString m_erro;
};
