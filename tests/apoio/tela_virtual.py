"""A private X display for the tests that run the real program: an Xvfb on a display number
it picks itself (-displayfd: no race with other tests), openbox on it when installed (title
bars, Alt+F4, focus for new windows), and the environment that points Qt at it."""

import os
import select
import shutil
import subprocess
import tempfile
import time


class Falha(Exception):
    pass


def _numero_da_tela(registro):
    leitura, escrita = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(escrita), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(escrita,), stdout=registro, stderr=registro)
    os.close(escrita)
    numero = b""
    limite = time.monotonic() + 20
    while not numero.endswith(b"\n"):
        pronto, _, _ = select.select([leitura], [], [], max(limite - time.monotonic(), 0))
        if not pronto:
            break
        bloco = os.read(leitura, 16)
        if not bloco:
            break
        numero += bloco
    os.close(leitura)
    return xvfb, numero.decode().strip()


class TelaVirtual:
    def __init__(self, registro, prefixo):
        self.gerenciador = None
        self.runtime = None
        self.xvfb, numero = _numero_da_tela(registro)
        if not numero:
            self.encerrar()
            raise Falha("o Xvfb não informou o número da tela em 20 s")
        self.env = dict(os.environ)
        self.env["DISPLAY"] = ":" + numero
        self.env["QT_QPA_PLATFORM"] = "xcb"
        for variavel in ("XAUTHORITY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"):
            self.env.pop(variavel, None)
        self.runtime = tempfile.mkdtemp(prefix=prefixo)  # mode 0700, as Qt wants
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        if shutil.which("openbox"):
            self.gerenciador = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                                stdout=registro, stderr=registro)
            self._esperar_gerenciador()

    def _esperar_gerenciador(self):
        # Until openbox has taken the screen over, a new window would get no focus.
        if not shutil.which("xprop"):
            time.sleep(1.0)
            return
        limite = time.monotonic() + 10
        while time.monotonic() < limite:
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                               capture_output=True, text=True, timeout=5)
            if "window id" in r.stdout:
                return
            time.sleep(0.1)

    def foto(self, destino):
        subprocess.run(["import", "-window", "root", destino], env=self.env, timeout=30,
                       check=True, capture_output=True)

    def encerrar(self):
        for processo in (self.gerenciador, self.xvfb):
            if processo and processo.poll() is None:
                processo.terminate()
                try:
                    processo.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    processo.kill()
                    processo.wait()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
