#!/usr/bin/env python3
"""Zelmora Financeiro driven from the keyboard alone, as a shop assistant would use it.

A copy of the real `zelmora` binary goes into a fresh folder beside a demo "zelmora.mdb" made
by `zelmora-criar --demo`. On an Xvfb display of its own, with openbox as the window manager
(Alt+F4 closes a window), the script: opens the client register through the menu's access
keys, adds a client, answers the delete question with Escape, closes the register; opens the instalment plans, finds the client with
the search panel, generates a plan and types one more instalment into the grid's new-row
line; opens the payments, finds the client and pays the first
instalment, confirming the question with Return; leaves with "&Sair". Then it reads the file
with the sqlite3 command: the client, the plan's due dates and amounts, the typed row, exactly
one paid.

The program's clock is the real one, so the expected due dates are worked out here from today.

With "morte" the program is killed with SIGKILL as soon as the payment shows as done, instead
of leaving with "&Sair", and the file must hold the same. With "pasta-atual" it checks instead that a good file in the current folder is never used
when the program's own folder has none.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing; under CI=true that fails).
"""

import argparse
import calendar
import datetime
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from tela_virtual import Falha, TelaVirtual  # noqa: E402

PULAR = 77


def faltando(ferramentas):
    """Skipped on a developer's machine; under CI (CI=true) every tool must be there."""
    onde = "pacotes Debian xvfb, xdotool, openbox, imagemagick, sqlite3"
    if os.environ.get("CI") == "true":
        print("FALHA: falta %s (%s), e em CI todo teste roda" % (ferramentas, onde))
        return 1
    print("PULADO: falta %s (%s)" % (ferramentas, onde))
    return PULAR


FERRAMENTAS = ("Xvfb", "xdotool", "openbox", "import", "sqlite3")

TITULO_PRINCIPAL = "Zelmora Financeiro"
TITULO_CLIENTES = "Cadastro de Clientes"
TITULO_PARCELAS = "Cadastro de Parcelas"
TITULO_PAGAMENTOS = "Pagamentos"
TITULO_CONFIRMACAO = "Pagamento"
TITULO_EXCLUSAO = "Exclusão"
TITULO_MENSAGENS = "Zelmora"

# A name no demo client has, so that the search can only find the one typed here. Plain
# ASCII: xdotool types other letters by remapping a spare keycode for a moment, and under load
# the program may read the key after the map changed back (accents are tested offscreen).
NOME_DO_CLIENTE = "Quitanda Teclado Sao Xavier"
# Typed into the search boxes: part of the name, in other case.
PROCURA_NAS_PARCELAS = "TECLADO SAO"
PROCURA_NOS_PAGAMENTOS = "teclado sao x"
VALOR_TOTAL = "1.500,00"  # typed the Brazilian way: 1500 reais
PRESTACOES = 3
VALOR_DA_PARCELA = 500.0

# A row typed into the grid's new-row line after the plan: due date and amount as typed.
LINHA_DA_GRADE = ("15/01/2030", "10,00")
LINHA_DA_GRADE_GRAVADA = ["2030-01-15", "10.0000", "0"]

ESPERA_JANELA = 20  # seconds for a window to appear
ESPERA_FIM = 15  # seconds for the program to end


def verificar(condicao, mensagem):
    if not condicao:
        raise Falha(mensagem)


def vencimentos_esperados(hoje, prestacoes):
    """Month k after today's, on today's day; the month's last day when it is shorter."""
    datas = []
    for k in range(1, prestacoes + 1):
        ano, mes = divmod(hoje.year * 12 + (hoje.month - 1) + k, 12)
        mes += 1
        ultimo = calendar.monthrange(ano, mes)[1]
        datas.append(datetime.date(ano, mes, min(hoje.day, ultimo)))
    return datas


