#!/usr/bin/env python3
"""The real `zelmora` binary under a virtual X display of its own.

A copy of the binary goes into a fresh folder beside a fixture "zelmora.mdb" (the program
finds its file beside itself). Each case either answers the start-up message box with the
keyboard and checks the program stopped with a non-zero status, naming the file and the
problem, and left the file exactly as it was; or, for a good file, finds the main window,
takes screenshots and leaves the program through its menu or by closing the window.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing; under CI=true that fails).
"""

import argparse
import hashlib
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from tela_virtual import Falha, TelaVirtual  # noqa: E402

PULAR = 77


def faltando(ferramentas):
    """Skipped on a developer's machine; under CI (CI=true) every tool must be there."""
    if os.environ.get("CI") == "true":
        print("FALHA: falta %s (veja deps/apt-packages.txt), e em CI todo teste roda" % ferramentas)
        return 1
    print("PULADO: falta %s (veja deps/apt-packages.txt)" % ferramentas)
    return PULAR


TITULO_PRINCIPAL = "Zelmora Financeiro"
TITULO_DAS_MENSAGENS = "Zelmora"
CLIENTES = ('CREATE TABLE tblClientes ("Código" INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT, '
            '"Endereço" TEXT, Cidade TEXT, Estado TEXT, CEP TEXT, Telefone TEXT);')
VENCIMENTOS = ("CREATE TABLE tblVencimentos (CodCliente INTEGER, dtVencimento TEXT, "
               "Valor REAL, Pagou INTEGER);")


def verificar(condicao, mensagem):
    if not condicao:
        raise Falha(mensagem)


# --- fixtures: what lies at <pasta>/zelmora.mdb, and what the message must name -------------

def banco_a_mao(caminho, sql):
    # As the sqlite3 shell would make it: rollback journal, plain column types.
    con = sqlite3.connect(caminho)
    con.executescript(sql)
    con.close()


def preparar_lixo(caminho):
    with open(caminho, "wb") as f:
        f.write(bytes((i * 131 + 7) % 256 for i in range(8192)))


def preparar_outro_formato(caminho):
    with open(caminho, "wb") as f:
        f.write(b"\x00\x01\x00\x00Standard Jet DB\x00".ljust(4096, b"\x00"))


CASOS_RUINS = {
    "ausente": (lambda c: None, []),
    "vazio": (lambda c: open(c, "wb").close(), []),
    "lixo": (preparar_lixo, []),
    "outro-formato": (preparar_outro_formato, []),
    "pasta": (lambda c: os.mkdir(c), []),
    "sem-tabela": (lambda c: banco_a_mao(c, CLIENTES), ["tblVencimentos"]),
    "sem-campo": (lambda c: banco_a_mao(c, VENCIMENTOS + CLIENTES.replace(
        ", Telefone TEXT", "")), ["tblClientes", "Telefone"]),
}


def impressao(caminho):
    """What the case must leave unchanged: the bytes of a file, or the kind of thing there."""
    if os.path.isdir(caminho):
        return ("pasta", tuple(sorted(os.listdir(caminho))))
    if os.path.isfile(caminho):
        with open(caminho, "rb") as f:
            return ("arquivo", hashlib.sha256(f.read()).hexdigest(), os.stat(caminho).st_mode)
    return ("ausente",)


# --- the display ---------------------------------------------------------------------------

class Tela(TelaVirtual):
    """The private display, with the few xdotool calls these cases need."""

    def __init__(self, registro):
        super().__init__(registro, "zelmora-e2e-xdg-")

    def xdotool(self, *argumentos, verificar_saida=False):
        r = subprocess.run(["xdotool", *argumentos], env=self.env, capture_output=True,
                           text=True, timeout=15)
        if verificar_saida and r.returncode != 0:
            raise Falha("xdotool %s falhou: %s" % (" ".join(argumentos), r.stderr.strip()))
        return r.stdout.split()

    def janelas(self, titulo):
        return self.xdotool("search", "--onlyvisible", "--name", "^%s$" % titulo)

    def esperar_janela(self, titulo, processo, segundos=20):
        limite = time.monotonic() + segundos
        while time.monotonic() < limite:
            achadas = self.janelas(titulo)
            if achadas:
                return achadas[0]
            if processo.poll() is not None:
                raise Falha("o programa terminou (status %d) sem mostrar a janela \"%s\""
                            % (processo.returncode, titulo))
            time.sleep(0.1)
        raise Falha("nenhuma janela \"%s\" em %d s" % (titulo, segundos))

    def teclar(self, janela, *teclas):
        # Focus by hand: without a window manager nothing gives the new window the keyboard.
        self.xdotool("windowfocus", "--sync", janela)
        time.sleep(0.3)
        self.xdotool("key", "--clearmodifiers", *teclas, verificar_saida=True)


