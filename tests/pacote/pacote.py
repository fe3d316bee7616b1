#!/usr/bin/env python3
"""The Debian package, made from the build's own binaries, and what Debian's tools say of it.

  construir   cpack on the existing build, into the test run's folder (the fixture)
  conteudo    `dpkg-deb -c` and the control fields: the programs, the desktop entry, the icons,
              the metadata, the manual pages, the docs, the empty data file; nothing of the
              tests or benchmarks; dependencies found by dpkg-shlibdeps
  desktop     desktop-file-validate on the packaged entry
  appstream   appstreamcli validate --no-net on the packaged metadata
  lintian     no error from lintian
  e2e         `dpkg -x` into a temporary root, that program under Xvfb with a fresh
              XDG_DATA_HOME: the first-start question answered "Sim", the client register
              opened on the new empty file, "&Sair"

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing; under CI=true that fails).
"""

import argparse
import glob
import gzip
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from tela_virtual import Falha, TelaVirtual  # noqa: E402

PULAR = 77
ID = "br.com.zelmora.financeiro"
PROGRAMAS = ["zelmora", "zelmora-criar", "zelmora-migrar"]
PERGUNTA = "Deseja começar com um arquivo de dados novo, vazio?"


def faltando(ferramenta):
    if os.environ.get("CI") == "true":
        print("FALHA: falta %s (veja deps/apt-packages.txt), e em CI todo teste roda" % ferramenta)
        return 1
    print("PULADO: falta %s (veja deps/apt-packages.txt)" % ferramenta)
    return PULAR


def verificar(condicao, mensagem):
    if not condicao:
        raise Falha(mensagem)


def rodar(*comando, **opcoes):
    return subprocess.run(list(comando), capture_output=True, text=True, timeout=300, **opcoes)


def o_pacote(pasta):
    achados = glob.glob(os.path.join(pasta, "zelmora-financeiro_*_amd64.deb"))
    verificar(len(achados) == 1, "esperava um pacote em %s, há %r" % (pasta, achados))
    return achados[0]


def extrair(deb, destino):
    r = rodar("dpkg-deb", "-x", deb, destino)
    verificar(r.returncode == 0, "dpkg-deb -x falhou: %s" % r.stderr)


# --- the cases -----------------------------------------------------------------------------

def construir(a):
    shutil.rmtree(a.pacotes, ignore_errors=True)
    os.makedirs(a.pacotes)
    r = rodar("cpack", "-G", "DEB", "--config", os.path.join(a.build, "CPackConfig.cmake"),
              "-B", a.pacotes)
    print(r.stdout + r.stderr)
    verificar(r.returncode == 0, "cpack falhou")
    shutil.rmtree(os.path.join(a.pacotes, "_CPack_Packages"), ignore_errors=True)
    print("pacote: %s" % o_pacote(a.pacotes))


ESPERADOS = (["./usr/bin/%s" % p for p in PROGRAMAS]
             + ["./usr/share/man/man1/%s.1.gz" % p for p in PROGRAMAS]
             + ["./usr/share/applications/%s.desktop" % ID,
                "./usr/share/metainfo/%s.metainfo.xml" % ID,
                "./usr/share/icons/hicolor/scalable/apps/%s.svg" % ID,
                "./usr/share/icons/hicolor/48x48/apps/%s.png" % ID,
                "./usr/share/icons/hicolor/256x256/apps/%s.png" % ID,
                "./usr/share/doc/zelmora-financeiro/copyright",
                "./usr/share/doc/zelmora-financeiro/changelog.gz",
                "./usr/share/zelmora-financeiro/zelmora.mdb"])