class Tela(TelaVirtual):
    """The private display, driven as a keyboard user would."""

    def __init__(self, registro):
        super().__init__(registro, "zelmora-teclado-xdg-")
        if self.gerenciador is None:
            self.encerrar()
            raise Falha("openbox ausente")

    def xdotool(self, *argumentos, segundos=15):
        try:
            r = subprocess.run(["xdotool", *argumentos], env=self.env, capture_output=True,
                               text=True, timeout=segundos)
        except subprocess.TimeoutExpired:
            raise Falha("xdotool %s não terminou em %d s" % (" ".join(argumentos), segundos))
        if r.returncode != 0:
            raise Falha("xdotool %s falhou: %s" % (" ".join(argumentos), r.stderr.strip()))
        return r.stdout.strip()

    def esperar_janela(self, titulo, processo, segundos=ESPERA_JANELA):
        """The window's id once it is visible; --sync waits, the timeout bounds the wait."""
        try:
            r = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                "^%s$" % titulo], env=self.env, capture_output=True,
                               text=True, timeout=segundos)
        except subprocess.TimeoutExpired:
            if processo.poll() is not None:
                raise Falha("o programa terminou (status %d) sem mostrar \"%s\""
                            % (processo.returncode, titulo))
            raise Falha("nenhuma janela \"%s\" em %d s" % (titulo, segundos))
        return r.stdout.split()[0]

    def esperar_sumir(self, titulo, segundos=10):
        limite = time.monotonic() + segundos
        while time.monotonic() < limite:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % titulo],
                               env=self.env, capture_output=True, text=True, timeout=10)
            if not r.stdout.split():
                return
            time.sleep(0.1)
        raise Falha("a janela \"%s\" continua aberta depois de %d s" % (titulo, segundos))

    def esperar_ativa(self, titulo, segundos=10):
        """A keyboard user types into the active window: it must be the one expected."""
        limite = time.monotonic() + segundos
        nome = ""
        while time.monotonic() < limite:
            r = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], env=self.env,
                               capture_output=True, text=True, timeout=10)
            nome = r.stdout.strip()
            if r.returncode == 0 and nome == titulo:
                time.sleep(0.3)  # its first paint and focus settle
                return
            time.sleep(0.1)
        raise Falha("a janela ativa é \"%s\", não \"%s\"" % (nome, titulo))

    def sem_mensagem(self, titulo, processo, segundos=1.0):
        """No message box came up: a search that found nothing would show one."""
        time.sleep(segundos)
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % titulo],
                           env=self.env, capture_output=True, text=True, timeout=10)
        verificar(not r.stdout.split(), "apareceu uma mensagem \"%s\" inesperada" % titulo)
        verificar(processo.poll() is None, "o programa terminou (status %s)"
                  % processo.returncode)

    def teclas(self, *teclas):
        for tecla in teclas:
            self.xdotool("key", "--clearmodifiers", tecla)
            time.sleep(0.25)

    def digitar(self, texto):
        self.xdotool("type", "--clearmodifiers", "--delay", "40", texto)
        time.sleep(0.3)

    def foto(self, destino):
        time.sleep(0.5)  # the last key's repaint
        super().foto(destino)


def sqlite(banco, consulta):
    r = subprocess.run(["sqlite3", "-readonly", "-batch", "-noheader", "-separator", "|", banco,
                        consulta], capture_output=True, text=True, timeout=30)
    verificar(r.returncode == 0, "sqlite3 falhou em %r: %s" % (consulta, r.stderr.strip()))
    return [linha for linha in r.stdout.splitlines() if linha]


# --- the user's session ----------------------------------------------------------------------

def abrir_pelo_menu(tela, processo, tecla, titulo):
    tela.esperar_ativa(TITULO_PRINCIPAL)
    tela.teclas("alt+a")  # "&Arquivo"
    tela.teclas(tecla)
    tela.esperar_janela(titulo, processo)
    tela.esperar_ativa(titulo)


def fechar_com_alt_f4(tela, titulo):
    tela.teclas("alt+F4")
    tela.esperar_sumir(titulo)


def procurar_pelo_nome(tela, processo, parte):
    """From txtNomeProc: part of the name typed, "&Procurar" by its access key (the focus
    stays there)."""
    tela.digitar(parte)
    tela.teclas("alt+p")
    tela.sem_mensagem(TITULO_MENSAGENS, processo)


def cadastrar_cliente(tela, processo, foto, foto_exclusao):
    abrir_pelo_menu(tela, processo, "c", TITULO_CLIENTES)  # "Cadastro de &Clientes"
    # The register opens with the focus in txtCodProc; an access key clicks its button without
    # taking the focus. txtNomeProc, cmdProcurar, cboSituação, then txtNome.
    tela.teclas("alt+n")  # "&Novo"
    tela.teclas("Tab", "Tab", "Tab", "Tab")
    tela.digitar(NOME_DO_CLIENTE)
    tela.teclas("alt+a")  # "&Atualizar"
    tela.foto(foto)
    # "&Excluir" asks first; Escape gives the last button, "Não", and the client stays.
    tela.teclas("alt+e")
    tela.esperar_janela(TITULO_EXCLUSAO, processo)
    tela.esperar_ativa(TITULO_EXCLUSAO)
    tela.foto(foto_exclusao)
    tela.teclas("Escape")
    tela.esperar_sumir(TITULO_EXCLUSAO)
    tela.esperar_ativa(TITULO_CLIENTES)
    fechar_com_alt_f4(tela, TITULO_CLIENTES)


