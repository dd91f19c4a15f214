/*
 * Saves small synthetic volumes, reads them back and compares the result with the original or with
 * the bytes on disk. The .dquz names go through the MetaImage reader and the .dfx names through
 * the XML reader, and most tests run both forms through one table or loop. The refusal tests first
 * save a good file, then cut or edit its bytes and write them under a second name, so the reader
 * meets damage at a known place. A refused read must return false with a message and leave the
 * output image as it was; a refused save must leave the earlier file byte for byte. The tests
 * share no objects, only the folder that emCasa points into.
 */
#include "FabricaVolumes.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "volume/ArquivosVolume.h"

#include <QDir>
#include <QFileInfo>

#include <vtkImageData.h>
#include <vtkMetaImageReader.h>
#include <vtkXMLImageDataReader.h>

#include <gtest/gtest.h>

using namespace ozra::volume;
using ozra::teste::bytesArquivo;
using ozra::teste::escreverBytes;
using ozra::teste::volumesIguais;
using ozra::teste::volumeTeste;

namespace {

// Only joins the name to the personal test folder and creates nothing, so a name with subfolders
// needs mkpath before a save can succeed.
QString emCasa(const QString& nome) {
    return QDir(ozra::teste::pastaPessoal()).filePath(nome);
}

// The three sizes, spacings and origins all differ, and one origin is negative, so swapped axes or
// a lost sign show up in the comparison.
vtkSmartPointer<vtkImageData> volumeComGeometria() {
    double esp[3] = {0.3, 0.4, 0.5};
    double org[3] = {-5, 2, 7.5};
    return volumeTeste(17, 13, 11, esp, org);
}

}  // namespace

TEST(ArquivosVolume, BothFormsReadBackVoxelForVoxelWithSpacingAndOrigin) {
    ozra::teste::aplicacao();
    auto original = volumeComGeometria();
    for (const char* nome : {"Volume.dquz", "exportado.dfx", "MAIUSCULO.DFX"}) {
        SCOPED_TRACE(nome);
        // The folder name has a space and letters outside ASCII, so the path encoding is tested
        // along with the voxels.
        const QString alvo = emCasa(QString::fromUtf8("pasta ção/") + nome);
        QDir().mkpath(QFileInfo(alvo).path());
        QString erro;
        ASSERT_TRUE(salvarVolumeArquivo(alvo, original, 0, &erro)) << erro.toStdString();
        // Exactly the one file: nothing of the temporary name is left.
        EXPECT_EQ(QDir(QFileInfo(alvo).path()).entryList(QDir::Files), QStringList{QFileInfo(alvo).fileName()});
        auto lida = vtkSmartPointer<vtkImageData>::New();
        // The comparison ignores case, so MAIUSCULO.DFX is read as XML like exportado.dfx;
        // otherwise it would go to the MetaImage reader.
        const bool dfx = QString(nome).endsWith("dfx", Qt::CaseInsensitive);
        ASSERT_TRUE(dfx ? lerImagemXml(alvo, lida, &erro) : lerMetaImage(alvo, lida, &erro)) << erro.toStdString();
        EXPECT_TRUE(volumesIguais(original, lida));
        // The next pass uses the same folder and expects exactly one file in it, so this one has
        // to go first.
        QDir(QFileInfo(alvo).path()).removeRecursively();
    }
}

TEST(ArquivosVolume, DquzIsCompressedMetaImageThatVtkReadsToo) {
    auto original = volumeComGeometria();
    const QString alvo = emCasa("v.dquz");
    ASSERT_TRUE(salvarVolumeArquivo(alvo, original, 0));
    const QByteArray b = bytesArquivo(alvo);
    EXPECT_TRUE(b.contains("CompressedData = True"));
    EXPECT_TRUE(b.contains("ElementDataFile = LOCAL"));
    // 17 * 13 * 11 voxels of two bytes make 4862 bytes; header and data together must stay below
    // that.
    EXPECT_LT(b.size(), 17 * 13 * 11 * 2) << "the voxels are compressed";
    EXPECT_TRUE(podeLerMetaImage(alvo));
    // A published MetaImage: VTK's own reader gives the same volume (copied
    // to a name VTK recognises).
    const QString mha = emCasa("v.mha");
    // QFile::copy does not overwrite, so v.mha must not exist yet.
    QFile::copy(alvo, mha);
    vtkNew<vtkMetaImageReader> r;
    r->SetFileName(QFile::encodeName(mha).constData());
    r->Update();
    EXPECT_TRUE(volumesIguais(original, r->GetOutput()));
    // And the XML form is what VTK's XML reader reads.
    ASSERT_TRUE(salvarVolumeArquivo(emCasa("x.dfx"), original, 0));
    vtkNew<vtkXMLImageDataReader> x;
    x->SetFileName(QFile::encodeName(emCasa("x.dfx")).constData());
    x->Update();
    EXPECT_TRUE(volumesIguais(original, x->GetOutput()));
}