def conteudo(a):
    deb = o_pacote(a.pacotes)
    r = rodar("dpkg-deb", "-c", deb)
    verificar(r.returncode == 0, "dpkg-deb -c falhou: %s" % r.stderr)
    linhas = [l.split() for l in r.stdout.splitlines()]
    arquivos = {l[5]: l[0] for l in linhas if not l[0].startswith("d")}
    for caminho in ESPERADOS:
        verificar(caminho in arquivos, "falta %s no pacote" % caminho)
    verificar(sorted(arquivos) == sorted(ESPERADOS),
              "há no pacote o que não devia: %r" % sorted(set(arquivos) - set(ESPERADOS)))
    for caminho, modo in arquivos.items():
        esperado = "-rwxr-xr-x" if caminho.startswith("./usr/bin/") else "-rw-r--r--"
        verificar(modo == esperado, "%s tem modo %s, esperava %s" % (caminho, modo, esperado))
    verificar(all(l[1] == "root/root" for l in linhas), "há arquivos que não são de root")

    campos = {}
    for campo in ("Package", "Version", "Architecture", "Depends"):
        campos[campo] = rodar("dpkg-deb", "-f", deb, campo).stdout.strip()
    verificar(campos["Package"] == "zelmora-financeiro", "Package: %r" % campos["Package"])
    verificar(campos["Version"] == a.versao, "Version %r, o projeto diz %r"
              % (campos["Version"], a.versao))
    verificar(os.path.basename(deb) == "zelmora-financeiro_%s_amd64.deb" % a.versao,
              "nome do pacote: %s" % deb)
    for biblioteca in ("libqt6widgets6", "libqt6printsupport6", "libsqlite3-0", "libpq5",
                       "libc6"):
        verificar(biblioteca in campos["Depends"],
                  "Depends sem %s (dpkg-shlibdeps não rodou?): %r" % (biblioteca,
                                                                     campos["Depends"]))

    with tempfile.TemporaryDirectory(prefix="zelmora-pacote-") as raiz:
        extrair(deb, raiz)
        r = rodar(os.path.join(raiz, "usr/bin/zelmora"), "--version")
        verificar(r.stdout.strip() == "Zelmora Financeiro %s" % a.versao,
                  "zelmora --version: %r" % r.stdout)
        for programa in PROGRAMAS:
            r = rodar("file", "-b", os.path.join(raiz, "usr/bin", programa)) \
                if shutil.which("file") else None
            if r:
                verificar("not stripped" not in r.stdout, "%s não foi reduzido" % programa)
        banco = os.path.join(raiz, "usr/share/zelmora-financeiro/zelmora.mdb")
        con = sqlite3.connect("file:%s?mode=ro" % banco, uri=True)
        tabelas = {n for (n,) in con.execute("SELECT name FROM sqlite_master WHERE type='table'")}
        clientes = con.execute("SELECT count(*) FROM tblClientes").fetchone()[0]
        con.close()
        verificar({"tblClientes", "tblVencimentos", "tblPagamentos"} <= tabelas,
                  "o arquivo vazio tem só %r" % tabelas)
        verificar(clientes == 0, "o arquivo vazio tem %d clientes" % clientes)
        with gzip.open(os.path.join(raiz, "usr/share/doc/zelmora-financeiro/changelog.gz"),
                       "rt") as f:
            primeira = f.readline()
        verificar(primeira.startswith("zelmora-financeiro (%s)" % a.versao),
                  "o changelog começa com %r" % primeira)
    print("conteúdo: %d arquivos, Depends: %s" % (len(arquivos), campos["Depends"]))


def com_o_arquivo(a, caminho, comando):
    with tempfile.TemporaryDirectory(prefix="zelmora-pacote-") as raiz:
        extrair(o_pacote(a.pacotes), raiz)
        r = rodar(*comando, os.path.join(raiz, caminho))
        print(r.stdout + r.stderr)
        verificar(r.returncode == 0, "%s recusou %s" % (comando[0], caminho))


def desktop(a):
    com_o_arquivo(a, "usr/share/applications/%s.desktop" % ID, ["desktop-file-validate"])
    with tempfile.TemporaryDirectory(prefix="zelmora-pacote-") as raiz:
        extrair(o_pacote(a.pacotes), raiz)
        with open(os.path.join(raiz, "usr/share/applications/%s.desktop" % ID)) as f:
            texto = f.read()
    for linha in ("Categories=Office;Finance;", "Exec=zelmora", "Icon=%s" % ID, "Name[pt_BR]=",
                  "Comment[pt_BR]="):
        verificar(linha in texto, "a entrada não tem %r" % linha)


def appstream(a):
    com_o_arquivo(a, "usr/share/metainfo/%s.metainfo.xml" % ID,
                  ["appstreamcli", "validate", "--no-net"])


def lintian(a):
    r = rodar("lintian", "--fail-on", "error", o_pacote(a.pacotes))
    print(r.stdout + r.stderr)
    verificar(r.returncode == 0, "lintian achou erros")
    verificar("\nE: " not in "\n" + r.stdout, "lintian achou erros")


class Tela(TelaVirtual):
    def __init__(self, registro):
        super().__init__(registro, "zelmora-pacote-xdg-")

    def xdotool(self, *argumentos):
        r = subprocess.run(["xdotool", *argumentos], env=self.env, capture_output=True,
                           text=True, timeout=15)
        return r.stdout.split()

    def esperar_janela(self, titulo, processo, segundos=30):
        limite = time.monotonic() + segundos
        while time.monotonic() < limite:
            achadas = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % titulo)
            if achadas:
                return achadas[0]
            if processo.poll() is not None:
                raise Falha("o programa terminou (status %d) sem mostrar \"%s\""
                            % (processo.returncode, titulo))
            time.sleep(0.1)
        raise Falha("nenhuma janela \"%s\" em %d s" % (titulo, segundos))

    def teclar(self, janela, *teclas):
        self.xdotool("windowactivate", "--sync", janela)
        self.xdotool("windowfocus", "--sync", janela)
        time.sleep(0.4)
        self.xdotool("key", "--clearmodifiers", *teclas)


