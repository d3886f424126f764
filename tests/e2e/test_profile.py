"""The configuration file, profiles with their sops secrets, and the profile commands, run
against real files in temporary directories. `sops` is a small fake written by each test and
put first on PATH: it prints the JSON it is given or fails with a given status and text."""

import os
import re
import stat
import subprocess
import textwrap

import pytest

from conftest import PROGRAMS, VESK, run_vesk, vesk_env

PROFILE_ENV = PROGRAMS / "profile_env"

DIM, UNDIM = "\x1b[2m", "\x1b[22m"
YELLOW, CYAN, NOCOLOR = "\x1b[93m", "\x1b[96m", "\x1b[39m"


def dim(t):
    return DIM + t + UNDIM


def yellow(t):
    return YELLOW + t + NOCOLOR


def cyan(t):
    return CYAN + t + NOCOLOR


def env_of(cwd, names, env_extra=None, config=None):
    """The variables after start-up has applied the profile, as profile_env reports them."""
    args = (["-c", config] if config else []) + list(names)
    r = run_vesk(args, cwd, env_extra, program=PROFILE_ENV)
    assert r.returncode == 0, r.stderr
    out = {}
    for line in r.stdout.splitlines():
        name, sep, value = line.partition("=")
        out[name] = value if sep else None
    return out


class FakeSops:
    """A `sops` on PATH that records its arguments and standard input and answers as told."""

    def __init__(self, root):
        self.dir = root / "fake-sops"
        self.bin = self.dir / "bin"
        self.bin.mkdir(parents=True)
        script = self.bin / "sops"
        script.write_text(textwrap.dedent(f"""\
            #!/bin/sh
            d='{self.dir}'
            printf '%s\\n' "$@" > "$d/args"
            cat > "$d/stdin"
            [ -f "$d/stderr" ] && cat "$d/stderr" >&2
            [ -f "$d/stdout" ] && cat "$d/stdout"
            exit "$(cat "$d/status" 2>/dev/null || echo 0)"
            """))
        script.chmod(0o755)
        self.answer("{}")

    def answer(self, stdout, status=0, stderr=None):
        (self.dir / "stdout").write_bytes(stdout.encode() if isinstance(stdout, str) else stdout)
        (self.dir / "status").write_text(str(status))
        if stderr is None:
            (self.dir / "stderr").unlink(missing_ok=True)
        else:
            (self.dir / "stderr").write_bytes(stderr.encode() if isinstance(stderr, str) else stderr)

    def args(self):
        return (self.dir / "args").read_text().splitlines()

    def stdin(self):
        return (self.dir / "stdin").read_bytes()

    def env(self, **extra):
        return {"PATH": f"{self.bin}:{os.environ['PATH']}", **extra}


@pytest.fixture
def sops(tmp_path):
    return FakeSops(tmp_path)


@pytest.fixture
def project(tmp_path):
    """A project directory with vesk.toml and a working directory two levels below it."""
    root = tmp_path / "project"
    work = root / "a" / "b"
    work.mkdir(parents=True)
    (root / "vesk.toml").write_text(textwrap.dedent("""\
        top_level_unknown = 1

        [profiles.dev]
        help = "Development"
        log_dir = "logs"
        secrets = "secrets.enc.json"
        model = "ignored"

        [profiles.dev.env]
        API_URL = "{HOST}/{TOKEN}/{TOKEN}"
        UNKNOWN = "{NOPE}"
        SPACED = "{ TOKEN }"
        KEPT = "from profile"
        EMPTY_KEPT = "from profile"

        [profiles.plain]
        env = { LITERAL = "{TOKEN}" }
        """))
    return root, work