def gerar_plano(tela, processo, foto):
    abrir_pelo_menu(tela, processo, "a", TITULO_PARCELAS)  # "Zelmora de P&arcelas"
    # The focus opens on cmdProcurar (cboOP, first in the order, is disabled); then txtNomeProc.
    tela.teclas("Tab")
    procurar_pelo_nome(tela, processo, PROCURA_NAS_PARCELAS)
    # txtCodProc, DBGrid1 (which passes Tab on), txtValorTotal.
    tela.teclas("Tab", "Tab", "Tab")
    tela.digitar(VALOR_TOTAL)
    tela.teclas("Tab")
    tela.digitar(str(PRESTACOES))
    tela.teclas("Tab", "space")  # "Efeturar Parcelamento" has no access key
    # Back over txtPrestações and txtValorTotal into the grid; down past the plan's rows to the
    # new-row line, to its first visible cell. Typing opens the cell; Enter goes on to the
    # amount, and Enter after the last cell writes the row.
    tela.teclas("shift+Tab", "shift+Tab", "shift+Tab")
    tela.teclas(*(["Down"] * (PRESTACOES + 2)), "Home")
    tela.digitar(LINHA_DA_GRADE[0])
    tela.teclas("Return")
    tela.digitar(LINHA_DA_GRADE[1])
    tela.teclas("Return")
    tela.sem_mensagem(TITULO_MENSAGENS, processo)
    tela.foto(foto)
    fechar_com_alt_f4(tela, TITULO_PARCELAS)


def pagar_primeira(tela, processo, foto, foto_pergunta, depois_de_pagar=None):
    abrir_pelo_menu(tela, processo, "p", TITULO_PAGAMENTOS)  # "Zelmora de &Pagamentos"
    # The focus opens on "Efetuou Pagamento"; over the disabled cboOP to cmdProcurar, then
    # txtNomeProc; after the search back the same way.
    tela.teclas("Tab", "Tab")
    procurar_pelo_nome(tela, processo, PROCURA_NOS_PAGAMENTOS)
    tela.teclas("shift+Tab", "shift+Tab", "space")
    tela.esperar_janela(TITULO_CONFIRMACAO, processo)
    tela.esperar_ativa(TITULO_CONFIRMACAO)
    tela.foto(foto_pergunta)
    tela.teclas("Return")  # OK is the first button and the default
    tela.esperar_sumir(TITULO_CONFIRMACAO)
    tela.esperar_ativa(TITULO_PAGAMENTOS)
    tela.foto(foto)
    if depois_de_pagar:
        depois_de_pagar()
        return
    fechar_com_alt_f4(tela, TITULO_PAGAMENTOS)


def sair(tela, processo):
    tela.esperar_ativa(TITULO_PRINCIPAL)
    tela.teclas("alt+a", "s")  # "&Sair"
    try:
        return processo.wait(timeout=ESPERA_FIM)
    except subprocess.TimeoutExpired:
        raise Falha("\"&Sair\" não terminou o programa em %d s" % ESPERA_FIM)


# --- what the file must hold afterwards --------------------------------------------------------