TEST(ArquivosVolume, CompactionLevelsGiveTheirSizes) {
    // Level 0 and values outside the table, such as -3 and 9, mean full size. From 1 to 7 the
    // factor drops by a tenth per level, 0.8 - 0.1 * level: level 3 gives 0.5 and level 7 gives
    // 0.1.
    EXPECT_DOUBLE_EQ(fatorCompactacao(0), 1.0);
    EXPECT_DOUBLE_EQ(fatorCompactacao(-3), 1.0);
    EXPECT_DOUBLE_EQ(fatorCompactacao(9), 1.0);
    EXPECT_DOUBLE_EQ(fatorCompactacao(1), 0.7);
    EXPECT_DOUBLE_EQ(fatorCompactacao(3), 0.5);
    EXPECT_DOUBLE_EQ(fatorCompactacao(7), 0.1);
    auto original = volumeTeste(40, 30, 20);
    const struct {
        int nivel;
        double fator;
    } casos[] = {{0, 1.0}, {1, 0.7}, {2, 0.6}, {3, 0.5}, {7, 0.1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nivel);
        const QString alvo = emCasa(QStringLiteral("n%1.dquz").arg(c.nivel));
        ASSERT_TRUE(salvarVolumeArquivo(alvo, original, c.nivel));
        auto lida = vtkSmartPointer<vtkImageData>::New();
        ASSERT_TRUE(lerMetaImage(alvo, lida));
        for (int i = 0; i < 3; ++i) {
            // With 40 voxels and factor 0.7, 39 * 0.7 = 27.3 is cut to 27 intervals, which makes
            // 28 voxels. The 1e-9 keeps a product that should be whole from falling to the integer
            // below through rounding.
            const int n = original->GetDimensions()[i];
            // c.fator times the voxels, as the resampler counts them.
            EXPECT_EQ(lida->GetDimensions()[i], int(std::floor((n - 1) * c.fator + 1e-9)) + 1);
            EXPECT_NEAR(lida->GetDimensions()[i], n * c.fator, 1.0);
            // The test volume has spacing 1 by default, so half the voxels must lie 2 apart;
            // otherwise the volume would shrink in space.
            EXPECT_NEAR(lida->GetSpacing()[i], 1.0 / c.fator, 1e-6);
        }
        // Only level 0 keeps the grid, so only there can voxels be compared one by one.
        if (c.nivel == 0) {
            EXPECT_TRUE(volumesIguais(original, lida));
        }
    }
}

TEST(ArquivosVolume, LevelEightIsRefusedAndTheOldFileKept) {
    const QString alvo = emCasa("Volume.dquz");
    ASSERT_TRUE(salvarVolumeArquivo(alvo, volumeTeste(8, 8, 8), 0));
    const QByteArray antes = bytesArquivo(alvo);
    QString erro;
    // The second volume has another size, so even a partial overwrite would change the bytes
    // compared below.
    EXPECT_FALSE(salvarVolumeArquivo(alvo, volumeTeste(9, 9, 9), 8, &erro));
    EXPECT_TRUE(erro.contains("8")) << erro.toStdString();
    EXPECT_EQ(bytesArquivo(alvo), antes);
    // The lower-level calls must refuse level 8 by themselves too: gravarVolume creates no file
    // and compactarImagem returns null.
    EXPECT_FALSE(gravarVolume(emCasa("outro.dquz"), volumeTeste(4, 4, 4), 8));
    EXPECT_FALSE(QFile::exists(emCasa("outro.dquz")));
    EXPECT_EQ(compactarImagem(volumeTeste(4, 4, 4), 8), nullptr);
}