def test_profile_from_a_parent_config_fills_placeholders_and_keeps_set_variables(project, sops):
    root, work = project
    sops.answer('{"TOKEN": "s3cr3t", "HOST": "example.org"}')
    env = sops.env(VESK_PROFILE="dev", KEPT="mine", EMPTY_KEPT="")
    got = env_of(work, ["INSPECT_LOG_DIR", "API_URL", "UNKNOWN", "SPACED", "KEPT", "EMPTY_KEPT"], env)
    assert got == {
        "INSPECT_LOG_DIR": str(root.resolve() / "logs"),
        "API_URL": "example.org/s3cr3t/s3cr3t",
        "UNKNOWN": "{NOPE}",
        "SPACED": "{ TOKEN }",
        "KEPT": "mine",
        "EMPTY_KEPT": "",
    }
    # sops is given exactly "-d" and the secrets path, and reads nothing.
    assert sops.args() == ["-d", str(root.resolve() / "secrets.enc.json")]
    assert sops.stdin() == b""

    # The binary logs what it set, with the secrets left as placeholders.
    r = run_vesk(["--debug", "init"], work, env)
    assert (r.returncode, r.stdout) == (0, "TODO init a project\n"), r.stderr
    assert f"DEBUG vesk::profile: INSPECT_LOG_DIR={root.resolve() / 'logs'}\n" in r.stderr
    assert "DEBUG vesk::profile: API_URL={HOST}/{TOKEN}/{TOKEN}\n" in r.stderr
    assert "s3cr3t" not in r.stderr and "example.org" not in r.stderr
    assert "KEPT=" not in r.stderr


@pytest.mark.parametrize(
    "config, extra, expected",
    [
        # A bare --config file name keeps the log directory relative.
        ("vesk.toml", {}, "logs"),
        # A log directory that is already set wins.
        (None, {"INSPECT_LOG_DIR": "/elsewhere"}, "/elsewhere"),
    ],
)
def test_log_dir_of_profile(project, sops, config, extra, expected):
    root, _ = project
    got = env_of(root, ["INSPECT_LOG_DIR"], sops.env(VESK_PROFILE="dev", **extra), config)
    assert got["INSPECT_LOG_DIR"] == expected


def test_profile_without_secrets_leaves_placeholders_and_never_runs_sops(project, sops):
    root, work = project
    got = env_of(work, ["LITERAL", "INSPECT_LOG_DIR"], sops.env(VESK_PROFILE="plain"))
    assert got == {"LITERAL": "{TOKEN}", "INSPECT_LOG_DIR": None}
    assert not (sops.dir / "args").exists()


@pytest.mark.parametrize(
    "answer, message",
    [
        (None, 'Error running sops command: Os { code: 2, kind: NotFound, message: "No such file or directory" }'),
        (("", 1, 'Failed to get the data key "k"\n'),
         "Error decrypting secrets in {path}: Output { status: ExitStatus(unix_wait_status(256)), "
         'stdout: "", stderr: "Failed to get the data key \\"k\\"\\n" }'),
        ((b"partial", 3, b"\xff\xfe"),
         "Error decrypting secrets in {path}: Output { status: ExitStatus(unix_wait_status(768)), "
         'stdout: <7 bytes not shown>, stderr: [255, 254] }'),
        (("",), 'Error parsing secrets: Error("EOF while parsing a value", line: 1, column: 0)'),
        (('{"A": 1}',), 'Error parsing secrets: Error("invalid type: integer, expected a string", line: 1, column: 8)'),
        (('["A"]',), 'Error parsing secrets: Error("invalid type: sequence, expected a map", line: 1, column: 1)'),
        (('{"A": "x"} ]',), 'Error parsing secrets: Error("trailing characters", line: 1, column: 12)'),
        # The output is read whole, past a NUL.
        (('{"A": "x"}\0{"garbage',), 'Error parsing secrets: Error("trailing characters", line: 1, column: 11)'),
    ],
)
def test_sops_failures_stop_start_up(project, sops, answer, message):
    root, work = project
    if answer is None:
        env = {"PATH": str(root)}  # no sops anywhere
    else:
        sops.answer(*answer)
        env = sops.env()
    # Every variable of the profile is already set: sops still runs, and its failure counts.
    env.update(VESK_PROFILE="dev", INSPECT_LOG_DIR="x", API_URL="", UNKNOWN="", SPACED="", KEPT="", EMPTY_KEPT="")
    r = run_vesk(["init"], work, env)
    assert r.returncode == 1
    assert r.stdout == ""
    assert r.stderr == message.replace("{path}", str(root.resolve() / "secrets.enc.json"))