def esperar_fim(processo, segundos):
    try:
        return processo.wait(timeout=segundos)
    except subprocess.TimeoutExpired:
        processo.kill()
        processo.wait()
        raise Falha("o programa não terminou em %d s" % segundos)


# --- the cases -----------------------------------------------------------------------------

def caso_ruim(nome, tela, pasta, programa, saida):
    preparar, nomeados = CASOS_RUINS[nome]
    banco = os.path.join(pasta, "zelmora.mdb")
    preparar(banco)
    antes = impressao(banco)
    pasta_antes = sorted(os.listdir(pasta))

    erros = open(os.path.join(saida, nome + ".stderr.txt"), "w+")
    processo = subprocess.Popen([programa], cwd="/", env=tela.env,
                                stdout=subprocess.DEVNULL, stderr=erros)
    try:
        caixa = tela.esperar_janela(TITULO_DAS_MENSAGENS, processo)
        verificar(not tela.janelas(TITULO_PRINCIPAL),
                  "a janela principal apareceu com um arquivo ruim")
        tela.foto(os.path.join(saida, nome + ".png"))
        tela.teclar(caixa, "Return")
        status = esperar_fim(processo, 15)
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()
    erros.seek(0)
    texto = erros.read()
    erros.close()

    verificar(status != 0, "o programa terminou com status 0 diante de um arquivo ruim")
    for parte in [banco] + nomeados:
        verificar(parte in texto, "a mensagem não nomeia %r: %r" % (parte, texto))
    verificar(impressao(banco) == antes, "o arquivo de dados mudou: %r -> %r"
              % (antes, impressao(banco)))
    verificar(sorted(os.listdir(pasta)) == pasta_antes,
              "a pasta do programa mudou: %r -> %r" % (pasta_antes, sorted(os.listdir(pasta))))
    print("%s: status %d; mensagem: %s" % (nome, status, texto.strip()))