def e2e(a):
    for ferramenta in ("Xvfb", "xdotool", "import", "openbox"):
        if not shutil.which(ferramenta):
            return faltando(ferramenta)
    os.makedirs(a.saida, exist_ok=True)
    raiz = tempfile.mkdtemp(prefix="zelmora-pacote-")
    registro = open(os.path.join(a.saida, "xvfb.log"), "w")
    tela = processo = None
    try:
        extrair(o_pacote(a.pacotes), os.path.join(raiz, "raiz"))
        programa = os.path.join(raiz, "raiz/usr/bin/zelmora")
        tela = Tela(registro)
        env = dict(tela.env)
        env.update(HOME=os.path.join(raiz, "casa"), XDG_DATA_HOME=os.path.join(raiz, "dados"),
                   XDG_CONFIG_HOME=os.path.join(raiz, "config"))
        os.makedirs(env["HOME"])
        pasta = os.path.join(env["XDG_DATA_HOME"], "zelmora-financeiro")
        banco = os.path.join(pasta, "zelmora.mdb")

        r = rodar(programa, "--onde", env=env)
        verificar(r.stdout.splitlines()[0] == banco, "zelmora --onde: %r" % r.stdout)

        processo = subprocess.Popen([programa], cwd="/", env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, text=True)
        caixa = tela.esperar_janela("Zelmora", processo)
        time.sleep(0.8)
        tela.foto(os.path.join(a.saida, "primeira-partida.png"))
        verificar(not os.path.exists(banco), "o arquivo existe antes da resposta")
        # "Não" is the default: one Tab brings the focus to "Sim".
        tela.teclar(caixa, "Tab", "space")
        principal = tela.esperar_janela("Zelmora Financeiro", processo)
        verificar(oct(os.stat(pasta).st_mode & 0o777) == "0o700", "a pasta dos dados não é 0700")
        verificar(oct(os.stat(banco).st_mode & 0o777) == "0o600", "o arquivo não é 0600")
        time.sleep(0.8)
        tela.teclar(principal, "alt+a")
        time.sleep(0.5)
        tela.xdotool("key", "--clearmodifiers", "c")
        cadastro = tela.esperar_janela("Cadastro de Clientes", processo)
        time.sleep(0.8)
        tela.foto(os.path.join(a.saida, "cadastro-no-arquivo-novo.png"))
        tela.teclar(cadastro, "alt+F4")
        limite = time.monotonic() + 10
        while tela.xdotool("search", "--onlyvisible", "--name", "^Cadastro de Clientes$") \
                and time.monotonic() < limite:
            time.sleep(0.1)
        tela.teclar(principal, "alt+a")
        time.sleep(0.5)
        tela.xdotool("key", "--clearmodifiers", "s")
        status = processo.wait(timeout=20)
        erros = processo.stderr.read()
        verificar(status == 0, "\"&Sair\" terminou com status %d: %s" % (status, erros))
        con = sqlite3.connect("file:%s?mode=ro" % banco, uri=True)
        clientes = con.execute("SELECT count(*) FROM tblClientes").fetchone()[0]
        con.close()
        verificar(clientes == 0, "o arquivo novo tem %d clientes" % clientes)
        print("e2e: \"Sim\" na primeira partida, %s criado (0600, pasta 0700), cadastro aberto; "
              "fotos em %s" % (banco, a.saida))
        return 0
    finally:
        if processo and processo.poll() is None:
            processo.kill()
            processo.wait()
        if tela:
            tela.encerrar()
        registro.close()
        shutil.rmtree(raiz, ignore_errors=True)


CASOS = {"construir": (construir, ["cpack", "dpkg-deb", "dpkg-shlibdeps"]),
         "conteudo": (conteudo, ["dpkg-deb"]),
         "desktop": (desktop, ["dpkg-deb", "desktop-file-validate"]),
         "appstream": (appstream, ["dpkg-deb", "appstreamcli"]),
         "lintian": (lintian, ["lintian"]),
         "e2e": (e2e, ["dpkg-deb"])}


def main():
    partes = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    partes.add_argument("--build", required=True)
    partes.add_argument("--pacotes", required=True, help="a pasta do pacote feito pelo teste")
    partes.add_argument("--versao", required=True)
    partes.add_argument("--saida", required=True, help="pasta para fotos")
    partes.add_argument("caso", choices=sorted(CASOS))
    a = partes.parse_args()
    funcao, ferramentas = CASOS[a.caso]
    for ferramenta in ferramentas:
        if not shutil.which(ferramenta):
            return faltando(ferramenta)
    try:
        return funcao(a) or 0
    except Falha as f:
        print("FALHOU (%s): %s" % (a.caso, f))
        return 1


if __name__ == "__main__":
    sys.exit(main())