def verificar_arquivo(banco, dias):
    codigos = sqlite(banco, "SELECT \"Código\" FROM tblClientes WHERE Nome = '%s';"
                     % NOME_DO_CLIENTE)
    verificar(len(codigos) == 1, "esperado um cliente \"%s\", há %d" % (NOME_DO_CLIENTE,
                                                                       len(codigos)))
    codigo = codigos[0]
    linhas = sqlite(banco, "SELECT dtVencimento, printf('%%.4f', Valor), Pagou FROM "
                    "tblVencimentos WHERE CodCliente = %s ORDER BY rowid;" % codigo)
    verificar(len(linhas) == PRESTACOES + 1, "esperadas %d parcelas do cliente, há %d: %r"
              % (PRESTACOES + 1, len(linhas), linhas))
    verificar(linhas[-1].split("|") == LINHA_DA_GRADE_GRAVADA,
              "a linha digitada na grade ficou %r; esperada %r"
              % (linhas[-1], "|".join(LINHA_DA_GRADE_GRAVADA)))
    linhas_da_grade, linhas = linhas[-1:], linhas[:-1]
    vencimentos = [linha.split("|")[0] for linha in linhas]
    aceitos = [[d.isoformat() for d in vencimentos_esperados(dia, PRESTACOES)] for dia in dias]
    verificar(vencimentos in aceitos,
              "vencimentos %r; esperados %r" % (vencimentos, aceitos[0]))
    valores = [linha.split("|")[1] for linha in linhas]
    verificar(valores == ["%.4f" % VALOR_DA_PARCELA] * PRESTACOES,
              "valores %r; esperados %d de %.2f" % (valores, PRESTACOES, VALOR_DA_PARCELA))
    pagas = [linha.split("|")[2] for linha in linhas]
    # The payment window shows the client's first open instalment in the store's order.
    verificar(pagas == ["1"] + ["0"] * (PRESTACOES - 1),
              "pagamentos %r: esperada só a primeira parcela paga" % pagas)
    integridade = sqlite(banco, "PRAGMA integrity_check;")
    verificar(integridade == ["ok"], "integrity_check: %r" % integridade)
    return codigo, linhas + linhas_da_grade


def matar(processo):
    """The power goes: no window closed, no handler run, nothing flushed on the way out."""
    processo.send_signal(signal.SIGKILL)
    processo.wait(timeout=ESPERA_FIM)


def sessao(tela, pasta, programa, criar, saida, morte=False):
    """The whole session; with `morte` the program is killed right after the payment shows
    as done, and the file must hold everything all the same."""
    prefixo = "morte-" if morte else ""
    banco = os.path.join(pasta, "zelmora.mdb")
    r = subprocess.run([criar, "--demo", banco], capture_output=True, text=True, timeout=60)
    verificar(r.returncode == 0, "zelmora-criar --demo falhou: %s" % r.stderr.strip())
    verificar(os.stat(banco).st_mode & 0o777 == 0o600,
              "zelmora-criar fez o arquivo com o modo %o, não 600" % (os.stat(banco).st_mode & 0o777))
    clientes_antes = int(sqlite(banco, "SELECT count(*) FROM tblClientes;")[0])
    parcelas_antes = int(sqlite(banco, "SELECT count(*) FROM tblVencimentos;")[0])

    def foto(nome):
        return os.path.join(saida, prefixo + nome)

    dia_inicio = datetime.date.today()
    erros = open(os.path.join(saida, prefixo + "zelmora.stderr.txt"), "w+")
    # Started from "/": the program must find its file beside itself, not in the current folder.
    processo = subprocess.Popen([programa], cwd="/", env=tela.env,
                                stdout=subprocess.DEVNULL, stderr=erros)
    try:
        tela.esperar_janela(TITULO_PRINCIPAL, processo)
        tela.esperar_ativa(TITULO_PRINCIPAL)
        tela.foto(foto("1-principal.png"))
        cadastrar_cliente(tela, processo, foto("2-clientes.png"), foto("2-exclusao.png"))
        gerar_plano(tela, processo, foto("3-parcelas.png"))
        pagar_primeira(tela, processo, foto("5-pagamentos.png"), foto("4-confirmacao.png"),
                       (lambda: matar(processo)) if morte else None)
        status = -signal.SIGKILL if morte else sair(tela, processo)
    except Falha:
        tela.foto(os.path.join(saida, prefixo + "falha.png"))
        print("clientes novos no arquivo: %r" % sqlite(
            banco, "SELECT \"Código\", Nome FROM tblClientes ORDER BY \"Código\" DESC LIMIT 2;"))
        raise
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()
        erros.seek(0)
        mensagens = erros.read().strip()
        erros.close()
    dia_fim = datetime.date.today()

    if morte:
        verificar(processo.returncode == -signal.SIGKILL, "o programa terminou com status %d "
                  "antes de ser morto" % processo.returncode)
    else:
        verificar(status == 0, "\"&Sair\" terminou com status %d: %s" % (status, mensagens))
    codigo, linhas = verificar_arquivo(banco, sorted({dia_inicio, dia_fim}))
    clientes = int(sqlite(banco, "SELECT count(*) FROM tblClientes;")[0])
    parcelas = int(sqlite(banco, "SELECT count(*) FROM tblVencimentos;")[0])
    verificar(clientes == clientes_antes + 1, "clientes: %d antes, %d depois"
              % (clientes_antes, clientes))
    verificar(parcelas == parcelas_antes + PRESTACOES + 1, "parcelas: %d antes, %d depois"
              % (parcelas_antes, parcelas))
    modo = os.stat(banco).st_mode & 0o777
    verificar(modo == 0o600, "o arquivo tem o modo %o; o programa não deve alargá-lo" % modo)
    print("%scliente %s \"%s\"; parcelas: %s; fotos em %s"
          % ("morto com SIGKILL depois do pagamento; " if morte else "", codigo, NOME_DO_CLIENTE,
             "; ".join(linhas), saida))


