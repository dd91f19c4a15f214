// Writes the fixtures of an older installation's findings files: three
// odontogram region files (".ldr"), four descriptions (".ldd") and two
// groups (".gpo"), each one object serialised with the .NET binary
// formatter, as the older product kept them. The tests copy the tree that
// this program writes into a legacy folder under their HOME.
//
// The classes carry the member names the older files use; some members are
// auto-properties (stored as "<Name>k__BackingField"), some plain fields,
// and the lists are List<T> (stored as "_items" and "_size"), so the reader
// meets every shape it accepts.
//
// To write the files again (Debian's mono, installed by hand):
//   apt-get install mono-mcs mono-runtime
//   mcs -out:/tmp/GeradorLegado.exe tests/support/legado/GeradorLegado.cs
//   mono /tmp/GeradorLegado.exe tests/support/legado/quz
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace QUZ.Legado {

[Serializable]
public class DesenhoRegiao {
    public double X { get; set; }
    public double Y { get; set; }
    public double X2 { get; set; }
    public double Y2 { get; set; }
    public int Tipo { get; set; }
    public float Espessura { get; set; }
}

[Serializable]
public class RegiaoOdontograma {
    public string Nome { get; set; }
    public string Abreviado { get; set; }
    public List<DesenhoRegiao> Desenhos { get; set; }
    public List<RegiaoOdontograma> Detalhes { get; set; }
}

[Serializable]
public class FerramentaDescricao {
    // Plain fields, as the older tool rows had.
    public string Ferramenta;
    public string Texto;
    public string Texto2;
    public string Texto3;
    public int Espessura;
    public bool MostrarDente;
    public bool MostrarGeral;
    public string Estilo;
    public int TamanhoFonte;
}

[Serializable]
public class GrupoWordLegado {
    public int Id { get; set; }
    public string Nome { get; set; }
    public int Ordem { get; set; }
    public string _NomeArquivo;
}

[Serializable]
public class DescricaoLegado {
    public int Id { get; set; }
    public string Nome { get; set; }
    public string Referencia { get; set; }
    public string FerramentaPadrao { get; set; }
    public int Cor { get; set; }
    public List<int> Grupo { get; set; }
    public GrupoWordLegado GrupoWord { get; set; }
    public bool NaoDetalhaRegiao { get; set; }
    public bool NaoVinculaDente { get; set; }
    public bool AutoInverter { get; set; }
    public bool Sombra { get; set; }
    public bool InicioSeta { get; set; }
    public int TipoTexto { get; set; }
    public bool AddNumeroDente { get; set; }
    public int Ordem { get; set; }
    public int LarguraPadrao { get; set; }
    public int AlturaPadrao { get; set; }
    public string NomeArquivo { get; set; }
    public List<int> ListaCores { get; set; }
    public List<FerramentaDescricao> Ferramentas { get; set; }
}

[Serializable]
public class GrupoDescricaoLegado {
    public int Id { get; set; }
    public string Nome { get; set; }
}

public static class Gerador {
    static void Gravar(string caminho, object o) {
        Directory.CreateDirectory(Path.GetDirectoryName(caminho));
        using (var f = File.Create(caminho)) new BinaryFormatter().Serialize(f, o);
    }

    static DesenhoRegiao D(double x, double y, double x2, double y2, int tipo, float espessura) {
        return new DesenhoRegiao { X = x, Y = y, X2 = x2, Y2 = y2, Tipo = tipo, Espessura = espessura };
    }

    static FerramentaDescricao F(string ferramenta, string texto, string texto2, string texto3, int espessura,
                                 bool dente, bool geral, string estilo, int fonte) {
        return new FerramentaDescricao { Ferramenta = ferramenta, Texto = texto, Texto2 = texto2, Texto3 = texto3,
                                         Espessura = espessura, MostrarDente = dente, MostrarGeral = geral,
                                         Estilo = estilo, TamanhoFonte = fonte };
    }

    public static void Main(string[] args) {
        string raiz = args.Length > 0 ? args[0] : "quz";
        string odonto = Path.Combine(raiz, "Pivex", "odontograma", "numerado");
        // File order (a, b, c) differs from the abbreviations' order.
        Gravar(Path.Combine(odonto, "a_dente21.ldr"), new RegiaoOdontograma {
            Nome = "Incisivo central superior esquerdo", Abreviado = "21",
            Desenhos = new List<DesenhoRegiao> { D(120, 40, 150, 40, 1, 2.5f), D(150, 40, 150, 90, 1, 2.5f),
                                                 D(110.5, 90, 120, 40, 1, 2.5f) },
            Detalhes = new List<RegiaoOdontograma> {
                new RegiaoOdontograma { Nome = "Coroa 21", Abreviado = "21C",
                                        Desenhos = new List<DesenhoRegiao> { D(118, 42, 148, 60, 5, 1) } },
                new RegiaoOdontograma { Nome = "Raiz 21", Abreviado = "21R" } } });
        Gravar(Path.Combine(odonto, "b_dente11.ldr"), new RegiaoOdontograma {
            Nome = "Incisivo central superior direito", Abreviado = "11",
            Desenhos = new List<DesenhoRegiao> { D(60, 38, 95, 38, 1, 3), D(95, 38, 90, 92, 1, 3) },
            Detalhes = new List<RegiaoOdontograma> {
                new RegiaoOdontograma { Nome = "Coroa 11", Abreviado = "11C",
                                        Desenhos = new List<DesenhoRegiao> { D(62, 40, 92, 58, 5, 1) } } } });
        Gravar(Path.Combine(odonto, "c_arcada.ldr"), new RegiaoOdontograma {
            Nome = "Arcada inferior", Abreviado = "ARC",
            Detalhes = new List<RegiaoOdontograma> {
                new RegiaoOdontograma { Nome = "Incisivo central inferior esquerdo", Abreviado = "31",
                                        Desenhos = new List<DesenhoRegiao> { D(118, 150, 146, 200, 1, 2) } } } });

        string raioX = Path.Combine(raiz, "Pivex", "descricao", "Raio X");
        var laudo = new GrupoWordLegado { Id = 7, Nome = "Laudo periapical", Ordem = 2, _NomeArquivo = "periapical.docx" };
        Gravar(Path.Combine(raioX, "001.ldd"), new DescricaoLegado {
            Id = 1, Nome = "Cárie oclusal", Referencia = "CARIE", FerramentaPadrao = "carie", Cor = unchecked((int)0xFFFF0000),
            Grupo = new List<int> { 1, 2 }, NaoDetalhaRegiao = false, NaoVinculaDente = false, AutoInverter = true,
            Sombra = false, InicioSeta = false, TipoTexto = 1, AddNumeroDente = true, Ordem = 3, LarguraPadrao = 40,
            AlturaPadrao = 30, NomeArquivo = "001.ldd", ListaCores = new List<int> { unchecked((int)0xFFFF0000), unchecked((int)0xFF00FF00) },
            Ferramentas = new List<FerramentaDescricao> {
                F("carie", "Cárie", "Cárie oclusal no dente", "", 3, true, false, "normal", 12),
                F("seta", "Seta", "", "Lesão cariosa", 2, false, true, "negrito", 14) } });
        Gravar(Path.Combine(raioX, "002.ldd"), new DescricaoLegado {
            Id = 2, Nome = "Lesão periapical", Referencia = "LESAO", FerramentaPadrao = "circulo", Cor = unchecked((int)0xFF0000FF),
            Grupo = new List<int> { 2 }, GrupoWord = laudo, NaoDetalhaRegiao = true, NaoVinculaDente = false,
            AutoInverter = false, Sombra = true, InicioSeta = true, TipoTexto = 0, AddNumeroDente = false, Ordem = 1,
            LarguraPadrao = 0, AlturaPadrao = 0, NomeArquivo = "002.ldd", ListaCores = new List<int>(),
            Ferramentas = new List<FerramentaDescricao> { F("circulo", "Lesão", "Lesão periapical", "", 2, true, true, "normal", 10) } });
        Gravar(Path.Combine(raioX, "003.ldd"), new DescricaoLegado {
            Id = 3, Nome = "Restauração", Referencia = "REST", FerramentaPadrao = "pincel", Cor = unchecked((int)0xFF808080),
            NaoVinculaDente = true, TipoTexto = 2, Ordem = 2, NomeArquivo = "003.ldd",
            ListaCores = new List<int> { unchecked((int)0xFF101010) },
            Ferramentas = new List<FerramentaDescricao> { F("pincel", "Rest.", "", "", 4, false, false, "", 9) } });
        Gravar(Path.Combine(raioX, "004.ldd"), new DescricaoLegado {
            Id = 4, Nome = "Canal tratado", Referencia = "CANAL", FerramentaPadrao = "linha", Cor = 0,
            Grupo = new List<int> { 1 }, Ordem = 4, NomeArquivo = "004.ldd",
            Ferramentas = new List<FerramentaDescricao>() });
        Gravar(Path.Combine(raioX, "01.gpo"), new GrupoDescricaoLegado { Id = 1, Nome = "Dentes" });
        Gravar(Path.Combine(raioX, "02.gpo"), new GrupoDescricaoLegado { Id = 2, Nome = "Periápice" });
    }
}

}
