"""A scratch vocaby-server for the assistant benchmarks, and the word table they ask.

The server listens on a free loopback port with a temporary data folder and new accounts
active at once; a learner is registered and signed in. The server is stopped and its
folder removed when the `with` block ends, on an exception, on SIGINT/SIGTERM, and (through
PR_SET_PDEATHSIG) when the benchmark itself is killed.
"""
import ctypes
import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(HERE, "basic-words.tsv")
RESULTS = os.path.join(ROOT, "bench", "results")

# The languages of the table, by the English names ai/dic takes.
LANGUAGES = {
    "de": "German", "fr": "French", "es": "Spanish", "it": "Italian", "pt": "Portuguese", "nl": "Dutch",
    "ru": "Russian", "pl": "Polish", "fa": "Persian", "hi": "Hindi", "ar": "Arabic", "tr": "Turkish",
    "zh": "Chinese", "ja": "Japanese", "ko": "Korean", "vi": "Vietnamese", "th": "Thai",
}


def default_binary():
    return os.path.join(ROOT, "build", "bin", "vocaby-server")


def read_table(path=TABLE):
    """Rows of the table: {"english", "pos", "asked", "accepted": {code: [answers]}}."""
    rows, header = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                unknown = [c for c in header[2:] if c not in LANGUAGES]
                if header[:2] != ["english", "pos"] or unknown:
                    sys.exit(f"{path}:{number}: unexpected header {header}")
                continue
            if len(cells) != len(header):
                sys.exit(f"{path}:{number}: {len(cells)} cells, the header has {len(header)}")
            english, pos = cells[0], cells[1]
            rows.append({
                "english": english,
                "pos": pos,
                "asked": "to " + english if pos == "v" else english,
                "accepted": {code: cell.split("|") for code, cell in zip(header[2:], cells[2:])},
            })
    if header is None:
        sys.exit(f"{path}: no header line")
    return header[2:], rows


def machine_note():
    load = open("/proc/loadavg").read().split()[:3]
    model = ""
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    return f"{os.cpu_count()} cores ({model}), {os.uname().sysname} {os.uname().release}, load average {' '.join(load)}"


def binary_note(binary):
    st = os.stat(binary)
    built = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime(st.st_mtime))
    return f"`{binary}` (built {built}, {st.st_size // 1024} KiB)"


def _die_with_parent():
    # The server gets SIGTERM when the benchmark's process ends, however it ends.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


class _Stop(KeyboardInterrupt):
    """SIGTERM is handled as SIGINT is: the `with` block ends and the server is stopped."""


def _raise_stop(signum, _frame):
    raise _Stop(f"signal {signum}")


class ScratchServer:
    def __init__(self, binary, threads=4):
        self.binary = os.path.abspath(binary)
        self.threads = threads
        self.process = None
        self.folder = None
        self.conn = None
        self.token = None
        self.user_id = None
        self.email = "assistant-bench@example.com"
        self.name = "Assistant bench"
        self.data_log = []  # the server's "vocaby.ai" log lines: the data it opened, read when it stops

    def __enter__(self):
        if not os.access(self.binary, os.X_OK):
            sys.exit(f"no server binary at {self.binary} (give its path)")
        self._old_handlers = {s: signal.signal(s, _raise_stop) for s in (signal.SIGINT, signal.SIGTERM)}
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_exc):
        if self.conn is not None:
            self.conn.close()
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.folder is not None:
            try:
                with open(self.stderr, encoding="utf-8", errors="replace") as f:
                    self.data_log = [line.split(" ", 1)[1].strip() for line in f if " vocaby.ai: " in line]
            except OSError:
                pass
            shutil.rmtree(self.folder, ignore_errors=True)
        for s, handler in getattr(self, "_old_handlers", {}).items():
            signal.signal(s, handler)
        return False

    def _start(self):
        self.folder = tempfile.mkdtemp(prefix="vocaby-assistant-bench-")
        # The offline engine is measured: no chat service, even if the shell configures one.
        env = {k: v for k, v in os.environ.items() if not k.startswith("VOCABY_AI_")}
        self.stdout = os.path.join(self.folder, "stdout")
        self.stderr = os.path.join(self.folder, "stderr")
        data = self.data = os.path.join(self.folder, "data")
        with open(self.stdout, "w") as out, open(self.stderr, "w") as err:
            self.process = subprocess.Popen(
                [self.binary, "--listen", "127.0.0.1:0", "--data-dir", data, "--activate-accounts",
                 "--no-access-log", "--threads", str(self.threads)],
                stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=env, preexec_fn=_die_with_parent)
        url = None
        deadline = time.monotonic() + 30
        while url is None and time.monotonic() < deadline:
            if self.process.poll() is not None:
                break
            for line in open(self.stdout):
                if line.startswith("listening on "):
                    url = line.split(" ", 2)[2].strip()
            time.sleep(0.05)
        if url is None:
            sys.stderr.write(open(self.stderr).read())
            raise RuntimeError("the server did not start")
        u = urllib.parse.urlparse(url)
        if u.hostname != "127.0.0.1":
            raise RuntimeError(f"the server listens on {u.hostname}, not loopback")
        self.url = url
        self.conn = http.client.HTTPConnection(u.hostname, u.port, timeout=120)
        client_token = open(os.path.join(data, "client-token")).read().strip()
        account = {"email": self.email, "password": "bench-password"}
        self._post("register", client_token, dict(account, name=self.name))
        login = self._post("login", client_token, account)["data"]
        self.token, self.user_id = login["token"], login["user_id"]

    def _post(self, path, token, body):
        self.conn.request("POST", "/api/" + path, body=json.dumps(body),
                          headers={"Authorization": "Bearer " + token, "Content-Type": "application/json"})
        r = self.conn.getresponse()
        payload = json.loads(r.read() or b"{}")
        if r.status != 200 or not payload.get("success"):
            raise RuntimeError(f"POST {path} answered {r.status}: {payload}")
        return payload

    def dictionary(self, word, to, source="English"):
        """The envelope of ai/dic ({"success", "message", "data"}); refusals are returned too."""
        self.conn.request("POST", "/api/ai/dic", body=json.dumps({"word": word, "from": source, "to": to}),
                          headers={"Authorization": "Bearer " + self.token, "Content-Type": "application/json"})
        r = self.conn.getresponse()
        body = r.read()
        if r.status != 200:
            raise RuntimeError(f"ai/dic {word!r} to {to} answered HTTP {r.status}: {body[:200]!r}")
        return json.loads(body)

    def memory_kib(self):
        """{"VmHWM": peak resident KiB, "VmRSS": resident KiB} of the server process."""
        out = {}
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmHWM", "VmRSS"):
                    out[key] = int(value.split()[0])
        return out


def stamp():
    return time.strftime("%Y%m%dT%H%M%SZ", time.gmtime())


def write_result(name, text):
    os.makedirs(RESULTS, exist_ok=True)
    path = os.path.join(RESULTS, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path