def iniciar_com_demo(tela, pasta, programa, criar):
    banco = os.path.join(pasta, "zelmora.mdb")
    subprocess.run([criar, "--demo", banco], check=True, timeout=30, capture_output=True)
    processo = subprocess.Popen([programa], cwd="/", env=tela.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    principal = tela.esperar_janela(TITULO_PRINCIPAL, processo)
    time.sleep(1.0)  # let it paint before the picture
    return processo, principal, banco


def caso_principal(tela, pasta, programa, criar, saida):
    """Shows the main window, opens its menu by its access key and leaves with "&Sair"."""
    processo, principal, banco = iniciar_com_demo(tela, pasta, programa, criar)
    try:
        verificar(not tela.janelas(TITULO_DAS_MENSAGENS), "uma mensagem apareceu na partida")
        tela.foto(os.path.join(saida, "principal.png"))
        tela.teclar(principal, "alt+a")
        time.sleep(0.7)
        tela.foto(os.path.join(saida, "principal-menu.png"))
        tela.xdotool("key", "--clearmodifiers", "s", verificar_saida=True)
        status = esperar_fim(processo, 15)
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()
    verificar(status == 0, "\"&Sair\" terminou com status %d: %s"
              % (status, processo.stderr.read()))
    verificar(sorted(os.listdir(pasta)) == ["copias", "zelmora", "zelmora.mdb"],
              "sobraram arquivos na pasta: %r" % sorted(os.listdir(pasta)))
    verificar(oct(os.stat(banco).st_mode & 0o777) == "0o600",
              "o programa mudou as permissões do arquivo")
    # The day's copy, made beside the window while it was up.
    copias = os.path.join(pasta, "copias")
    feitas = os.listdir(copias)
    verificar(len(feitas) == 1 and re.fullmatch(r"zelmora-\d{4}-\d\d-\d\d\.mdb", feitas[0]),
              "a pasta das cópias tem %r" % feitas)
    verificar(oct(os.stat(os.path.join(copias, feitas[0])).st_mode & 0o777) == "0o600",
              "a cópia do dia não é só do dono")
    print("principal: janela mostrada, fotos em %s, \"&Sair\" com status 0, cópia do dia %s"
          % (saida, feitas[0]))


def caso_fechar(tela, pasta, programa, criar, saida):
    """Closing the main window through the window manager ends the program with status 0."""
    if tela.gerenciador is None:
        print("openbox ausente: sem gerenciador de janelas não há como fechar a janela")
        return PULAR
    processo, principal, _ = iniciar_com_demo(tela, pasta, programa, criar)
    try:
        # Under load the window manager may not yet have taken the new window when the key
        # arrives; the key goes again, as a user would press it again.
        status = None
        for _ in range(3):
            tela.xdotool("windowactivate", "--sync", principal)
            tela.xdotool("key", "--clearmodifiers", "alt+F4", verificar_saida=True)
            try:
                status = processo.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                continue
        if status is None:
            status = esperar_fim(processo, 5)
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()
    verificar(status == 0, "fechar a janela terminou com status %d" % status)
    print("fechar: status 0")
    return 0


# The menu's access key ("&Arquivo", "&Relatórios", "&Ferramentas"), the command's, and the
# caption of the window it opens.
JANELAS_DO_MENU = [("alt+a", "c", "Cadastro de Clientes"), ("alt+a", "a", "Cadastro de Parcelas"),
                   ("alt+a", "p", "Pagamentos"), ("alt+r", "d", "Relatório de Devedores"),
                   ("alt+r", "c", "Carnê de Pagamento"), ("alt+r", "l", "Dados da Loja"),
                   ("alt+f", "b", "Receber Parcelas"), ("alt+f", "e", "Estorno de Pagamento"),
                   ("alt+f", "r", "Recebimentos")]


def caso_menu(tela, pasta, programa, criar, saida):
    """Each menu command, by its access keys, opens its window over the main window; after
    it is closed the main window takes commands again, and "&Sair" ends with status 0."""
    if tela.gerenciador is None:
        print("openbox ausente: sem gerenciador de janelas não há como fechar as janelas")
        return PULAR
    processo, principal, _ = iniciar_com_demo(tela, pasta, programa, criar)
    try:
        for vez in (1, 2):
            for menu, tecla, titulo in JANELAS_DO_MENU:
                tela.teclar(principal, menu)
                time.sleep(0.4)
                tela.xdotool("key", "--clearmodifiers", tecla, verificar_saida=True)
                janela = tela.esperar_janela(titulo, processo)
                if vez == 1:
                    time.sleep(0.8)
                    tela.foto(os.path.join(saida, "%s.png" % titulo.replace(" ", "-")))
                tela.xdotool("windowactivate", "--sync", janela)
                tela.xdotool("key", "--clearmodifiers", "alt+F4", verificar_saida=True)
                limite = time.monotonic() + 10
                while tela.janelas(titulo) and time.monotonic() < limite:
                    time.sleep(0.1)
                verificar(not tela.janelas(titulo), "\"%s\" não fechou" % titulo)
                verificar(processo.poll() is None, "fechar \"%s\" terminou o programa" % titulo)
        tela.teclar(principal, "alt+a")
        time.sleep(0.4)
        tela.xdotool("key", "--clearmodifiers", "s", verificar_saida=True)
        status = esperar_fim(processo, 15)
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()
    verificar(status == 0, "\"&Sair\" terminou com status %d" % status)
    print("menu: as %d janelas abriram e fecharam duas vezes; \"&Sair\" com status 0"
          % len(JANELAS_DO_MENU))
    return 0


def main():
    partes = argparse.ArgumentParser(description=__doc__)
    partes.add_argument("--zelmora", required=True)
    partes.add_argument("--criar", required=True)
    partes.add_argument("--saida", required=True, help="pasta para fotos e mensagens")
    partes.add_argument("caso", choices=sorted(CASOS_RUINS) + ["principal", "fechar", "menu"])
    a = partes.parse_args()

    for ferramenta in ("Xvfb", "xdotool", "import"):
        if not shutil.which(ferramenta):
            return faltando(ferramenta)

    saida = os.path.join(a.saida, a.caso)
    os.makedirs(saida, exist_ok=True)
    pasta = tempfile.mkdtemp(prefix="zelmora-e2e-")
    programa = os.path.join(pasta, "zelmora")
    shutil.copy2(a.zelmora, programa)
    registro = open(os.path.join(saida, "xvfb.log"), "w")
    tela = None
    try:
        tela = Tela(registro)
        if a.caso == "principal":
            return caso_principal(tela, pasta, programa, a.criar, saida) or 0
        if a.caso == "fechar":
            return caso_fechar(tela, pasta, programa, a.criar, saida)
        if a.caso == "menu":
            return caso_menu(tela, pasta, programa, a.criar, saida)
        caso_ruim(a.caso, tela, pasta, programa, saida)
        return 0
    except Falha as f:
        print("FALHOU (%s): %s" % (a.caso, f))
        return 1
    finally:
        if tela:
            tela.encerrar()
        registro.close()
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