TEST(ArquivosVolume, AFailedSaveLeavesTheOldFileWhole) {
    for (const char* nome : {"Volume.dquz", "Volume.dfx"}) {
        SCOPED_TRACE(nome);
        const QString alvo = emCasa(nome);
        auto pequeno = volumeTeste(8, 8, 8);
        ASSERT_TRUE(salvarVolumeArquivo(alvo, pequeno, 0));
        // These bytes serve twice: as the reference after each failure, and as the base of the
        // write limit, which leaves room for little more than the small volume.
        const QByteArray antes = bytesArquivo(alvo);
        QString erro;
        {
            // A disk that fills up while the big volume is written.
            ozra::teste::LimiteGravacao limite(static_cast<rlim_t>(antes.size() + 2048));
            // The big volume holds 120 * 100 * 90 voxels, over 2 MB before compression, so the
            // write runs into the limit midway. The limit object lives only in this block, and the
            // checks after it run without it.
            EXPECT_FALSE(salvarVolumeArquivo(alvo, volumeTeste(120, 100, 90), 0, &erro));
        }
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(bytesArquivo(alvo), antes);
        EXPECT_FALSE(QFile::exists(alvo + ".mha")) << "the partial file is removed";
        // A target in a folder that does not exist fails too.
        EXPECT_FALSE(salvarVolumeArquivo(emCasa("nao/existe/Volume.dquz"), pequeno, 0, &erro));
        EXPECT_FALSE(salvarVolumeArquivo(alvo, nullptr, 0, &erro));
        // Repeated after the other failures, since a null image must not empty or replace the
        // existing target either.
        EXPECT_EQ(bytesArquivo(alvo), antes);
    }
}