def impressao(caminho):
    with open(caminho, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest(), os.stat(caminho).st_mode


def so_na_pasta_do_programa(tela, pasta, programa, criar, saida):
    """A good file in the current folder, named on the command line too, and none beside the
    program: the program reads no command line and never falls back on the current folder. It
    says which file is missing, ends with a non-zero status, and leaves the other file exactly
    as it was."""
    atual = tempfile.mkdtemp(prefix="zelmora-teclado-atual-")
    try:
        alheio = os.path.join(atual, "zelmora.mdb")
        r = subprocess.run([criar, "--demo", alheio], capture_output=True, text=True, timeout=60)
        verificar(r.returncode == 0, "zelmora-criar --demo falhou: %s" % r.stderr.strip())
        antes = impressao(alheio)
        erros = open(os.path.join(saida, "pasta-atual.stderr.txt"), "w+")
        processo = subprocess.Popen([programa, alheio], cwd=atual, env=tela.env,
                                    stdout=subprocess.DEVNULL, stderr=erros)
        try:
            tela.esperar_janela(TITULO_MENSAGENS, processo)
            tela.esperar_ativa(TITULO_MENSAGENS)
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^%s$" % TITULO_PRINCIPAL], env=tela.env, capture_output=True,
                               text=True, timeout=10)
            verificar(not r.stdout.split(), "a janela principal abriu com o arquivo da pasta atual")
            tela.foto(os.path.join(saida, "pasta-atual.png"))
            tela.teclas("Return")
            status = processo.wait(timeout=ESPERA_FIM)
        except subprocess.TimeoutExpired:
            raise Falha("o programa não terminou em %d s depois da mensagem" % ESPERA_FIM)
        finally:
            if processo.poll() is None:
                processo.kill()
                processo.wait()
            erros.seek(0)
            mensagem = erros.read().strip()
            erros.close()
        verificar(status != 0, "o programa terminou com status 0 sem o seu arquivo")
        proprio = os.path.join(pasta, "zelmora.mdb")
        verificar(proprio in mensagem, "a mensagem não nomeia %s: %r" % (proprio, mensagem))
        verificar(impressao(alheio) == antes, "o arquivo da pasta atual mudou")
        verificar(sorted(os.listdir(atual)) == ["zelmora.mdb"],
                  "a pasta atual ganhou arquivos: %r" % sorted(os.listdir(atual)))
        verificar(sorted(os.listdir(pasta)) == ["zelmora"],
                  "a pasta do programa ganhou arquivos: %r" % sorted(os.listdir(pasta)))
        print("pasta atual ignorada: status %d; mensagem: %s" % (status, mensagem))
    finally:
        shutil.rmtree(atual, ignore_errors=True)


def main():
    partes = argparse.ArgumentParser(description=__doc__)
    partes.add_argument("--zelmora", required=True)
    partes.add_argument("--criar", required=True)
    partes.add_argument("--saida", required=True, help="pasta para as fotos das janelas")
    partes.add_argument("caso", nargs="?", default="sessao", choices=["sessao", "morte", "pasta-atual"])
    a = partes.parse_args()

    faltam = [f for f in FERRAMENTAS if not shutil.which(f)]
    if faltam:
        return faltando(", ".join(faltam))

    os.makedirs(a.saida, exist_ok=True)
    pasta = tempfile.mkdtemp(prefix="zelmora-teclado-")
    programa = os.path.join(pasta, "zelmora")
    shutil.copy2(a.zelmora, programa)
    registro = open(os.path.join(a.saida, "xvfb-%s.log" % a.caso), "w")
    tela = None
    try:
        tela = Tela(registro)
        if a.caso == "pasta-atual":
            so_na_pasta_do_programa(tela, pasta, programa, a.criar, a.saida)
        else:
            sessao(tela, pasta, programa, a.criar, a.saida, morte=a.caso == "morte")
        return 0
    except Falha as f:
        print("FALHOU: %s" % f)
        return 1
    finally:
        if tela:
            tela.encerrar()
        registro.close()
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
