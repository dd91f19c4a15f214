#pragma once
// Archives written by the tests with libarchive's writer: tar (plain, gzip
// or xz), zip, with hostile members where a test needs them (links, devices,
// names that climb out), and a tar whose header claims a size its data does
// not hold.

#include <QByteArray>
#include <QString>

#include <vector>

namespace ozra::teste {

/// One member: name, contents, kind. For the links, `dados` is the target.
struct MembroPacote {
    enum class Tipo { Arquivo, Pasta, Ligacao, LigacaoFisica, Dispositivo, Fifo };
    QByteArray nome;
    QByteArray dados;
    Tipo tipo = Tipo::Arquivo;
};

enum class FormatoPacote { Tar, TarGz, TarXz, Zip };

/// Writes the archive; false when libarchive refuses it.
bool gravarPacote(const QString& caminho, FormatoPacote formato, const std::vector<MembroPacote>& membros);

/// A ustar archive of one file named `nome` whose header says
/// `tamanhoDeclarado` bytes (at most 8 GiB - 1) while only `dados` follow.
bool gravarTarTamanhoFalso(const QString& caminho, const QByteArray& nome, qint64 tamanhoDeclarado,
                           const QByteArray& dados);

}  // namespace ozra::teste
