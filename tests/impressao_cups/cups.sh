#!/usr/bin/env bash
# A private CUPS for one test run: "iniciar ESTADO" and "parar ESTADO".
#
# cupsd runs from a folder of its own under /tmp, listening only on a Unix socket there, with
# four queues of the PDF printer (Debian's cups-pdf): "zelmora-pdf" that prints,
# "zelmora-parada" stopped, "zelmora-recusa" not accepting jobs, and "zelmora-fecha" that the
# test closes while a printout is being painted. cups-pdf reads its settings
# only from /etc/cups, so cupsd runs in a mount namespace of its own where /etc/cups is this
# run's copy: its PDFs land in the run's folder and the machine's printers are not touched.
# cups-pdf runs only as root, so without root (or without a mount namespace) there is no
# queue: ESTADO receives "indisponivel" with the reason and the printing test is skipped, or
# under CI=true both this and the test fail. Otherwise ESTADO receives "servidor" (the socket,
# for CUPS_SERVER) and "pdf" (the folder the PDFs land in).
set -euo pipefail

acao="${1:?uso: cups.sh iniciar|parar PASTA_DE_ESTADO}"
estado="${2:?uso: cups.sh iniciar|parar PASTA_DE_ESTADO}"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

indisponivel() {
  echo "$*" >"$estado/indisponivel"
  echo "cups: $*" >&2
  if [[ "${CI:-}" == "true" ]]; then exit 1; fi
  exit 0
}

parar() {
  [[ -f "$estado/pasta" ]] || return 0
  local pasta
  pasta="$(cat "$estado/pasta")"
  if [[ -f "$pasta/estado/cupsd.pid" ]]; then
    local pid
    pid="$(cat "$pasta/estado/cupsd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  case "$pasta" in
    /tmp/zelmora-cups.*) rm -rf -- "$pasta" ;;
  esac
  rm -f -- "$estado/pasta" "$estado/servidor" "$estado/pdf"
}

case "$acao" in
  iniciar)
    mkdir -p "$estado"
    parar  # a server left by an interrupted run
    rm -f -- "$estado/indisponivel"
    for ferramenta in cupsd lpadmin cupsdisable cupsreject lpstat unshare gs; do
      command -v "$ferramenta" >/dev/null ||
        indisponivel "falta $ferramenta (pacotes cups, cups-client e printer-driver-cups-pdf)"
    done
    # Its backend is the root's alone (mode 0700): only there to a plain user.
    [[ -e /usr/lib/cups/backend/cups-pdf && -f "$ppd" ]] ||
      indisponivel "falta a impressora PDF (pacote printer-driver-cups-pdf)"
    [[ "$(id -u)" -eq 0 ]] ||
      indisponivel "o cups-pdf só imprime quando o cupsd roda como root"
    id lp >/dev/null 2>&1 || indisponivel "o usuário lp do pacote cups não existe"
    unshare -m --propagation private true 2>/dev/null ||
      indisponivel "sem um espaço de montagem próprio (unshare -m) para o /etc/cups do teste"

    pasta="$(mktemp -d /tmp/zelmora-cups.XXXXXX)"
    echo "$pasta" >"$estado/pasta"
    chmod 0755 "$pasta"  # the filters run as lp and read the spool from here
    mkdir -p "$pasta"/{conf,etc-cups,fila,cache,estado,registro,pdf,spool-pdf}
    # cupsd refuses a TempDir that is missing, and the filters (lp) write there.
    install -d -o root -g lp -m 1770 "$pasta/tmp"
    cat >"$pasta/conf/cups-files.conf" <<FIM
ServerRoot $pasta/conf
RequestRoot $pasta/fila
CacheDir $pasta/cache
StateDir $pasta/estado
TempDir $pasta/tmp
AccessLog $pasta/registro/access_log
ErrorLog $pasta/registro/error_log
PageLog $pasta/registro/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
FIM
    cat >"$pasta/conf/cupsd.conf" <<FIM
LogLevel info
Listen $pasta/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
FIM
    cat >"$pasta/etc-cups/cups-pdf.conf" <<FIM
Out $pasta/pdf
AnonDirName $pasta/pdf
Spool $pasta/spool-pdf
Log $pasta/registro
GSTmp $pasta/tmp
Grp root
Label 2
FIM
    # In the background once ready; the namespace lives as long as cupsd does.
    if ! unshare -m --propagation private sh -c \
      'mount --bind "$1/etc-cups" /etc/cups && exec cupsd -c "$1/conf/cupsd.conf" -s "$1/conf/cups-files.conf"' \
      sh "$pasta" >"$pasta/registro/cupsd.out" 2>&1; then
      cat "$pasta/registro/cupsd.out" "$pasta/registro/error_log" >&2 2>/dev/null || true
      parar
      echo "cups: o cupsd não subiu" >&2
      exit 1
    fi
    export CUPS_SERVER="$pasta/cups.sock"
    for _ in $(seq 200); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
    if ! lpstat -r >/dev/null 2>&1; then
      cat "$pasta/registro/error_log" >&2 || true
      parar
      echo "cups: o cupsd não respondeu" >&2
      exit 1
    fi
    # cups-pdf is a PostScript printer: the job's PDF goes through PostScript on its way. With
    # Ghostscript doing that step the glyphs come back nameless (pdftotext reads symbols);
    # cairo (poppler's pdftocairo) names each glyph for its letter, so the text survives.
    for fila in zelmora-pdf zelmora-parada zelmora-recusa zelmora-fecha; do
      lpadmin -p "$fila" -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo \
        2>/dev/null
    done
    cupsdisable -r "parada para manutenção" zelmora-parada
    cupsreject -r "não aceita trabalhos" zelmora-recusa
    echo "$pasta/cups.sock" >"$estado/servidor"
    echo "$pasta/pdf" >"$estado/pdf"
    lpstat -p
    ;;
  parar)
    parar
    ;;
  *)
    echo "uso: cups.sh iniciar|parar PASTA_DE_ESTADO" >&2
    exit 2
    ;;
esac
