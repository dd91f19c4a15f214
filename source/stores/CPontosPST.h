#pragma once
// The landmark-point definitions: "Pontos/" of the data folder, one
// "<id>.pto" file of 928 bytes per point (see CArmazemFixo), with an XML
// export "<id>.xml" beside each point the editor saves.
//
// Columns: "ID", "Nome"/"Name", "Sigla". The per-case model (built for the
// open study) also shows in column 0 whether the study has the point marked
// (":/img/img/Sim.png"), needs it for the current analysis
// (":/img/img/Gray.png") or neither (":/img/img/Nao.png").
//
// Kinds: a point of kind 0 or below is marked by the user, one above 0 is
// calculated from other points; asking for kind 0 takes every kind up to 0.

#include "stores/CArmazemFixo.h"
#include "stores/Ponto.h"

#include <QIcon>
#include <QJsonArray>

class CPontosPST : public CArmazemFixo<Ponto> {
    Q_OBJECT
public:
    /// Loads every point of the folder, sorted by id.
    explicit CPontosPST(QObject* pai = nullptr);
    /// The model of the open study: without one it stays empty with the
    /// flag clear; otherwise it shows the icons and holds the points of
    /// kind 0 (carregarGrupo(0)). `porCaso` only selects this constructor.
    CPontosPST(int porCaso, QObject* pai);

    /// A new point read from `nome` ("Pontos/" with the flag, else a whole
    /// path); never null, the caller owns it.
    static Ponto* lerPonto(const QString& nome, bool relativo);
    /// A new blank point for an editor, held like the points the models read
    /// (ArenaRegistros.h): the editor may put it in a list or drop it.
    static Ponto* novoPonto();
    /// Writes the 928 bytes of `registro`, replacing the file; false when it
    /// could not be written (the old file is then left whole).
    static bool salvarPonto(const QString& nome, const Ponto& registro, bool relativo);
    /// Writes the point's XML document (root CPontos, one element per
    /// field; UTF-8, four-space indent, CR LF); false when not written.
    static bool exportarXml(const QString& nome, const Ponto& registro, bool relativo);
    /// The document exportarXml writes.
    static QByteArray documentoXml(const Ponto& registro);

    /// The next free id over the "*.pto" files (see CArmazemFixo).
    int proximoId() const { return proximoIdArmazenado(); }
    /// The list becomes every point of the folder, sorted by id.
    void carregar();
    /// The list becomes the points of kind `tipo` (see the file comment)
    /// with a group below 2, sorted by sequence number.
    void carregarGrupo(int tipo);
    /// The list becomes the points of kind `tipo` that the text selects: by
    /// id when it is a whole number, else by name (letter case ignored);
    /// every point of the kind for an empty text. File-name order.
    void pesquisar(const QString& texto, int tipo);
    /// Sorts the list by sequence number.
    void ordenar();
    /// The list index of the first point with that id; -1 when none.
    int indicePorId(int id) const;
    /// Unless the list holds id 10000: appends for n = 1 .. pares the points
    /// "Reg Left n" (id and sequence 10000 + 2(n-1)) and "Reg Right n"
    /// (10001 + 2(n-1)).
    void adicionarPontosRegistro(int pares);
    /// When the per-case copy exists ("Pontos/" + caminho with the flag,
    /// else the whole path), the list becomes its points (an int32 count,
    /// then 928-byte records; only the records really present). Returns
    /// whether the copy was there.
    bool carregarCopia(const QString& caminho, bool relativo);
    /// Writes the list as a per-case copy; false when not written.
    bool salvarCopia(const QString& caminho) const;
    /// One JSON object per point, in list order.
    QJsonArray paraJson() const;
    /// The list becomes every point of kind `tipo` (see the file comment),
    /// whatever its group, sorted by sequence number: what the catalogue
    /// editors list. carregarGrupo keeps the open study's rule.
    void carregarTipo(int tipo);

    /// Non-zero for the model of the case (only it shows icons).
    int porCaso() const { return m_porCaso; }

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
    QString textoNomeRegistro(const Ponto& r) const override;
    void ordenarCarregados() override;

private:
    /// Every point of the folder, file-name order.
    QList<Ponto*> lerTodos() const;

    QIcon m_marcado;
    QIcon m_desmarcado;
    QIcon m_necessario;
    int m_porCaso = 0;
};