TEST(ArquivosVolume, TheContentTestLooksAtTheFirstWordOnly) {
    // The first row shows that the file extension plays no part, the second that leading blanks
    // are skipped. DimSize is refused as a first word even though it is a genuine header key.
    const struct {
        const char* nome;
        QByteArray conteudo;
        bool aceito;
    } casos[] = {
        {"a.txt", "ObjectType = Image\nNDims = 3\n", true},
        {"b.dquz", "  NDims = 3\n", true},
        {"c.dquz", "Comment = x\n", true},
        {"d.dquz", "", false},
        {"e.dquz", "DimSize = 3 3 3\n", false},
        {"f.dquz", "NDims", false},  // the word reaches the end of the file
        {"g.dquz", "<VTKFile type=\"ImageData\">", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escreverBytes(emCasa(c.nome), c.conteudo);
        EXPECT_EQ(podeLerMetaImage(emCasa(c.nome)), c.aceito);
    }
    EXPECT_FALSE(podeLerMetaImage(QString()));
    EXPECT_FALSE(podeLerMetaImage(emCasa("nao-existe.dquz")));
}

TEST(ArquivosVolume, CutFilesAreRefusedAtEveryLength) {
    auto original = volumeTeste(30, 20, 10);
    for (const char* nome : {"corte.dquz", "corte.dfx"}) {
        SCOPED_TRACE(nome);
        const bool dfx = QString(nome).endsWith("dfx");
        const QString alvo = emCasa(nome);
        ASSERT_TRUE(salvarVolumeArquivo(alvo, original, 0));
        const QByteArray inteiro = bytesArquivo(alvo);
        const QString cortado = emCasa(dfx ? "cortado.dfx" : "cortado.dquz");
        // Takes roughly a hundred cuts whatever the file size: 10000 bytes give a step of 103. The
        // max keeps the step from becoming 0 and looping forever on a tiny file. The first cut is
        // an empty file, and the full length is never reached.
        for (int n = 0; n < inteiro.size(); n += std::max(1, inteiro.size() / 97)) {
            escreverBytes(cortado, inteiro.left(n));
            // A fresh 2 x 2 x 2 image for each cut, so the size check below reveals a reader that
            // touched its output before it failed.
            auto lida = volumeTeste(2, 2, 2);
            QString erro;
            const bool ok = dfx ? lerImagemXml(cortado, lida, &erro) : lerMetaImage(cortado, lida, &erro);
            EXPECT_FALSE(ok) << "cut at " << n;
            EXPECT_FALSE(erro.isEmpty()) << "cut at " << n;
            EXPECT_EQ(lida->GetDimensions()[0], 2) << "the output is left as it was";
        }
    }
}

TEST(ArquivosVolume, LyingMetaImageHeadersAreRefusedBeforeAllocating) {
    auto original = volumeTeste(20, 20, 20);
    const QString alvo = emCasa("bom.dquz");
    ASSERT_TRUE(salvarVolumeArquivo(alvo, original, 0));
    const QByteArray bom = bytesArquivo(alvo);
    // 24 is the length of the searched line with its newline, so the header ends exactly where the
    // compressed voxels begin.
    const int fimCabecalho = bom.indexOf("ElementDataFile = LOCAL\n") + 24;
    const QByteArray cabecalho = bom.left(fimCabecalho), dados = bom.mid(fimCabecalho);
    QByteArray corrompido = bom;
    // XOR with a nonzero value is certain to change the byte, and the header stays valid, so only
    // the stream itself can give the damage away.
    corrompido[fimCabecalho + dados.size() / 2] = char(corrompido[fimCabecalho + dados.size() / 2] ^ 0x5a);
    // Edits the header only and appends the untouched data. If the searched text were absent, the
    // result would be the good file, and the case would fail instead of passing unnoticed.
    const auto trocar = [&](const char* de, const char* para) {
        QByteArray c = cabecalho;
        c.replace(de, para);
        return c + dados;
    };
    QByteArray semTamanho = cabecalho;
    {
        const int i = semTamanho.indexOf("CompressedDataSize");
        // The + 1 takes the newline along, so no blank line is left in the header.
        semTamanho.remove(i, semTamanho.indexOf('\n', i) - i + 1);
    }
    // The true volume has 8000 voxels, or 16000 bytes. 2000 per axis would need 16 GB, far beyond
    // what such a short stream can expand to, while 20 x 20 x 19 needs only 15200 and leaves 800
    // bytes over. The prefix 1 turns a size such as 500 into 1500.
    const struct {
        const char* caso;
        QByteArray conteudo;
    } casos[] = {
        {"huge dimensions", trocar("DimSize = 20 20 20", "DimSize = 60000 60000 60000")},
        {"more voxels than zlib can give", trocar("DimSize = 20 20 20", "DimSize = 2000 2000 2000")},
        {"negative dimension", trocar("DimSize = 20 20 20", "DimSize = -20 20 20")},
        {"data in another file", trocar("ElementDataFile = LOCAL", "ElementDataFile = /etc/passwd")},
        {"compressed size lies", trocar("CompressedDataSize = ", "CompressedDataSize = 1")},
        {"unknown type", trocar("MET_SHORT", "MET_LONG_LONG_LONG")},
        {"raw data too short", trocar("CompressedData = True", "CompressedData = False")},
        {"no data file line", cabecalho.left(cabecalho.indexOf("ElementDataFile"))},
        {"damaged stream", corrompido},
        {"stream with trailing bytes", semTamanho + dados + "xxxxxxxxx"},
        {"voxels beyond the announced size", trocar("DimSize = 20 20 20", "DimSize = 20 20 19")},
        {"empty", QByteArray()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escreverBytes(emCasa("mente.dquz"), c.conteudo);
        // Starts empty, so zero points at the end means the announced dimensions never reached the
        // image.
        auto lida = vtkSmartPointer<vtkImageData>::New();
        QString erro;
        EXPECT_FALSE(lerMetaImage(emCasa("mente.dquz"), lida, &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(lida->GetNumberOfPoints(), 0);
    }
}

TEST(ArquivosVolume, LyingXmlExtentIsRefused) {
    const QString alvo = emCasa("bom.dfx");
    ASSERT_TRUE(salvarVolumeArquivo(alvo, volumeTeste(10, 10, 10), 0));
    QByteArray b = bytesArquivo(alvo);
    // Extents include both ends, so ten points run from 0 to 9. Without this check a change in the
    // written text would make the replacement do nothing.
    ASSERT_TRUE(b.contains("WholeExtent=\"0 9 0 9 0 9\""));
    b.replace("WholeExtent=\"0 9 0 9 0 9\"", "WholeExtent=\"0 59999 0 59999 0 59999\"");
    escreverBytes(emCasa("mente.dfx"), b);
    auto lida = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    EXPECT_FALSE(lerImagemXml(emCasa("mente.dfx"), lida, &erro));
    EXPECT_FALSE(erro.isEmpty());
    escreverBytes(emCasa("vazio.dfx"), QByteArray());
    EXPECT_FALSE(lerImagemXml(emCasa("vazio.dfx"), lida, &erro));
}

// Found by the volume fuzz target: a piece outside the whole extent made
// VTK's reader give up and leak its arrays, and a compression header's block
// size (base64 right after the "_" of the appended data) was allocated as it
// stood, gigabytes for a file of a few hundred bytes.
TEST(ArquivosVolume, XmlPiecesOutsideTheImageAndLyingCompressedBlocksAreRefused) {
    const QString alvo = emCasa("bom.dfx");
    ASSERT_TRUE(salvarVolumeArquivo(alvo, volumeTeste(10, 10, 10), 0));
    const QByteArray bom = bytesArquivo(alvo);
    ASSERT_TRUE(bom.contains("<Piece Extent=\"0 9 0 9 0 9\""));
    // The search starts at the AppendedData tag because an underscore could also occur earlier in
    // the XML.
    const int sublinhado = bom.indexOf('_', bom.indexOf("<AppendedData"));
    ASSERT_GT(sublinhado, 0);
    // The header's words as the writer put them, one of them changed.
    const auto comBlocos = [&](quint32 blocos, quint32 tamanho, quint32 ultimo) {
        QByteArray h;
        // Each word is written lowest byte first. Three words are 12 bytes, which is exactly 16
        // base64 characters without padding, so the replacement shifts nothing behind it.
        for (quint32 w : {blocos, tamanho, ultimo})
            for (int i = 0; i < 4; ++i) h.append(static_cast<char>((w >> (8 * i)) & 0xff));
        QByteArray b = bom;
        b.replace(sublinhado + 1, 16, h.toBase64());
        return b;
    };
    const QByteArray original = QByteArray::fromBase64(bom.mid(sublinhado + 1, 16));
    ASSERT_EQ(original.size(), 12);
    // The inverse of comBlocos: reads the four bytes of word i from the highest down.
    const auto palavra = [&](int i) {
        quint32 w = 0;
        for (int b = 3; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(original[4 * i + b]);
        return w;
    };
    ASSERT_EQ(comBlocos(palavra(0), palavra(1), palavra(2)), bom) << "the header is read where the writer put it";
    // Each row changes one thing in a copy of the good file, except the last, which joins the
    // oversized block with a renamed format attribute: the block must be refused even when the
    // array does not say where its data is. "0 19" announces 20 points where the image has 10.
    const struct {
        const char* caso;
        QByteArray conteudo;
    } casos[] = {
        {"a piece past the image",
         QByteArray(bom).replace("<Piece Extent=\"0 9 0 9 0 9\"", "<Piece Extent=\"0 19 0 9 0 9\"")},
        {"a piece of part of the image",
         QByteArray(bom).replace("<Piece Extent=\"0 9 0 9 0 9\"", "<Piece Extent=\"1 9 0 9 0 9\"")},
        {"a piece turned inside out",
         QByteArray(bom).replace("<Piece Extent=\"0 9 0 9 0 9\"", "<Piece Extent=\"9 0 0 9 0 9\"")},
        {"a block of 2.9 GB", comBlocos(palavra(0), 2927679082u, palavra(2))},
        {"a last block larger than a block", comBlocos(palavra(0), palavra(1), palavra(1) + 1)},
        {"a million blocks", comBlocos(1000000, palavra(1), palavra(2))},
        {"blocks of no bytes", comBlocos(palavra(0), 0, 0)},
        {"a compressed block of 4 GB",
         [&] {
             // One block: its compressed size is the fourth word, after the
             // first three (24 base64 characters hold the four).
             QByteArray h = QByteArray::fromBase64(bom.mid(sublinhado + 1, 24));
             const quint32 enorme = 4018138415u;
             // The 24 characters decode to 18 bytes. Bytes 12 to 15 are the fourth word; the two
             // after it are encoded again unchanged.
             for (int i = 0; i < 4; ++i) h[12 + i] = static_cast<char>((enorme >> (8 * i)) & 0xff);
             QByteArray b = bom;
             b.replace(sublinhado + 1, 24, h.toBase64());
             return b;
         }()},
        {"an array without its format", QByteArray(comBlocos(palavra(0), 2927679082u, palavra(2)))
                                            .replace("format=\"appended\"", "bormat=\"appended\"")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escreverBytes(emCasa("mente.dfx"), c.conteudo);
        auto lida = vtkSmartPointer<vtkImageData>::New();
        QString erro;
        EXPECT_FALSE(lerImagemXml(emCasa("mente.dfx"), lida, &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(lida->GetNumberOfPoints(), 0);
    }
    // The sound file still reads.
    auto lida = vtkSmartPointer<vtkImageData>::New();
    EXPECT_TRUE(lerImagemXml(alvo, lida));
    EXPECT_EQ(lida->GetNumberOfPoints(), 1000);
}

TEST(ArquivosVolume, ASecondReadReusesTheImagesMemory) {
    const QString alvo = emCasa("r.dquz");
    auto original = volumeTeste(16, 16, 16);
    ASSERT_TRUE(salvarVolumeArquivo(alvo, original, 0));
    auto lida = vtkSmartPointer<vtkImageData>::New();
    ASSERT_TRUE(lerMetaImage(alvo, lida));
    void* antes = lida->GetScalarPointer();
    // Spoils one voxel, so the second read must really write the data again; an unchanged pointer
    // alone would not prove that.
    static_cast<short*>(antes)[5] = 1234;
    ASSERT_TRUE(lerMetaImage(alvo, lida));
    EXPECT_EQ(lida->GetScalarPointer(), antes);
    EXPECT_TRUE(volumesIguais(original, lida));
}