@pytest.mark.parametrize("answer", [
    b'{"TOKEN": "sk-S3cr3t\tpasted"}',        # a raw tab
    b'{"TOKEN": "sk-S3cr3t\npasted"}',        # a raw line break
    b'{"TOKEN": "sk-S3cr3t',                   # no closing quote
    b'{"TOKEN": "sk-S3cr3t\\x"}',             # a bad escape
    b'{"TOKEN": "sk-S3cr3t\x1b]0;x\x07"}',    # ESC and BEL
    b'{"TOKEN": "sk-S3cr3t\xff"}',            # not UTF-8
    b'{"TOKEN": 482913}',
    b'"sk-S3cr3t"',
    b'{"TOKEN": ["sk-S3cr3t"]}',
])
@pytest.mark.parametrize("status", [0, 1])
def test_no_byte_of_the_decrypted_output_reaches_any_message(project, sops, answer, status):
    _, work = project
    sops.answer(answer, status, "sops: failed\n" if status else None)
    env = vesk_env(**sops.env(VESK_PROFILE="dev"))
    r = subprocess.run([VESK, "--debug", "status"], cwd=work, env=env,
                       capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
    assert r.returncode == 1
    assert r.stdout == b""
    assert r.stderr.startswith(b"Error decrypting secrets in " if status else b"Error parsing secrets: Error(")
    if status:
        # Not even as a list of byte values.
        assert b", stdout: <%d bytes not shown>, " % len(answer) in r.stderr
    for secret in (b"S3cr3t", b"482913", b"pasted"):
        assert secret not in r.stderr


def test_large_outputs_on_both_streams_are_read_fully(project, sops):
    _, work = project
    value = "v" * 300_000
    sops.answer('{"TOKEN": "%s", "HOST": "h"}' % value, stderr="warning " * 50_000)
    got = env_of(work, ["API_URL"], sops.env(VESK_PROFILE="dev"))
    assert got["API_URL"] == f"h/{value}/{value}"


@pytest.mark.parametrize(
    "name, config, message",
    [
        ("nope", True, "Profile nope (specified by VESK_PROFILE) is not defined in {root}/vesk.toml"),
        ("nope", False, "Profile nope (specified by VESK_PROFILE) is not defined in vesk.toml"),
        ("", False, "Profile  (specified by VESK_PROFILE) is not defined in vesk.toml"),
    ],
)
def test_undefined_profile_stops_every_command(tmp_path, name, config, message):
    if config:
        (tmp_path / "vesk.toml").write_text('[profiles.dev]\n')
    r = run_vesk(["init"], tmp_path, {"VESK_PROFILE": name})
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr == message.format(root=tmp_path.resolve())


# ---- the configuration file ------------------------------------------------------------


@pytest.mark.parametrize(
    "content, expected",
    [
        ('[profiles.dev]\nhelp = 5\n',
         "TOML parse error at line 2, column 8\n  |\n2 | help = 5\n  |        ^\n"
         "invalid type: integer `5`, expected a string\n"),
        ('profiles = { dev = "x" }\n',
         "TOML parse error at line 1, column 20\n  |\n1 | profiles = { dev = \"x\" }\n  |                    ^^^\n"
         'invalid type: string "x", expected struct Profile\n'),
        ('[profiles.dev.env]\nA = "1"\nB = 2\n',
         "TOML parse error at line 3, column 5\n  |\n3 | B = 2\n  |     ^\n"
         "invalid type: integer `2`, expected a string\n"),
    ],
)
def test_wrong_types_are_reported_with_line_column_and_reason(tmp_path, content, expected):
    (tmp_path / "vesk.toml").write_text(content)
    r = run_vesk(["init"], tmp_path)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", expected)


def test_unreadable_configurations(tmp_path):
    r = run_vesk(["--config", "missing.toml", "init"], tmp_path)
    assert (r.returncode, r.stderr) == (1, "Cannot read missing.toml: No such file or directory (os error 2)")
    (tmp_path / "vesk.toml").write_bytes(b'[profiles.caf\xe9]\n')
    r = run_vesk(["init"], tmp_path)
    assert (r.returncode, r.stderr) == (1, "stream did not contain valid UTF-8")
    (tmp_path / "vesk.toml").write_text('[profiles\n')
    r = run_vesk(["init"], tmp_path)
    assert r.returncode == 1
    assert r.stderr.startswith("TOML parse error at line 1, column ")
    assert "\n1 | [profiles\n" in r.stderr


# ---- profile list ------------------------------------------------------------------------


def test_profile_list_sorts_names_bytewise_and_colours_them(tmp_path):
    (tmp_path / "vesk.toml").write_text(
        '[profiles.prod]\nhelp = "Production"\n[profiles.dev]\n[profiles.Dev]\nhelp = "Upper"\n')
    r = run_vesk(["profile", "list"], tmp_path)
    assert (r.returncode, r.stderr) == (0, "")
    assert r.stdout == (
        "╭──────┬─────────────╮\n"
        f"│ {dim('Name')} │ {dim('Description')} │\n"
        "├──────┼─────────────┤\n"
        f"│ {yellow('Dev')}  │ Upper       │\n"
        f"│ {yellow('dev')}  │             │\n"
        f"│ {yellow('prod')} │ Production  │\n"
        "╰──────┴─────────────╯\n"
    )


def test_profile_list_without_configuration(tmp_path):
    r = run_vesk(["profile", "list"], tmp_path)
    assert (r.returncode, r.stdout, r.stderr) == (0, "No profiles defined in vesk.toml\n", "")


def test_tables_are_cut_to_60_columns_without_a_terminal(tmp_path):
    (tmp_path / "vesk.toml").write_text('[profiles.long]\nhelp = "%s"\n' % ("word " * 30))
    r = run_vesk(["profile", "list"], tmp_path)
    lines = r.stdout.splitlines()
    assert max(len(strip(l)) for l in lines) == 60
    assert "…" in r.stdout


def table_rows(text):
    """The cells of each row of a rendered table, without their padding."""
    return [[c.strip() for c in line.split("│")[1:-1]] for line in text.splitlines() if line.startswith("│")]


def strip(text):
    return re.sub(r"\x1b\[[0-9;]*m", "", text)


# ---- profile status ------------------------------------------------------------------------


def test_profile_status_needs_an_active_profile(tmp_path):
    r = run_vesk(["profile", "status"], tmp_path)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", "VESK_PROFILE not defined - no profile in use")


def test_profile_status_verbose_shows_rows_as_written(project, sops):
    root, work = project
    (root / ".env").write_text("OTHER=1\n")
    sops.answer('{"TOKEN": "s3cr3t", "HOST": "h"}')
    r = run_vesk(["-c", "vesk.toml", "profile", "status", "-v"], root, sops.env(VESK_PROFILE="dev"))
    assert r.returncode == 0, r.stderr
    assert "s3cr3t" not in r.stdout
    rows = table_rows(r.stdout)
    assert rows[:4] == [
        [dim("Active profile"), yellow("dev")],
        [dim("Description"), "Development"],
        [dim("Log dir"), "logs"],
        [dim("Secrets"), "secrets.enc.json"],
    ]
    assert sorted(rows[4:9]) == sorted([
        [cyan("API_URL"), "{HOST}/{TOKEN}/{TOKEN}"],
        [cyan("UNKNOWN"), "{NOPE}"],
        [cyan("SPACED"), "{ TOKEN }"],
        [cyan("KEPT"), "from profile"],
        [cyan("EMPTY_KEPT"), "from profile"],
    ])
    assert rows[9:] == [[cyan(".env"), ".env"], [cyan("Config path"), "vesk.toml"]]


def test_profile_status_of_a_profile_without_keys(tmp_path):
    config = tmp_path / "vesk.toml"
    config.write_text("[profiles.empty]\n")
    r = run_vesk(["profile", "status"], tmp_path, {"VESK_PROFILE": "empty"})
    assert r.stdout == (
        "╭────────────────┬───────╮\n"
        f"│ {dim('Active profile')} │ {yellow('empty')} │\n"
        "├────────────────┼───────┤\n"
        "│                │       │\n"
        "╰────────────────┴───────╯\n"
    )


# ---- profile use ---------------------------------------------------------------------------


USE_CONFIG = '[profiles.old]\n[profiles.dev]\nhelp = "Development"\n[profiles."a#b"]\n[profiles."x\\ny"]\n'


@pytest.fixture
def use_project(tmp_path):
    (tmp_path / "vesk.toml").write_text(USE_CONFIG)
    work = tmp_path / "sub"
    work.mkdir()
    return tmp_path, work


def test_profile_use_creates_env_beside_the_configuration(use_project):
    root, work = use_project
    old_umask = os.umask(0o022)
    try:
        r = run_vesk(["profile", "use", "dev"], work)
    finally:
        os.umask(old_umask)
    assert r.returncode == 0, r.stderr
    assert (root / ".env").read_bytes() == b"VESK_PROFILE=dev\n"
    assert stat.S_IMODE((root / ".env").stat().st_mode) == 0o644
    assert not (work / ".env").exists()
    assert table_rows(r.stdout) == [[dim("Active profile"), yellow("dev")], [dim("Description"), "Development"]]
    assert list(root.glob(".env.*")) == []


@pytest.mark.parametrize(
    "before, after",
    [
        # CRLF kept, only the VESK_PROFILE line changes, the unterminated last line stays so.
        (b"A=1\r\nVESK_PROFILE=old\r\nB=2", b"A=1\r\nVESK_PROFILE=dev\r\nB=2"),
        # Every VESK_PROFILE line is replaced.
        (b"VESK_PROFILE=old\nX=1\nVESK_PROFILE=old\n", b"VESK_PROFILE=dev\nX=1\nVESK_PROFILE=dev\n"),
        # Entries in every form the file allows: only their values change.
        (b"export VESK_PROFILE=old\n VESK_PROFILE=old # note\nVESK_PROFILE = 'old'\nLAST=value",
         b"export VESK_PROFILE=dev\n VESK_PROFILE=dev # note\nVESK_PROFILE = 'dev'\nLAST=value"),
        # A quoted value across lines goes whole; text inside another value's quotes is no entry.
        (b"VESK_PROFILE='old\nx'\nB=2\n", b"VESK_PROFILE='dev'\nB=2\n"),
        (b"NOTE=\"a\nVESK_PROFILE=old\nb\"\nVESK_PROFILE=\n", b"NOTE=\"a\nVESK_PROFILE=old\nb\"\nVESK_PROFILE=dev\n"),
        # The new line goes at the end on its own line.
        (b"# VESK_PROFILE=old\nLAST=value", b"# VESK_PROFILE=old\nLAST=value\nVESK_PROFILE=dev\n"),
        (b"A=1\r\nB=2", b"A=1\r\nB=2\r\nVESK_PROFILE=dev\r\n"),
        (b"", b"VESK_PROFILE=dev\n"),
    ],
)
def test_profile_use_rewrites_env(use_project, before, after):
    root, work = use_project
    env_file = root / ".env"
    env_file.write_bytes(before)
    env_file.chmod(0o600)
    # The variable in the environment wins over the file's line at start-up.
    r = run_vesk(["profile", "use", "dev"], work, {"VESK_PROFILE": "old"})
    assert r.returncode == 0, r.stderr
    assert env_file.read_bytes() == after
    assert stat.S_IMODE(env_file.stat().st_mode) == 0o600
    assert table_rows(r.stdout)[0] == [dim("Active profile"), yellow("dev")]
    # The next command reads the profile back from the file.
    r = run_vesk(["profile", "status"], work)
    assert r.returncode == 0, r.stderr
    assert table_rows(r.stdout)[0] == [dim("Active profile"), yellow("dev")]


@pytest.mark.parametrize(
    "name, content, message",
    [
        ("nope", b"A=1\n",
         "Profile 'nope' not defined in {root}/vesk.toml\n\nTry 'vesk profile list' for a list of profiles."),
        ("a#b", b"A=1\n", 'Profile name "a#b" cannot be written to {root}/.env: it holds \'#\''),
        ("x\ny", b"A=1\n", 'Profile name "x\\ny" cannot be written to {root}/.env: it holds a line break'),
        ("dev", b"A=caf\xe9\n", "stream did not contain valid UTF-8"),
    ],
)
def test_profile_use_refusals_leave_env_untouched(use_project, name, content, message):
    root, work = use_project
    env_file = root / ".env"
    env_file.write_bytes(content)
    r = run_vesk(["profile", "use", name], work)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr == message.format(root=root.resolve())
    assert env_file.read_bytes() == content


def test_profile_use_refuses_an_env_it_cannot_read(use_project):
    # Start-up reads the nearer file; the one beside the configuration is broken.
    root, work = use_project
    (work / ".env").write_bytes(b"A=1\n")
    content = b"A=1\nB='open\n"
    (root / ".env").write_bytes(content)
    r = run_vesk(["profile", "use", "dev"], work)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr == f"Cannot update {root.resolve()}/.env: line 2: unterminated single-quoted value"
    assert (root / ".env").read_bytes() == content
    assert list(root.glob(".env.*")) == []


def test_profile_use_follows_a_link(use_project):
    root, work = use_project
    real = root / "real.env"
    real.write_bytes(b"A=1\n")
    (root / ".env").symlink_to("real.env")
    r = run_vesk(["profile", "use", "dev"], work)
    assert r.returncode == 0, r.stderr
    assert (root / ".env").is_symlink()
    assert real.read_bytes() == b"A=1\nVESK_PROFILE=dev\n"


@pytest.mark.parametrize(
    "links, final",
    [
        # A dangling link: its target is created, in the link's folder's terms.
        ({".env": "../private/project.env"}, "../private/project.env"),
        # A chain of links, relative to each link's own folder, ending nowhere yet.
        ({".env": "private/first", "private/first": "../other/second"}, "other/second"),
        # An absolute dangling link.
        ({".env": "{root}/private/abs.env"}, "private/abs.env"),
    ],
)
def test_profile_use_writes_through_a_dangling_link(tmp_path, links, final):
    root = tmp_path / "project"
    root.mkdir()
    (root / "vesk.toml").write_text(USE_CONFIG)
    for folder in ("private", "other", tmp_path / "private"):
        (root / folder).mkdir(exist_ok=True)
    for name, target in links.items():
        (root / name).symlink_to(target.format(root=root))
    r = run_vesk(["profile", "use", "dev"], root)
    assert r.returncode == 0, r.stderr
    for name, target in links.items():
        assert os.readlink(root / name) == target.format(root=root)
    assert (root / final).read_bytes() == b"VESK_PROFILE=dev\n"
    assert not (root / final).is_symlink()
    # Start-up reads the profile back through the link.
    r = run_vesk(["profile", "status"], root)
    assert table_rows(r.stdout)[0] == [dim("Active profile"), yellow("dev")], r.stderr


def test_profile_use_through_a_link_into_a_missing_folder_fails_and_keeps_the_link(use_project):
    root, work = use_project
    (root / ".env").symlink_to("missing/project.env")
    r = run_vesk(["profile", "use", "dev"], work)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr == "No such file or directory (os error 2)"
    assert os.readlink(root / ".env") == "missing/project.env"


@pytest.mark.parametrize("kind", ["fifo", "link to fifo", "directory", "link to device"])
def test_profile_use_refuses_what_is_not_a_regular_file_at_once(use_project, kind):
    root, work = use_project
    env_file = root / ".env"
    if kind == "fifo":
        os.mkfifo(env_file)
        final = env_file
    elif kind == "link to fifo":
        os.mkfifo(root / "pipe")
        env_file.symlink_to("pipe")
        final = root / "pipe"
    elif kind == "directory":
        env_file.mkdir()
        final = env_file
    else:
        # A device of our own: a fault here must not replace a system one.
        final = root / "null"
        try:
            os.mknod(final, stat.S_IFCHR | 0o666, os.makedev(1, 3))
        except PermissionError:
            pytest.skip("cannot make a device node")
        env_file.symlink_to("null")
    r = run_vesk(["profile", "use", "dev"], work, timeout=10)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr == f"Cannot update {final}: not a regular file"
    assert list(root.glob(".env.*")) == []
    if kind.startswith("link"):
        assert env_file.is_symlink()


def test_set_variable_that_is_not_utf8_is_kept(tmp_path):
    (tmp_path / "vesk.toml").write_text('[profiles.p]\nlog_dir = "logs"\n[profiles.p.env]\nVESK_LOG = "x"\n')
    env = vesk_env(VESK_PROFILE="p", VESK_LOG=os.fsdecode(b"\xff"), INSPECT_LOG_DIR=os.fsdecode(b"caf\xe9"))
    r = subprocess.run([PROFILE_ENV, "VESK_LOG", "INSPECT_LOG_DIR"], cwd=tmp_path, env=env, capture_output=True,
                       stdin=subprocess.DEVNULL, timeout=60)
    assert (r.returncode, r.stderr) == (0, b"")
    assert r.stdout == b"VESK_LOG=\xff\nINSPECT_LOG_DIR=caf\xe9\n"
